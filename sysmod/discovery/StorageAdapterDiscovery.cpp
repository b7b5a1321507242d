/*
 * Finds the storage adapters in sysfs and sorts one device address record for each into the
 * caller's four lists, none of which is emptied here. DiscoverStorageAdapters first walks the PCI
 * device links and keeps storage-class devices whose driver link and four id files read well. It
 * builds their fields, lets the predicate accept and type them, and reports them by kind, while
 * CSMI HBAs wait in a candidate map keyed by PCI location. Candidates are then matched to CSMI
 * controllers, and whatever stays in the map is reported as a plain adapter. Last, the SCSI hosts
 * are walked, skipping hosts of white-listed drivers.
 */
#include "sysmod/discovery/StorageAdapterDiscovery.h"

#include "common/StringUtils.h"
#include "sysmod/discovery/AdapterNode.h"
#include "sysmod/discovery/ControllerProbe.h"
#include "sysmod/discovery/CsmiAdapterMatch.h"
#include "sysmod/discovery/FileEntry.h"
#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"
#include "sysmod/discovery/PciNames.h"
#include "sysmod/discovery/StorageVolumes.h"

namespace {

using namespace Interface::SysMod::Discovery;
namespace Address = DeviceAddress;

const char* const PCI_DEVICES = "/sys/bus/pci/devices";
const char* const SCSI_HOSTS = "/sys/class/scsi_host";
const char* const SCSI_DEVICES = "/sys/bus/scsi/devices/";
const char* const NO_LOCATION = "0000000000";
const char* const NO_IDS = "0000";
// The ids a software-RAID host stands under when it is taken as a controller.
const char* const SOFTWARE_RAID_IDS = "103CF000";
const char* const SOFTWARE_RAID_HOST = "qvvr";
const char* const BYPASS_STATUS_FILE = "qv_ssd_lanwy_status";

// The raw first lines of the four id files, prefix and line end included.
struct PciIds {
    std::string vendor, device, subsystemVendor, subsystemDevice;
};

typedef Common::list<std::string> Records;

// References to the caller's four lists, so the walk helpers append straight into them.
struct Lists {
    Records& controllers;
    Records& csmiHbas;
    Records& nvmeDevices;
    Records& otherAdapters;
};

// Fills the shared white list only while it is empty, so a later discovery, or entries placed
// there beforehand, leave it as it is. Each row maps a driver name to the adapter type it is
// reported as.
void FillWhiteList()
{
    if (!StorageAdapterDriverWhiteList.empty())
        return;
    const std::pair<const char*, EnStorageAdapterType> rows[] = {
        {"tciss", FamilyController},  {"qvra", FamilyController},    {"qvvra", FamilyController},
        {"qvvrac", FamilyController}, {"qvvrag", FamilyController},  {"qvvraw", FamilyController},
        {"qvdra", FamilyController},  {"qvdrac", FamilyController},  {"qvdrag", FamilyController},
        {"qvdraw", FamilyController}, {"qvahcisr", FamilyController}, {"pmcpqi", FamilyController},
        {"nvme", NvmeDevice},         {"aacraid", AacraidController}, {"mpt2sas", CsmiHba},
    };
    for (const auto& row : rows)
        StorageAdapterDriverWhiteList[row.first] = row.second;
}

std::string FirstLine(const std::string& path)
{
    FileEntry entry(path);
    return entry.ReadFirstLine();
}

// "0x1000\n": the four digits after the prefix, as sysfs writes an id.
bool IsIdText(const std::string& text)
{
    // Needs more than six characters starting with "0x": "0x9005\n" passes, and IdDigits then
    // takes characters 2 to 5, giving "9005".
    return text.size() > 6 && text.compare(0, 2, "0x") == 0;
}

std::string IdDigits(const std::string& text)
{
    return text.substr(2, 4);
}

// The storage classes: mass storage (0x01) and unclassified devices (0xff).
bool IsStorageClass(const std::string& text)
{
    // Only the first four characters count, so a class such as "0x010802" passes on its "0x01".
    return !text.empty() && (text.compare(0, 4, "0x01") == 0 || text.compare(0, 4, "0xff") == 0);
}

bool ReadIds(FileEntry& directory, FileEntry& driver, PciIds& ids)
{
    // All or nothing: it returns false when the driver entry or any id file is missing, when the
    // driver entry is not a symbolic link, or when any id fails IsIdText. The id texts may be
    // partly filled on failure.
    std::string* texts[] = {&ids.vendor, &ids.device, &ids.subsystemVendor, &ids.subsystemDevice};
    const char* names[] = {"vendor", "device", "subsystem_vendor", "subsystem_device"};
    driver = FileEntry(FindFirstEntry(directory, "driver", false));
    if (driver.Path().empty())
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string path = FindFirstEntry(directory, names[i], false);
        if (path.empty())
            return false;
        *texts[i] = FirstLine(path);
    }
    if (!driver.IsSymbolicLink())
        return false;
    for (std::string* text : texts) {
        if (!IsIdText(*text))
            return false;
    }
    return true;
}

