/*
 * Discovers tape drives behind an array controller or a drive cage from the controller's unmasked
 * map of non-disk devices. discoverTapeDrives identifies the controller and builds a bitmap of
 * drive numbers: the cage's block of numbers under a cage, or the enclosure-bus drives under a
 * controller. A device is examined when its bit is set under a cage, or clear under a controller.
 * examineDevice sends a special inquiry, and sequential and optical classes become tape drives
 * carrying port, box, bay, path, inquiry, KBRT-mode and status attributes. A direct-access device
 * with a nonzero logical block size becomes a 4KN physical drive instead.
 */
#include "operations/discovery/DiscoverTapeDrive.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/StringUtils.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/discovery/ConnectorPort.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/DriveSets.h"
#include "operations/discovery/EnclosureBuses.h"
#include "operations/MultiDomainPaths.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/PhysicalDrive.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/TapeDriveNames.h"
#include "sysmod/requests/DeviceAddress.h"

#include <cstring>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::TapeDrive;
namespace Controller = Interface::StorageMod::ArrayController;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// Type code that selects non-disk entries of the unmasked device map.
const unsigned char DEVICE_TYPE_NON_DISK = 1;
// These are compared with the inquiry's device type after CLASS_MASK keeps its low seven bits.
const unsigned char CLASS_DIRECT_ACCESS = 0, CLASS_SEQUENTIAL = 1, CLASS_OPTICAL = 5;
// PERIPHERAL_TYPE_MASK keeps the low five bits of the first device information byte in kbrtMode.
const unsigned char CLASS_MASK = 0x7F, PERIPHERAL_TYPE_MASK = 0x1F;
// A box or bay of this value is published as the matching unknown text.
const unsigned char NO_VALUE = 0xFF;
// Count of drive numbers given to each cage.
const unsigned CAGE_SCOPE = 16;

// The tape vocabulary names these three by their texts only.
const char* const PRODUCT_ID = "ATTR_NAME_PRODUCT_ID";
const char* const VENDOR_ID = "ATTR_NAME_VENDOR_ID";
const char* const STATUS = "ATTR_NAME_STATUS";
const char* const STATUS_OK = "ATTR_VALUE_STATUS_OK";

// Each is compared whole with the vendor field text, so the trailing spaces are part of each
// match.
const char* const KBRT_VENDORS[] = {"TORVEX  ", "QV      "};
// Must equal the first three bytes of bVendorSpecific2.
const char* const KBRT_SIGNATURE = "DR-";

