/*
 * Drives the identify LEDs of physical drives by rewriting the controller's maintenance record.
 * Each visit builds a PhysicalDriveMap of drive indexes for its kind of device and hands it to
 * blinkDrives. The kinds are all drives under a controller, an array's data and spare drives, a
 * cage's map, an enclosure's cages, a logical drive's array drives, or one drive. blinkDrives
 * senses the record, checks that one entry per drive fits, applies the interval and concatenate
 * arguments, stores the entries and writes the record back. On mixed-mode controllers, drives
 * behind HBA-mode ports are dropped from the selection. The filter refuses devices whose LEDs
 * cannot be blinked in HBA mode.
 */
#include "operations/control/WriteDeviceBlink.h"

#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/OwningController.h"
#include "operations/control/AssociationSupport.h"
#include "operations/control/MaintenanceRecord.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControlNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PortNames.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace Controller = Interface::StorageMod::ArrayController;
namespace PortNames = Interface::StorageMod::Port;
namespace Cap = Interface::ZOLTMod::Capability;

// Bit 0 of a drive's entry byte: set to identify the drive, cleared to stop.
const std::uint8_t IDENTIFYING = 0x01;

// The duration the record takes: tenths of the interval plus one. A huge interval saturates
// instead of wrapping into a short one.
struct BlinkRequest {
    std::uint32_t duration;
    bool concatenate;
};

BlinkRequest blinkRequest(const Core::DeviceOperation& operation)
{
    // The work is done in 64 bits so that interval * 10 cannot wrap. For example, interval 30
    // gives 301 and interval 0 gives 1. Anything above (4294967295 - 1) / 10 = 429496729 saturates
    // at 4294967295.
    const std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t interval = 0;
    ParseDecimal(interval, operation.getArgumentString(Controller::ATTR_NAME_BLINK_INTERVAL));
    const std::uint64_t duration = interval > (most - 1) / 10 ? most : interval * 10 + 1;
    return {static_cast<std::uint32_t>(duration),
            operation.argumentEquals(Controller::ATTR_NAME_CONCATENATE, Controller::ATTR_VALUE_CONCATENATE_TRUE)};
}

bool isMixedModeController(const Core::Device& controller)
{
    return controller.HasAttributeValue(Controller::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED,
                                        Controller::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE);
}

// Whether one of the ports the device is attached to is in HBA mode.
bool onHBAPort(Core::Device& device)
{
    if (!device.HasAssociation(PortNames::ASSOCIATION_PORT_DEVICE))
        return false;
    const Common::shared_ptr<Core::DeviceAssociation> ports = device.GetAssociation(PortNames::ASSOCIATION_PORT_DEVICE);
    for (Core::DeviceList::iterator port = ports->DevicesBegin(); port != ports->DevicesEnd(); ++port)
        if ((*port)->HasAttributeValue(PortNames::ATTR_NAME_PORT_MODE, PortNames::ATTR_VALUE_PORT_MODE_HBA))
            return true;
    return false;
}

// 16 bytes up to 128 drives, else one bit for each drive the controller can have.
PhysicalDriveMap emptySelection(BMICDevice& transport)
{
    const std::uint32_t drives = transport.getMaxPhysicalDevices();
    // For example, a controller with up to the regular limit gets 16 bytes, and one with 300
    // drives gets (300 + 7) / 8 = 38 bytes.
    return PhysicalDriveMap(drives <= BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES ? 16 : (drives + 7) / 8);
}

void select(PhysicalDriveMap& selection, std::uint32_t drive)
{
    // An index past the map's end is ignored without notice, e.g. drive 130 in a 16-byte (128-bit)
    // map.
    if (drive / 8 < selection.getLength())
        selection.data()[drive / 8] = static_cast<unsigned char>(selection.data()[drive / 8] | 1u << (drive % 8));
}