// The driver's SSD I/O bypass state, where the driver publishes one.
std::string BypassState(FileEntry& directory, const std::string& driver)
{
    // The tciss driver is always NO. Other drivers get YES:ENABLED when the status file's first
    // line contains "enabled", YES:DISABLED otherwise, and NO when no regular status file is
    // found.
    if (driver == "tciss")
        return "NO";
    FileEntry status(FindFirstEntry(directory, BYPASS_STATUS_FILE, true));
    if (status.Path().empty() || !status.IsRegularFile())
        return "NO";
    return status.ReadFirstLine().find("enabled") != std::string::npos ? "YES:ENABLED" : "YES:DISABLED";
}

void SetControllerAddress(DeviceAddressFields& fields)
{
    fields[Address::FIELD_KIND] = Address::KIND_ARRAY_CONTROLLER;
    // The CISS address form followed by sixteen zeros.
    fields[Address::FIELD_ADDRESS] = std::string(AddressForm::CISS) + std::string(16, '0');
}

// Location, path and database name of an adapter that is not a controller of the family.
void SetAdapterIdentity(DeviceAddressFields& fields, const std::string& directory, const PciIds& ids)
{
    std::string location;
    // The location is written only when the directory's name parses as a PCI address; otherwise
    // the field is left as it was.
    if (PciLocation(BaseName(directory), location))
        fields[Address::FIELD_PCI_LOCATION] = location;
    fields[Address::FIELD_SECONDARY_PATH] = fields[Address::FIELD_SYSFS_PATH];
    // The database is searched with the digits as sysfs wrote them, not uppercased: "9005" and
    // "028f" give "9005028f".
    fields[Address::FIELD_ADAPTER_NAME] = GetPciAdapterName(IdDigits(ids.vendor) + IdDigits(ids.device));
}

void ReportPciAdapter(FileEntry& directory, const PciIds& ids, EnStorageAdapterType kind, bool nodeFound,
                      DeviceAddressFields& fields, Lists& lists, CsmiCandidateMap& candidates)
{
    const std::string& driver = fields[Address::FIELD_DRIVER];
    // A CSMI HBA whose adapter node was not found is treated as a generic adapter, unless its
    // driver is mpt2sas.
    if (kind == CsmiHba && !nodeFound && driver != "mpt2sas")
        kind = GenericAdapter;
    switch (kind) {
    case FamilyController:
        SetControllerAddress(fields);
        fields[Address::FIELD_ACCESS_CODE] = "0";
        fields[Address::FIELD_BYPASS_STATE] = BypassState(directory, driver);
        // Whether the controller lands in the list is left to the probe.
        ProbeArrayController(fields, lists.controllers, kind);
        return;
    case AacraidController:
        fields[Address::FIELD_KIND] = Address::KIND_ARRAY_CONTROLLER;
        fields[Address::FIELD_ACCESS_CODE] = "1";
        fields[Address::FIELD_BYPASS_STATE] = "NO";
        ProbeArrayController(fields, lists.controllers, kind);
        return;
    case CsmiHba: {
        fields[Address::FIELD_ACCESS_CODE] = "2";
        fields[Address::FIELD_KIND] = Address::KIND_CSMI_HBA;
        std::string location;
        // A CSMI HBA whose directory name is not a PCI address goes into no list and no candidate
        // map.
        if (!PciLocation(BaseName(directory.Path()), location))
            return;
        SetAdapterIdentity(fields, directory.Path(), ids);
        // Keyed by location so the later match can pair the adapter with a CSMI controller; a
        // second adapter at the same location replaces the first.
        candidates[location] = JoinDeviceAddress(fields);
        return;
    }
    case NvmeDevice:
    case GenericAdapter:
        fields[Address::FIELD_ACCESS_CODE] = "5";
        // NVMe devices and other accepted adapters share access code "5" and differ only in kind
        // and target list.
        fields[Address::FIELD_KIND] = kind == NvmeDevice ? Address::KIND_NVME_DEVICE : Address::KIND_DUMB_HBA;
        SetAdapterIdentity(fields, directory.Path(), ids);
        (kind == NvmeDevice ? lists.nvmeDevices : lists.otherAdapters).push_back(JoinDeviceAddress(fields));
        return;
    }
}

