/*
 * Adds NonVeltraPhysicalDrive children to host bus adapters and storage enclosures. A CSMI adapter
 * is walked through its unmasked device map. Other adapters go through their storage volume list,
 * where each volume's bus type selects NVMe, SCSI or ATA identification. An enclosure adds the
 * drives at its own drive addresses. A drive is added only when its identification succeeds, every
 * path reports success, and the filter returns a default-constructed verdict for every device.
 */
#include "operations/info/DiscoverNonVeltraPhysicalDrive.h"

#include "commands/transports/UnmaskedDeviceMap.h"
#include "commands/transports/VolumeLists.h"
#include "common/Containers.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/info/PhysicalDriveIdentification.h"
#include "schema/HostBusAdapter.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "sysmod/requests/DeviceAddress.h"

#include <set>

namespace Operations {

namespace {

namespace Adapter = Interface::StorageMod::HostBusAdapter;

// Device type codes in the unmasked device map, selecting drives, expanders and enclosure
// processors.
const unsigned char TYPE_PHYSICAL_DRIVE = 0, TYPE_EXPANDER = 5, TYPE_SEP = 6;

class DiscoverNonVeltraPhysicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

Core::OperationReturn success()
{
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Common::shared_ptr<Core::Device> newDrive(const std::string& address, const std::string& nvmeAddress)
{
    return Common::shared_ptr<Core::Device>(new Schema::NonVeltraPhysicalDrive(address, nvmeAddress));
}

void addScsiDrive(Core::Device& parent, const std::string& address)
{
    // A SCSI drive uses its own address as both addresses.
    const Common::shared_ptr<Core::Device> drive = newDrive(address, address);
    if (identifySCSIDrive(drive, false, false))
        parent.AddDevice(drive);
}

// Drives hang on the adapter unless the expander they hang on carries an enclosure processor:
// those the enclosure's own pass finds.
void discoverCsmiDrives(Schema::HostBusAdapter& adapter)
{
    UnmaskedDeviceMap devices(adapter.getAddress());
    std::set<std::string> expanders, enclosureExpanders;
    for (auto it = devices.begin(TYPE_EXPANDER); it != devices.end(TYPE_EXPANDER); ++it)
        expanders.insert(DeviceAddress::GetAttachmentKey(*it));
    for (auto it = devices.begin(TYPE_SEP); it != devices.end(TYPE_SEP); ++it) {
        const std::string parent = DeviceAddress::GetParentAttachmentKey(*it);
        if (expanders.count(parent) != 0)
            enclosureExpanders.insert(parent);
    }
    for (auto it = devices.begin(TYPE_PHYSICAL_DRIVE); it != devices.end(TYPE_PHYSICAL_DRIVE); ++it)
        if (enclosureExpanders.count(DeviceAddress::GetParentAttachmentKey(*it)) == 0)
            addScsiDrive(adapter, *it);
}

} // namespace

Core::OperationReturn discoverVolumeDrives(Core::Device& adapter, const std::string& adapterAddress, bool forceNvme)
{
    StorageVolumeList volumes(adapterAddress);
    for (const std::string& volume : volumes)
        discoverVolumeDrive(adapter, volume, forceNvme, adapterAddress);
    // Returns success whether or not any drive was identified.
    return success();
}

void discoverVolumeDrive(Core::Device& adapter, const std::string& volumeAddress, bool forceNvme,
                         const std::string& adapterAddress)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(volumeAddress, fields);
    const std::string& bus = fields[DeviceAddress::FIELD_BUS_TYPE];
    // The adapter's address is passed as the drive's second address.
    const Common::shared_ptr<Core::Device> drive = newDrive(volumeAddress, adapterAddress);
    bool identified = false;
    // forceNvme overrides the bus type; a bus other than NVME, SCSI, SCSIPT or ATA identifies
    // nothing and adds no drive.
    if (forceNvme || bus == "NVME")
        identified = identifyNVMEDrive(drive);
    else if (bus == "SCSI")
        identified = identifySCSIDrive(drive, false, false);
    else if (bus == "SCSIPT" || bus == "ATA")
        identified = identifyATADrive(drive);
    if (identified)
        adapter.AddDevice(drive);
}

DiscoverNonVeltraPhysicalDrive::DiscoverNonVeltraPhysicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverNonVeltraPhysicalDrive::visit(Schema::HostBusAdapter& adapter)
{
    Core::OperationReturn result = success();
    // Only a CSMI adapter is walked by device map; every other adapter goes through its volume
    // list, with NVMe identification forced for an NVMe adapter.
    if (adapter.HasAttributeValue(Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA))
        discoverCsmiDrives(adapter);
    else
        result.Merge(discoverVolumeDrives(
            adapter, adapter.getAddress(),
            adapter.HasAttributeValue(Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_NVME)));
    return result;
}

Core::OperationReturn DiscoverNonVeltraPhysicalDrive::visit(Schema::StorageEnclosure& enclosure)
{
    // Each drive address the enclosure reports is identified as SCSI and added only when
    // identification succeeds.
    const Schema::StorageEnclosure::AddressList addresses = enclosure.GetDriveAddresses();
    for (const std::string& address : addresses)
        addScsiDrive(enclosure, address);
    return success();
}

std::string DiscoverNonVeltraPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::HostBusAdapter::OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES;
}

int DiscoverNonVeltraPhysicalDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

Common::shared_ptr<Core::Filter> DiscoverNonVeltraPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverNonVeltraPhysicalDriveFilter());
}

} // namespace Operations