// The byte-wise union of two maps over the shorter of their lengths.
PhysicalDriveMap unionOf(const PhysicalDriveMap& a, const PhysicalDriveMap& b)
{
    // Bytes beyond the shorter map are dropped, so drives indexed there are left out of the union.
    PhysicalDriveMap both(std::min(a.getLength(), b.getLength()));
    for (std::uint32_t i = 0; i < both.getLength(); ++i)
        both.data()[i] = static_cast<unsigned char>(a.data()[i] | b.data()[i]);
    return both;
}

void addInto(PhysicalDriveMap& selection, const PhysicalDriveMap& more)
{
    for (std::uint32_t i = 0; i < selection.getLength() && i < more.getLength(); ++i)
        selection.data()[i] = static_cast<unsigned char>(selection.data()[i] | more.data()[i]);
}

// Sets bit 0 in the entries of the selected drives, or clears it. Selected indexes that the
// controller has no entry for are left out.
void markSelected(unsigned char* entries, std::uint32_t count, const PhysicalDriveMap& selection, bool on)
{
    // Limited by both the entry count and the map's bits; e.g. 100 entries and a 16-byte map
    // examine drives 0 to 99.
    const std::uint32_t last = std::min<std::uint32_t>(count, selection.getLength() * 8);
    for (std::uint32_t drive = 0; drive < last; ++drive) {
        if (!selection.isSet(drive))
            continue;
        entries[drive] = static_cast<unsigned char>(on ? entries[drive] | IDENTIFYING : entries[drive] & ~IDENTIFYING);
    }
}

void applyRequest(MaintenanceRecord& record, MaintenanceDriveEntries& entries, const PhysicalDriveMap& selection,
                  const BlinkRequest& request)
{
    // Concatenate with interval 0 (duration 1) means stop: the running duration and elapsed time
    // are kept, and only the selected drives' bits are cleared. Without concatenate every entry is
    // zeroed first, so only the new selection blinks, and duration and elapsed restart.
    const bool stop = request.concatenate && request.duration == 1;
    if (!stop) {
        record->dwDuration = request.duration;
        record->dwElapsed = 0;
    }
    if (!request.concatenate)
        std::memset(entries.data(), 0, entries.getLength());
    markSelected(entries.data(), entries.getLength(), selection, !stop);
}

void refuse(Core::FilterReturn& answer, const char* reason, const char* comment)
{
    answer.setUnavailable(reason);
    answer.SetAttribute(Core::Attribute(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT,
                                        Core::AttributeValue(comment)));
}

// A port below the controller that is not in HBA mode.
bool hasNonHBAPort(const Common::shared_ptr<Core::Device>& controller)
{
    // Only VELTRA and MIXED port modes count as not HBA; a port in any other mode does not.
    const DevicesBelow ports(controller, SM::Port::ATTR_VALUE_TYPE_PORT);
    for (Core::DeviceList::const_iterator port = ports.begin(); port != ports.end(); ++port)
        if ((*port)->HasAttributeValue(PortNames::ATTR_NAME_PORT_MODE, PortNames::ATTR_VALUE_PORT_MODE_VELTRA)
            || (*port)->HasAttributeValue(PortNames::ATTR_NAME_PORT_MODE, PortNames::ATTR_VALUE_PORT_MODE_MIXED))
            return true;
    return false;
}

class WriteDeviceBlinkFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        namespace UnavailableReason = Interface::ZOLTMod::UnavailableOperationReason;
        namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
        Core::FilterReturn answer;
        // A device with no owning controller is offered without restriction.
        const Common::shared_ptr<Core::Device> controller = device ? getOwningController(device) : device;
        if (!controller)
            return answer;
        // Checks run in order and the first match sets the only reason: controller in HBA mode,
        // HBA mode pending, every port in HBA mode, then the device's own port.
        if (controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA))
            refuse(answer, UnavailableReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "Cannot blink LEDs in HBA mode");
        else if (controller->HasAttributeValue(Controller::ATTR_NAME_PENDING_CONTROLLER_MODE,
                                               Controller::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA))
            refuse(answer, StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE,
                   "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot");
        else if (isMixedModeController(*controller) && !hasNonHBAPort(controller))
            refuse(answer, StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE,
                   "Cannot blink LEDs if all ports are in HBA mode");
        else if (isMixedModeController(*controller) && isPortAttached(*device)) {
            // A port-attached device on a mixed-mode controller with no port association cannot be
            // judged, so it is refused.
            if (!device->HasAssociation(PortNames::ASSOCIATION_PORT_DEVICE))
                refuse(answer, UnavailableReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                       "Cannot determine mode for associated port.");
            else if (onHBAPort(*device))
                refuse(answer, StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE,
                       "Device is connected to HBA mode port");
        }
        return answer;
    }