void WalkPciDevice(FileEntry& entry, StorageAdapterDiscoveryPredicate& predicate, Lists& lists,
                   CsmiCandidateMap& candidates)
{
    // Each entry under the PCI devices directory is expected to be a link to the device's real
    // directory, and anything else is passed over.
    if (!entry.IsSymbolicLink())
        return;
    FileEntry directory(RealPath(entry.Path()));
    const std::string classFile = FindFirstEntry(directory, "class", false);
    if (classFile.empty())
        return;
    const std::string deviceClass = FirstLine(classFile);
    if (!IsStorageClass(deviceClass))
        return;
    FileEntry driver;
    PciIds ids;
    if (!ReadIds(directory, driver, ids))
        return;
    DeviceAddressFields fields;
    // The driver name is the last component of the resolved driver link.
    const std::string driverName = BaseName(driver.Resolve().Path());
    // Ids are stored as eight uppercase digits: "0x9005" and "0x028f" give "9005028F". The class
    // is stored without its "0x" prefix.
    fields[Address::FIELD_PCI_IDS] = ToUpper(IdDigits(ids.vendor) + IdDigits(ids.device));
    fields[Address::FIELD_PCI_SUBSYSTEM_IDS] = ToUpper(IdDigits(ids.subsystemVendor) + IdDigits(ids.subsystemDevice));
    fields[Address::FIELD_PCI_CLASS] = Trim(deviceClass.substr(2));
    fields[Address::FIELD_SYSFS_PATH] = directory.Path();
    fields[Address::FIELD_DRIVER] = driverName;
    fields[Address::FIELD_DRIVER_COPY] = driverName;
    EnStorageAdapterType kind = GenericAdapter;
    // The predicate may reject the adapter or change its kind; if it does neither, the
    // GenericAdapter set above stands.
    if (!predicate.Evaluate(fields, kind))
        return;
    // The node search runs only for accepted adapters and may add fields; its result matters only
    // for a CSMI HBA.
    const bool nodeFound = FindAdapterNode(directory, driverName, fields);
    ReportPciAdapter(directory, ids, kind, nodeFound, fields, lists, candidates);
}

// A software-RAID host has no PCI device of its own and may stand as a controller.
void ReportSoftwareRaidHost(DeviceAddressFields& fields, bool nodeFound, StorageAdapterDiscoveryPredicate& predicate,
                            Lists& lists)
{
    // If the predicate rejects the host, the host has no node, or the probe fails, the record goes
    // to the other adapters. In the last two cases it still carries the controller kind, address,
    // ids and access code set here.
    EnStorageAdapterType kind = GenericAdapter;
    if (predicate.Evaluate(fields, kind)) {
        SetControllerAddress(fields);
        fields[Address::FIELD_PCI_IDS] = SOFTWARE_RAID_IDS;
        fields[Address::FIELD_PCI_SUBSYSTEM_IDS] = SOFTWARE_RAID_IDS;
        fields[Address::FIELD_ACCESS_CODE] = "0";
        if (nodeFound && ProbeArrayController(fields, lists.controllers, FamilyController))
            return;
    }
    lists.otherAdapters.push_back(JoinDeviceAddress(fields));
}