bool isCage(Core::Device& device)
{
    return device.HasAttributeValue(ATTR_NAME_TYPE, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
}

std::string numberText(unsigned char value, const char* unknown)
{
    // Box 3 publishes 3, while box 0xFF publishes the unknown text.
    return value == NO_VALUE ? std::string(unknown) : std::to_string(value);
}

template <std::size_t N>
std::string text(const char (&field)[N])
{
    // N is the declared field length, so the whole fixed-size field is handed over.
    return FieldText(field, N);
}

void publishInquiry(Core::Device& tape, const _PASS_THROUGH_SPECIAL_INQUIRY& inquiry)
{
    const _SCSI_STANDARD_INQUIRY_DATA& standard = inquiry.standardInquiryResponse;
    const _SCSI_TORVEX_INQUIRY_DATA& maker = inquiry.torvexInquiryResponse;
    publish(tape, PRODUCT_ID, text(standard.sProductID));
    publish(tape, VENDOR_ID, text(standard.sVendorID));
    publish(tape, Names::ATTR_NAME_REVISION_LEVEL, text(standard.sProductRevisionLevel));
    publish(tape, Names::ATTR_NAME_TORVEX_PRODUCT_ID, text(maker.sProductID));
    publish(tape, Names::ATTR_NAME_TORVEX_VENDOR_ID, text(maker.sVendorID));
    publish(tape, Names::ATTR_NAME_TORVEX_REVISION_LEVEL, text(maker.sProductRevisionLevel));
    publish(tape, Names::ATTR_NAME_SERIAL_NUMBER, text(inquiry.deviceInformationResponse.sSerialNumber));
}

// A list of one path is published too: its text is empty, as every map's is, but the path is
// worth reporting.
void publishPaths(Core::Device& tape, Core::Device& controller, const _PHYSICAL_DRIVE_STATUS& identify)
{
    const PathTable table = pathTableOf(identify);
    if (controller.HasAttributeValue(Controller::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                     Controller::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE) &&
        pathCount(table) != 0) {
        const std::string bay = std::to_string(identify.bPhysicalBay);
        // The bay number goes into each path record.
        publishAlways(tape, Names::ATTR_NAME_MULTI_DOMAIN_PATHS, pathList(table, PathRecordForm{false, bay.c_str()}));
    }
}

void addTapeDrive(Core::Device& visited, Core::Device& controller, BMICDevice& transport, const std::string& address,
                  unsigned short number, const _PASS_THROUGH_SPECIAL_INQUIRY& inquiry)
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
    sendIdentifyPhysicalDrive(transport, number, reply);
    // The drive's own identify data give its port, box, bay and path table.
    const _PHYSICAL_DRIVE_STATUS& identify = *reply;
    Common::shared_ptr<Core::Device> tape(new Schema::TapeDrive(address, number));
    publish(*tape, Names::ATTR_NAME_PORT,
            devicePortText(controller, identify.bLongConnectorName, identify.sPhysicalPort, Names::ATTR_VALUE_PORT_UNKNOWN));
    publish(*tape, Names::ATTR_NAME_BOX, numberText(identify.bPhysicalBox, Names::ATTR_VALUE_BOX_UNKNOWN));
    publish(*tape, Names::ATTR_NAME_BAY, numberText(identify.bPhysicalBay, Names::ATTR_VALUE_BAY_UNKNOWN));
    publishPaths(*tape, controller, identify);
    publishInquiry(*tape, inquiry);
    publish(*tape, Names::ATTR_NAME_KBRT_MODE, kbrtMode(inquiry));
    // KBRT mode is published first so that this test can read it back from the drive.
    publish(*tape, STATUS,
            tape->HasAttributeValue(Names::ATTR_NAME_KBRT_MODE, Names::ATTR_VALUE_KBRT_MODE_SUPPORTED_ENABLED)
                ? Names::ATTR_VALUE_STATUS_OK_KBRT_MODE
                : STATUS_OK);
    const PathTable table = pathTableOf(identify);
    // Any failed path marks the multi-domain status as path failure; with none failed it is OK.
    if (namesPaths(table))
        publishAlways(*tape, Names::ATTR_NAME_MULTI_DOMAIN_STATUS,
                      table.failed != 0 ? Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                        : Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    visited.AddDevice(tape);
}

void examineDevice(Core::Device& visited, Core::Device& controller, BMICDevice& transport, const std::string& address,
                   unsigned short number)
{
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> special(number);
    if (!special.execute(transport))
        return;
    const _PASS_THROUGH_SPECIAL_INQUIRY& inquiry = *special.getPayload();
    const unsigned char kind = inquiry.deviceInformationResponse.bDeviceType & CLASS_MASK;
    // Other device classes add nothing, as does any device whose special inquiry fails above.
    if (kind == CLASS_SEQUENTIAL || kind == CLASS_OPTICAL) {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> first;
        sendIdentifyPhysicalDrive(transport, number, first);
        addTapeDrive(visited, controller, transport, address, number, inquiry);
    } else if (kind == CLASS_DIRECT_ACCESS) {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
        sendIdentifyPhysicalDrive(transport, number, identify);
        // A zero logical block size leaves the direct-access device out.
        if (identify->wLogicalBlockSize != 0)
            visited.AddDevice(Common::shared_ptr<Core::Device>(
                new Schema::PhysicalDrive4KN(address, number, Schema::PhysicalDrive::DRIVE_TYPE_4KN)));
    }
}

class DiscoverTapeDriveFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

} // namespace