private:
    static bool isPortAttached(const Core::Device& device)
    {
        const std::string kind = kindOf(device);
        return kind == SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE
            || kind == SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE
            || kind == SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE;
    }
};

Common::shared_ptr<Core::Capability> blinkIntervalCapability()
{
    Common::shared_ptr<Core::Capability> interval(new CapabilityClass(
        Controller::ATTR_NAME_BLINK_INTERVAL, Cap::ATTR_VALUE_INSTANCE_TYPE_TIME, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
        Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    // The capability advertises 0 to 86400 with 0 as the instance; blinkRequest applies no range
    // of its own.
    interval->SetAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue("86400")));
    interval->SetAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue("0")));
    interval->AddCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance("0", true, false)));
    return interval;
}

Common::shared_ptr<Core::Capability> concatenateCapability()
{
    Common::shared_ptr<Core::Capability> concatenate(new CapabilityClass(
        Controller::ATTR_NAME_CONCATENATE, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
        Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    concatenate->AddCapability(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Controller::ATTR_VALUE_CONCATENATE_FALSE, true, false)));
    concatenate->AddCapability(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Controller::ATTR_VALUE_CONCATENATE_TRUE, false, false)));
    return concatenate;
}

} // namespace

WriteDeviceBlink::WriteDeviceBlink() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn WriteDeviceBlink::blinkDrives(BMICDevice& transport, const PhysicalDriveMap& selection)
{
    const BlinkRequest request = blinkRequest(*this);
    Core::OperationReturn result;
    MaintenanceRecord record;
    if (!senseMaintenance(transport, record, result))
        return result;
    const std::uint16_t drives = transport.getMaxPhysicalDevices();
    // Sense and fit failures return here, with the result already filled by the helper, before
    // anything is written.
    if (!maintenanceEntriesFit(record, drives, result))
        return result;
    MaintenanceDriveEntries entries(record, drives);
    applyRequest(record, entries, selection, request);
    // The edited entries go back into the record before setMaintenance, so the write sends them.
    entries.store(record);
    setMaintenance(transport, record, result);
    return result;
}