void WalkScsiHost(const FileEntry& host, StorageAdapterDiscoveryPredicate& predicate, Lists& lists)
{
    // A SCSI host has no PCI identity of its own, so it gets zero ids and location, the dumb HBA
    // kind, and its proc_name as both driver and adapter name.
    DeviceAddressFields fields;
    fields[Address::FIELD_PCI_IDS] = NO_IDS;
    fields[Address::FIELD_PCI_SUBSYSTEM_IDS] = NO_IDS;
    fields[Address::FIELD_PCI_CLASS] = NO_IDS;
    fields[Address::FIELD_PCI_LOCATION] = NO_LOCATION;
    fields[Address::FIELD_KIND] = Address::KIND_DUMB_HBA;
    fields[Address::FIELD_STATUS] = "OK";
    fields[Address::FIELD_LOCATION] = "UNKNOWN";
    fields[Address::FIELD_BUS_TYPE] = "OTHER";
    const std::string procName = Trim(FirstLine(host.Path() + "/proc_name"));
    const std::string name = host.BaseName();
    // The sysfs path is the resolved SCSI bus entry of the host, and the secondary path is the
    // bare host name, such as "host3".
    const std::string device = RealPath(SCSI_DEVICES + name);
    fields[Address::FIELD_ADAPTER_NAME] = procName;
    fields[Address::FIELD_SECONDARY_PATH] = name;
    fields[Address::FIELD_SYSFS_PATH] = device;
    fields[Address::FIELD_DRIVER] = procName;
    fields[Address::FIELD_DRIVER_COPY] = procName;
    FileEntry directory(device);
    const bool nodeFound = FindAdapterNode(directory, procName, fields);
    // Only the software-RAID host may become a controller; every other reported host stays a dumb
    // HBA.
    if (procName == SOFTWARE_RAID_HOST) {
        ReportSoftwareRaidHost(fields, nodeFound, predicate, lists);
        return;
    }
    // Hosts of listed drivers were reported through their PCI devices; USB and AHCI hosts
    // carry no storage adapter of interest.
    if (StorageAdapterDriverWhiteList.find(procName) != StorageAdapterDriverWhiteList.end() ||
        procName == "usb-storage" || procName == "ahci")
        return;
    lists.otherAdapters.push_back(JoinDeviceAddress(fields));
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

// Filled once by FillWhiteList and read by WalkScsiHost to skip hosts whose drivers are listed.
StorageAdapterDriverMap StorageAdapterDriverWhiteList;
StorageAdapterDriverMap StorageAdapterDriverBlackList;
Common::map<std::string, std::string> s_PartitionMountMap;

// The base predicate accepts every adapter and types it as generic.
bool StorageAdapterDiscoveryPredicate::Evaluate(const DeviceAddressFields&, EnStorageAdapterType& kind)
{
    kind = GenericAdapter;
    return true;
}

bool PciLocation(const std::string& name, std::string& location)
{
    // Accepts only the 12-character "DDDD:BB:SS.F" form with hex digits in every position but the
    // separators.
    if (name.size() != 12 || name[4] != ':' || name[7] != ':' || name[10] != '.')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11}) {
        if (!IsHexDigit(name[i]))
            return false;
    }
    // Packs the address into ten digits: "0000:af:00.1" gives "0000AF0001", the same width as
    // NO_LOCATION.
    location = ToUpper(name.substr(0, 4) + name.substr(5, 2) + name.substr(8, 2) + "0" + name.substr(11, 1));
    return true;
}

void DiscoverStorageAdapters(Common::list<std::string>& controllers, Common::list<std::string>& csmiHbas,
                             Common::list<std::string>& nvmeDevices, Common::list<std::string>& otherAdapters,
                             StorageAdapterDiscoveryPredicate& predicate)
{
    FillWhiteList();
    Lists lists = {controllers, csmiHbas, nvmeDevices, otherAdapters};
    CsmiCandidateMap candidates;
    FileEntry pci(PCI_DEVICES);
    Common::list<FileEntry> devices;
    // Every PCI device entry is walked, and CSMI HBAs collect in the candidate map rather than in
    // a list.
    pci.List(devices);
    for (FileEntry& device : devices)
        WalkPciDevice(device, predicate, lists, candidates);

    if (!candidates.empty())
        MatchCsmiAdapters(candidates, csmiHbas);
    // A CSMI adapter no CSMI controller answers for is still reported, as a plain adapter.
    for (const auto& candidate : candidates) {
        // Every entry still in the map after the match is given the dumb HBA kind and added to the
        // other adapters.
        DeviceAddressFields fields;
        SplitDeviceAddress(candidate.second, fields);
        fields[Address::FIELD_KIND] = Address::KIND_DUMB_HBA;
        otherAdapters.push_back(JoinDeviceAddress(fields));
    }

    FileEntry hostsDirectory(SCSI_HOSTS);
    Common::list<FileEntry> hosts;
    // Only entries named host* are walked.
    FindEntries(hostsDirectory, "host*", hosts, true, false);
    for (const FileEntry& host : hosts)
        WalkScsiHost(host, predicate, lists);
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
