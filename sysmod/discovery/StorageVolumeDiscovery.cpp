/*
 * Lists the block devices that belong to one storage adapter and turns each one into a volume
 * record. DiscoverStorageVolumes splits the adapter record, rebuilds the shared mount map, and
 * walks the block devices that match a pattern chosen by the driver. DescribeVolume keeps only
 * devices below the adapter's sysfs directory and fills the fields sysfs gives. ProbeVolume then
 * opens the node to add the serial number, world wide name, in-use state and bus type. The mount
 * map has to be rebuilt before any probe, because InUse reads it.
 */
#include "sysmod/discovery/StorageVolumes.h"

#include "common/HexText.h"
#include "common/StringUtils.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/BlockDevices.h"
#include "sysmod/discovery/FileEntry.h"
#include "sysmod/discovery/NodeCommands.h"
#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"
#include "sysmod/platform/Platform.h"

#include <mntent.h>

#include <algorithm>
#include <cstring>

namespace {

namespace Address = DeviceAddress;

// Byte size of the identify buffer that the HDIO_GET_IDENTITY_REQUEST ioctl fills.
const std::size_t IDENTIFY_LENGTH = 512;

// The legacy driver's logical-volume information.
struct LegacyLunInfo {
    std::uint32_t lunId;
    std::uint32_t openCount;
    std::uint32_t partitions;
};

// A device mounted twice keeps both places: /dev/sda1 on "/" and then on "/boot" gives "/,/boot".
void AddMountPoint(const std::string& device, const std::string& directory)
{
    Common::map<std::string, std::string>& mounts = Interface::SysMod::Discovery::s_PartitionMountMap;
    Common::map<std::string, std::string>::iterator found = mounts.find(device);
    if (found != mounts.end())
        found->second += "," + Trim(directory);
    else
        mounts[device] = Trim(directory);
}

// Every mount of /etc/mtab, and the swap entries of /etc/fstab.
void ReadMountTables()
{
    // Cleared first so the map holds only what this pass reads, never mounts from an earlier
    // discovery.
    Interface::SysMod::Discovery::s_PartitionMountMap.clear();
    const struct {
        const char* path;
        bool swapOnly;
    } tables[] = {{"/etc/mtab", false}, {"/etc/fstab", true}};
    for (const auto& table : tables) {
        FILE* stream = Platform::current().fs.openStream(table.path, "r");
        if (stream == nullptr)
            continue;
        struct mntent entry;
        // getmntent_r points the entry's fields into this buffer, so they stay valid only until
        // the next read.
        char strings[4096];
        while (getmntent_r(stream, &entry, strings, sizeof strings) != nullptr) {
            // /etc/mtab gives every entry; /etc/fstab gives only lines whose directory is "swap".
            if (!table.swapOnly || std::strcmp(entry.mnt_dir, "swap") == 0)
                AddMountPoint(entry.mnt_fsname, entry.mnt_dir);
        }
        endmntent(stream);
    }
}

std::string Attribute(const std::string& path)
{
    FileEntry entry(path);
    return Trim(entry.ReadFirstLine());
}

bool IsRegularFile(const std::string& path)
{
    FileEntry entry(path);
    return entry.IsRegularFile();
}

// An empty or removable disk (removable ones count behind aacraid) is left out.
bool IsReportable(const std::string& directory, const std::string& driver)
{
    // A missing size or removable file leaves the disk reportable.
    bool reportable = true;
    if (IsRegularFile(directory + "/size"))
        reportable = Attribute(directory + "/size") != "0";
    if (IsRegularFile(directory + "/removable") && driver != "aacraid")
        reportable = reportable && Attribute(directory + "/removable") != "1";
    return reportable;
}

// sysfs writes "/" in a block name as "!", so "cciss!c0d0" becomes "/dev/cciss/c0d0"; only the
// first "!" is replaced.
std::string NodeOf(const std::string& blockName)
{
    std::string name = blockName;
    const std::string::size_type bang = name.find('!');
    if (bang != std::string::npos)
        name[bang] = '/';
    return "/dev/" + name;
}

// The vendor padded to eight characters and the model, or else the node.
std::string DisplayModel(const std::string& device, const std::string& node)
{
    std::string vendor = Attribute(device + "/vendor");
    const std::string model = Attribute(device + "/model");
    if (vendor.empty() || model.empty())
        return node;
    // A short vendor is padded, so "ATA" and "X1" give "ATA     X1".
    if (vendor.size() < 8)
        vendor.append(8 - vendor.size(), ' ');
    return vendor + model;
}

// The name must extend the node with a digit: "/dev/sda1" counts for "/dev/sda", but "/dev/sdab"
// and "/dev/sda" itself do not.
bool IsPartitionOf(const std::string& name, const std::string& node)
{
    return name.size() > node.size() && name.compare(0, node.size(), node) == 0 && name[node.size()] >= '0' &&
           name[node.size()] <= '9';
}

std::string InUse(OsNode& node, const DeviceAddressFields& adapter, const std::string& nodePath)
{
    // For a tciss array controller the answer comes from the driver's open count (more than one
    // open means in use), not from the mount tables.
    if (adapter[Address::FIELD_KIND] == Address::KIND_ARRAY_CONTROLLER && adapter[Address::FIELD_DRIVER] == "tciss") {
        LegacyLunInfo info = {};
        if (!NodeCommands::Ioctl(node, NodeCommands::TCISS_GETLUNINFO, &info))
            return "UNKNOWN";
        return info.openCount > 1 ? "YES" : "NO";
    }
    // Any mounted partition marks the disk in use; with no mount the answer stays "UNKNOWN", never
    // "NO".
    for (const auto& mount : Interface::SysMod::Discovery::s_PartitionMountMap) {
        if (IsPartitionOf(mount.first, nodePath))
            return "YES";
    }
    return "UNKNOWN";
}

bool ListsPage(const std::uint8_t (&reply)[96], std::uint8_t page)
{
    // reply[3] is the page list length, capped at the 92 bytes after the 4-byte header: a claimed
    // length of 200 searches only 92 entries.
    const std::size_t count = std::min<std::size_t>(reply[3], sizeof reply - 4);
    return std::find(reply + 4, reply + 4 + count, page) != reply + 4 + count;
}

// The unit serial number page, when the device lists it. False when the device does not take
// SCSI commands at all.
bool InquireSerialNumber(OsNode& node, DeviceAddressFields& volume)
{
    std::uint8_t reply[96] = {};
    if (!NodeCommands::InquireVpdPage(node, NodeCommands::VPD_SUPPORTED_PAGES, reply))
        return false;
    if (ListsPage(reply, NodeCommands::VPD_SERIAL_NUMBER)) {
        // Cleared so bytes of the supported-pages reply cannot be taken as part of the serial
        // page.
        std::memset(reply, 0, sizeof reply);
        std::string serial;
        if (NodeCommands::InquireVpdPage(node, NodeCommands::VPD_SERIAL_NUMBER, reply) &&
            NodeCommands::VpdSerialNumber(reply, serial))
            volume[Address::FIELD_SERIAL_NUMBER] = serial;
    }
    return true;
}

// The world wide name of IDENTIFY words 108-111, each word's high byte first.
std::string WorldWideName(const std::uint8_t* identify)
{
    // IDENTIFY words are little-endian, so each word's odd byte comes first: word 108 gives bytes
    // 217 then 216.
    static const int order[] = {217, 216, 219, 218, 221, 220, 223, 222};
    std::string name;
    for (int offset : order)
        name += Common::toHexString(identify[offset]);
    return name;
}

// The drive's ATA identity, for disks of IDE, SATA and RAID class adapters.
bool ReadAtaIdentity(OsNode& node, DeviceAddressFields& volume)
{
    std::uint8_t identify[IDENTIFY_LENGTH] = {};
    if (!NodeCommands::Ioctl(node, NodeCommands::HDIO_GET_IDENTITY_REQUEST, identify))
        return false;
    // A serial number from the SCSI serial page wins; the identify bytes 20-39 fill only an empty
    // field.
    if (volume[Address::FIELD_SERIAL_NUMBER].empty())
        volume[Address::FIELD_SERIAL_NUMBER] = Trim(std::string(reinterpret_cast<const char*>(identify + 20), 20));
    if (volume[Address::FIELD_IDENTIFIER].empty()) {
        const std::string name = WorldWideName(identify);
        if (name != std::string(16, '0'))
            volume[Address::FIELD_IDENTIFIER] = name;
    }
    return true;
}

std::string VolumeInterface(const DeviceAddressFields& adapter, DeviceAddressFields& volume, bool passThrough, bool ata)
{
    // The adapter kind decides first, then the nvme driver (which also sets the access code), and
    // only then what the probes answered.
    if (adapter[Address::FIELD_KIND] == Address::KIND_ARRAY_CONTROLLER)
        return "RAID";
    if (adapter[Address::FIELD_KIND] == Address::KIND_CSMI_HBA)
        return "SCSI";
    if (adapter[Address::FIELD_DRIVER] == "nvme") {
        volume[Address::FIELD_ACCESS_CODE] = "5";
        return "NVME";
    }
    return passThrough ? "SCSIPT" : ata ? "ATA" : "OTHER";
}

// What the volume's node answers: serial number, world wide name, in-use state, interface.
void ProbeVolume(const DeviceAddressFields& adapter, DeviceAddressFields& volume)
{
    const std::string& nodePath = volume[Address::FIELD_NODE];
    OsNode node;
    bool passThrough = false;
    bool ata = false;
    // When the node does not open, in-use stays as DescribeVolume set it and the bus type comes
    // from the adapter alone.
    if (node.Open(volume, 0)) {
        volume[Address::FIELD_IN_USE] = InUse(node, adapter, nodePath);
        passThrough = InquireSerialNumber(node, volume);
        // ATA identity is tried when the SCSI inquiry failed or left no identifier.
        if (!passThrough || volume[Address::FIELD_IDENTIFIER].empty()) {
            const std::string& pciClass = adapter[Address::FIELD_PCI_CLASS];
            // Characters 2-3 of the class string: "010600" gives "06".
            const std::string subclass = pciClass.size() >= 4 ? pciClass.substr(2, 2) : std::string();
            if (subclass == "01" || subclass == "05" || subclass == "06") {
                ata = ReadAtaIdentity(node, volume);
            } else if (volume[Address::FIELD_IDENTIFIER].empty() && adapter[Address::FIELD_DRIVER] == "nvme") {
                volume[Address::FIELD_IDENTIFIER] = nodePath;
            }
        }
    }
    volume[Address::FIELD_BUS_TYPE] = VolumeInterface(adapter, volume, passThrough, ata);
    node.Close();
}

bool DescribeVolume(const DeviceAddressFields& adapter, Interface::SysMod::Discovery::BlockDevice& block,
                    DeviceAddressFields& volume)
{
    const std::string& driver = adapter[Address::FIELD_DRIVER];
    const std::string& real = block.real;
    // A volume belongs to the adapter whose directory it lies below. Tested before the
    // volume's own files are read: every adapter's discovery passes over every block device.
    const std::string& adapterPath = adapter[Address::FIELD_SYSFS_PATH];
    // A plain prefix test on the resolved path; an adapter without a sysfs path gets no volumes.
    if (adapterPath.empty() || real.compare(0, adapterPath.size(), adapterPath) != 0)
        return false;
    // A block device with no attribute directory skips the empty and removable checks.
    if (!block.attributes.empty() && !IsReportable(block.attributes, driver))
        return false;
    const std::string node = NodeOf(block.entry.BaseName());
    volume[Address::FIELD_SYSFS_PATH] = real;
    volume[Address::FIELD_DRIVER] = driver;
    volume[Address::FIELD_IN_USE] = "UNKNOWN";
    volume[Address::FIELD_NODE] = node;
    volume[Address::FIELD_SECONDARY_PATH] = node;
    // Block devices without a device, such as loop and RAM disks, end here.
    FileEntry device(block.deviceLink ? real : RealPath(real + "/device"));
    if (device.Path().empty() || !device.IsDirectory())
        return false;
    const std::string identifier = Attribute(device.Path() + "/unique_id");
    if (!(driver == "aacraid" && identifier == std::string(32, '0')))
        volume[Address::FIELD_IDENTIFIER] = identifier;
    volume[Address::FIELD_VOLUME_IDENTITY] = DisplayModel(device.Path(), node);
    return true;
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

// The count is only of records this call appended; the list is not cleared first.
int DiscoverStorageVolumes(const std::string& adapterRecord, Common::list<std::string>& volumes)
{
    DeviceAddressFields adapter;
    SplitDeviceAddress(adapterRecord, adapter);
    ReadMountTables();
    const std::string& driver = adapter[Address::FIELD_DRIVER];
    // tciss and nvme adapters list only their own node names; every other driver walks all block
    // devices and relies on the path test in DescribeVolume.
    const char* pattern = driver == "tciss" ? "tciss*" : driver == "nvme" ? "nvme*" : "*";
    const MatchingBlockDevices blocks(pattern);
    int count = 0;
    for (BlockDevice* block : blocks.Entries()) {
        DeviceAddressFields volume;
        if (!DescribeVolume(adapter, *block, volume))
            continue;
        ProbeVolume(adapter, volume);
        volumes.push_back(JoinDeviceAddress(volume));
        ++count;
    }
    return count;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