void WriteDeviceBlink::removeHBAPortDrives(const Common::shared_ptr<Core::Device>& device, const PhysicalDriveMap& in,
                                           PhysicalDriveMap& out)
{
    const Common::shared_ptr<Core::Device> controller = device ? getOwningArrayController(device) : device;
    if (!controller || !isMixedModeController(*controller)) {
        out = in;
        return;
    }
    // The controller's drives by number, found once rather than once per selected index.
    std::map<unsigned short, Common::shared_ptr<Core::Device>> drives;
    const DevicesBelow found(controller, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    for (Core::DeviceList::const_iterator drive = found.begin(); drive != found.end(); ++drive) {
        unsigned short number = 0;
        if (readDeviceNumber(**drive, number))
            drives.insert(std::make_pair(number, *drive));
    }
    out = PhysicalDriveMap(in.getLength());
    // Every set bit is examined; a selected index with no known drive stays selected.
    for (std::uint32_t index = 0; index < in.getLength() * 8; ++index) {
        if (!in.isSet(index))
            continue;
        std::map<unsigned short, Common::shared_ptr<Core::Device>>::iterator drive =
            drives.find(static_cast<unsigned short>(index));
        // The lookup uses the index cut to 16 bits, and the index <= 0xFFFF test stops an index
        // above 65535 from matching a drive with the same low bits.
        if (index <= 0xFFFF && drive != drives.end() && onHBAPort(*drive->second))
            continue;
        select(out, index);
    }
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::ArrayController& controller)
{
    PhysicalDriveMap selection = emptySelection(controller);
    const Common::shared_ptr<Core::Device> self = controller.GetSharedThis();
    const bool mixedMode = isMixedModeController(controller);
    const DevicesBelow drives(self, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    for (Core::DeviceList::const_iterator it = drives.begin(); it != drives.end(); ++it) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(it->get());
        // Drives that are not Schema::PhysicalDrive objects are skipped, as are drives on HBA
        // ports under a mixed-mode controller.
        if (drive != nullptr && !(mixedMode && onHBAPort(**it)))
            select(selection, drive->GetDriveNumber());
    }
    const std::string family = controller.GetAttributeString(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    // For these three firmware families index 0 is selected as well, whether or not a drive below
    // has that number.
    if (family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS
        || family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE
        || family == Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN)
        select(selection, 0);
    return blinkDrives(controller, selection);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::Array& array)
{
    // Data and spare drives are combined without removing HBA-port drives; the union is only as
    // long as the shorter map.
    return blinkDrives(array, unionOf(array.GetDataDriveMap(), array.GetSpareDriveMap()));
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::DriveCage& cage)
{
    PhysicalDriveMap selection;
    removeHBAPortDrives(cage.GetSharedThis(), cage.GetDriveMap(), selection);
    return blinkDrives(cage, selection);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::LogicalDrive& logicalDrive)
{
    // The first array from the parent up; a logical drive outside any array selects nothing.
    Core::DeviceFinder finder(logicalDrive.GetParent());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, SM::Array::ATTR_VALUE_TYPE_ARRAY);
    const Common::shared_ptr<Core::Device> found = finder.FindFirst(Core::DeviceFinder::DIRECTION_UP);
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(found.get());
    if (array == nullptr)
        return blinkDrives(logicalDrive, PhysicalDriveMap());
    PhysicalDriveMap selection = array->GetDataDriveMap();
    // Spares are added only when a RAID attribute exists and is not RAID 0; with no attribute or
    // RAID 0, only data drives blink.
    if (logicalDrive.HasAttribute(SM::LogicalDrive::ATTR_NAME_RAID)
        && !logicalDrive.HasAttributeValue(SM::LogicalDrive::ATTR_NAME_RAID, SM::LogicalDrive::ATTR_VALUE_RAID_0))
        addInto(selection, array->GetSpareDriveMap());
    return blinkDrives(logicalDrive, selection);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::PhysicalDrive& drive)
{
    // The map is sized by the drive's controller, with only the drive's own number set.
    PhysicalDriveMap own = emptySelection(drive);
    select(own, drive.GetDriveNumber());
    PhysicalDriveMap selection;
    removeHBAPortDrives(drive.GetSharedThis(), own, selection);
    return blinkDrives(drive, selection);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageEnclosure& enclosure)
{
    const Common::shared_ptr<Core::Device> self = enclosure.GetSharedThis();
    // The cage maps are merged into a map sized by the controller, so bytes beyond its length are
    // dropped.
    PhysicalDriveMap cages = emptySelection(enclosure);
    const DevicesBelow found(self, SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
    for (Core::DeviceList::const_iterator it = found.begin(); it != found.end(); ++it)
        if (const Schema::DriveCage* cage = dynamic_cast<const Schema::DriveCage*>(it->get()))
            addInto(cages, cage->GetDriveMap());
    PhysicalDriveMap selection;
    removeHBAPortDrives(self, cages, selection);
    return blinkDrives(enclosure, selection);
}

Common::shared_ptr<Core::Capability> WriteDeviceBlink::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // The same two settings are offered whatever the device.
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(blinkIntervalCapability());
    root->AddCapability(concatenateCapability());
    return root;
}

std::string WriteDeviceBlink::pNameImpl() const
{
    return Controller::OPERATION_WRITE_DEVICE_BLINK;
}

int WriteDeviceBlink::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteDeviceBlink::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteDeviceBlinkFilter());
}

} // namespace Operations