PhysicalDriveMap cageScope(Schema::DriveCage& cage, BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify)
{
    // Without a drives-per-bus count, the cage's own drive map is the scope.
    if (identify.bDrivesPerBus == 0)
        return cage.GetDriveMap();
    PhysicalDriveMap scope = emptyDriveSet(transport);
    // Example: identifiers 1 and 2 with bDrivesPerBus 0x40 give (1*4+2)*16 = 96, so drive numbers
    // 96 to 111 are in scope. The modulo keeps base below 256.
    const unsigned base =
        ((cage.GetIdentifier1() * (identify.bDrivesPerBus >> 4u) + cage.GetIdentifier2()) * CAGE_SCOPE) % 256u;
    // Numbers past the map's capacity are dropped. Number 96, for instance, sets bit 0 of byte 12.
    for (unsigned n = base; n < base + CAGE_SCOPE && n < driveCapacity(scope); ++n)
        scope.data()[n / 8] = static_cast<unsigned char>(scope.data()[n / 8] | 1u << (n % 8));
    return scope;
}

const char* kbrtMode(const _PASS_THROUGH_SPECIAL_INQUIRY& inquiry)
{
    const _SCSI_STANDARD_INQUIRY_DATA& standard = inquiry.standardInquiryResponse;
    const std::string vendor = text(standard.sVendorID);
    const bool known = vendor == KBRT_VENDORS[0] || vendor == KBRT_VENDORS[1];
    // Both an expected vendor and the signature are required before the mode counts as supported.
    if (!known || std::memcmp(standard.bVendorSpecific2, KBRT_SIGNATURE, 3) != 0)
        return Names::ATTR_VALUE_KBRT_MODE_NOT_SUPPORTED;
    // A supported mode is enabled only when the peripheral type bits equal CLASS_OPTICAL.
    return (standard.deviceInfo.bytes[0] & PERIPHERAL_TYPE_MASK) == CLASS_OPTICAL
        ? Names::ATTR_VALUE_KBRT_MODE_SUPPORTED_ENABLED
        : Names::ATTR_VALUE_KBRT_MODE_SUPPORTED_DISABLED;
}

Core::OperationReturn discoverTapeDrives(Core::Device& visited, BMICDevice& transport)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> owner = getOwningArrayController(visited.GetSharedThis());
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // A failed identify ends discovery with its status on the result.
    if (!executeAndReport(identify, transport, result))
        return result;
    Schema::ConcreteSCSIDevice* controller = dynamic_cast<Schema::ConcreteSCSIDevice*>(owner.get());
    // An owner that is not a SCSI device, or no owner at all, ends discovery with success and no
    // drives.
    if (controller == nullptr)
        return result;
    const bool underCage = isCage(visited);
    const PhysicalDriveMap scope = underCage
        ? cageScope(static_cast<Schema::DriveCage&>(visited), transport, *identify.getPayload())
        : enclosureBusDrives(transport, *identify.getPayload());
    UnmaskedDeviceMap devices(controller->getAddress());
    const UnmaskedDeviceMap::iterator last = devices.end(DEVICE_TYPE_NON_DISK);
    for (UnmaskedDeviceMap::iterator it = devices.begin(DEVICE_TYPE_NON_DISK); it != last; ++it) {
        const unsigned short number = DeviceAddress::GetDeviceNumber(*it);
        // Under a cage, only numbers inside its scope are examined. Under a controller, only
        // numbers outside the enclosure-bus set are examined.
        if (scope.isSet(number) == underCage)
            examineDevice(visited, *owner, transport, *it, number);
    }
    return result;
}

DiscoverTapeDrive::DiscoverTapeDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::ArrayController& device)
{
    // The visited device is also the transport for every command.
    return discoverTapeDrives(device, device);
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::DriveCage& device)
{
    return discoverTapeDrives(device, device);
}

std::string DiscoverTapeDrive::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES;
}

int DiscoverTapeDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

Common::shared_ptr<Core::Filter> DiscoverTapeDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverTapeDriveFilter());
}

} // namespace Operations
