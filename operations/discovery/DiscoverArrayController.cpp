/*
 * Discovers the array controllers of the storage adapters and adds each one to the root. The
 * adapter records are copied, sorted by slot and split into address fields. A record is kept only
 * when its PCI subsystem and device ids give a controller name and that name is allowed. A status
 * field of OK makes a working controller, whose IDENTIFY CONTROLLER reply supplies limits, flags,
 * firmware and a slot default; any other status makes a failed controller carrying a lockup code.
 * Both kinds publish the same driver, PCI and location attributes, and both take their identifier
 * from the address fields alone.
 */
#include "operations/discovery/DiscoverArrayController.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "core/ModRoot.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerNameLookup.h"
#include "operations/discovery/AdapterLocation.h"
#include "operations/discovery/AdapterOrder.h"
#include "operations/discovery/ControllerIdentifier.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/PciLocation.h"
#include "schema/ArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "sysmod/discovery/AllowedControllers.h"
#include "commands/transports/StorageAdapterIterator.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

const char* const STATUS_OK = "OK";
const char* const LOCKUP_CODE = "ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE";
// Characters before this index of the status text are skipped, and the rest is read as
// hexadecimal.
const std::string::size_type LOCKUP_CODE_START = 7;

// What a working controller tells of itself before it becomes a device.
struct ControllerIdentity {
    // These defaults are kept when the reply gives zero for a limit, as it does when no reply
    // came.
    unsigned short maxLogicalDevices = 32;
    unsigned short maxPhysicalDevices = 128;
    std::string firmware;
    std::string slotDefault;
    Common::copy_ptr<_IDENTIFY_CONTROLLER> reply;
};

// IDENTIFY CONTROLLER through a transport of its own with the default limits. Its outcome does
// not stop discovery: a reply that did not come reads as zeros.
ControllerIdentity identifyController(const std::string& address, const std::string& family)
{
    // The temporary transport uses the default limits, because the real ones are known only from
    // this reply.
    Schema::ConcreteBMICDevice transport(address, 32, 128);
    SenseControllerCommand<IdentifyControllerTrait> command;
    // The outcome is not checked; the payload is read whatever happened.
    command.execute(transport);
    ControllerIdentity identity;
    identity.reply = command.getPayload();
    const _IDENTIFY_CONTROLLER& reply = *identity.reply;
    if (reply.wMaximumLogicalDevicesSupported != 0)
        identity.maxLogicalDevices = reply.wMaximumLogicalDevicesSupported;
    if (reply.wMaximumPhysicalDevicesSupported != 0)
        identity.maxPhysicalDevices = reply.wMaximumPhysicalDevicesSupported;
    identity.firmware = controllerFirmwareText(reply.sRAMFirmwareRev, family);
    // The PCI slot from the reply, used as the slot when the adapter location gives UNKNOWN.
    identity.slotDefault = std::to_string(static_cast<unsigned>(reply.bPCISlot));
    return identity;
}

void publishLockupCode(Core::Device& device, const std::string& status)
{
    // A status of 7 characters or fewer publishes no code. Example: a status whose characters from
    // index 7 on are "1F" publishes 31.
    if (status.size() <= LOCKUP_CODE_START)
        return;
    unsigned int code = 0;
    HexToUInt32(status.substr(LOCKUP_CODE_START), code);
    publish(device, LOCKUP_CODE, std::to_string(code));
}

std::string unknownAsMinusOne(const std::string& value)
{
    // Location parts reported as UNKNOWN are published as -1; every other value, empty included,
    // passes unchanged.
    return value == "UNKNOWN" ? "-1" : value;
}

// Kind C publishes cabinet, cell and IO position and then the chassis slot as the slot. Kind M
// publishes cabinet, blade, root port and mezzanine info. Any other kind publishes only the slot.
void publishLocation(Core::Device& device, const AdapterLocation& location, const std::string& slotDefault)
{
    publish(device, Names::ATTR_NAME_SLOT, location.slot == "UNKNOWN" ? slotDefault : location.slot);
    if (location.kind == "C") {
        publish(device, Names::ATTR_NAME_CABINET, unknownAsMinusOne(location.chassisCabinet));
        publish(device, Names::ATTR_NAME_CELL, unknownAsMinusOne(location.cell));
        publish(device, Names::ATTR_NAME_IO_CABINET, unknownAsMinusOne(location.ioCabinet));
        publish(device, Names::ATTR_NAME_IO_BAY, unknownAsMinusOne(location.ioBay));
        publish(device, Names::ATTR_NAME_IO_CHASSIS, unknownAsMinusOne(location.ioChassis));
        publish(device, Names::ATTR_NAME_SLOT, unknownAsMinusOne(location.chassisSlot));
    } else if (location.kind == "M") {
        publish(device, Names::ATTR_NAME_SLOT, location.slot == "UNKNOWN" ? slotDefault : location.slot);
        publish(device, Names::ATTR_NAME_CABINET, location.cabinet);
        publish(device, Names::ATTR_NAME_BLADE, location.blade);
        publish(device, Names::ATTR_NAME_ROOT_PORT, location.rootPort);
        publish(device, Names::ATTR_NAME_MEZZ_INFO, location.mezzInfo);
    }
}

// The attributes of a controller, working or failed, in the order they are published.
struct ControllerFacts {
    // A reference, so the facts must not outlive the fields they were made from, as
    // discoverController ensures.
    const DeviceAddressFields& fields;
    AdapterLocation location;
    PciLocation pci;
    unsigned int subsystemId = 0;
    unsigned int deviceId = 0;
    std::string name;
    std::string family;
};

void publishController(Core::Device& device, const ControllerFacts& facts, const std::string& slotDefault)
{
    const DeviceAddressFields& fields = facts.fields;
    const std::string& bypass = fields[DeviceAddress::FIELD_BYPASS_STATE];
    publish(device, Names::ATTR_NAME_DRIVER_VERSION, fields[DeviceAddress::FIELD_DRIVER_VERSION]);
    publish(device, Names::ATTR_NAME_DRIVER_NAME, fields[DeviceAddress::FIELD_DRIVER_COPY]);
    // Support needs only the prefix YES, while enabling needs the exact text YES:ENABLED.
    publish(device, Names::ATTR_NAME_DRIVER_SUPPORTS_MERVO,
            bypass.compare(0, 3, "YES") == 0 ? Names::ATTR_VALUE_DRIVER_SUPPORTS_MERVO_TRUE
                                            : Names::ATTR_VALUE_DRIVER_SUPPORTS_MERVO_FALSE);
    publish(device, Names::ATTR_NAME_DRIVER_ENABLES_MERVO,
            bypass == "YES:ENABLED" ? Names::ATTR_VALUE_DRIVER_ENABLES_MERVO_TRUE
                                    : Names::ATTR_VALUE_DRIVER_ENABLES_MERVO_FALSE);
    publish(device, Names::ATTR_NAME_BUS_TYPE, Names::ATTR_VALUE_BUS_TYPE_PCI);
    // A blade slot of NA is not published.
    if (facts.location.bladeSlot != "NA")
        publish(device, Names::ATTR_NAME_BLADE_SLOT, facts.location.bladeSlot);
    publishPciLocation(device, facts.pci);
    publishLocation(device, facts.location, slotDefault);
    publish(device, Names::ATTR_NAME_SUBSYSTEM_ID, std::to_string(facts.subsystemId));
    publish(device, Names::ATTR_NAME_SUBSYSTEM_ID_HEX, fields[DeviceAddress::FIELD_PCI_SUBSYSTEM_IDS]);
    publish(device, Names::ATTR_NAME_DEVICE_ID, std::to_string(facts.deviceId));
    publish(device, Names::ATTR_NAME_DEVICE_ID_HEX, fields[DeviceAddress::FIELD_PCI_IDS]);
    // Controllers of this family have the slot 0b published after the location attributes.
    if (facts.family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN)
        publish(device, Names::ATTR_NAME_SLOT, "0b");
    publish(device, Names::ATTR_NAME_CONTROLLER_NAME, facts.name);
}

Common::shared_ptr<Core::Device> workingController(const std::string& address, const ControllerFacts& facts,
                                                   const std::string& identifier)
{
    // IDENTIFY runs before the controller device exists, so the constructor can take its limits.
    ControllerIdentity identity = identifyController(address, facts.family);
    Schema::ArrayController* controller = new Schema::ArrayController(
        address, 0, identity.maxLogicalDevices, identity.maxPhysicalDevices, identifier);
    Common::shared_ptr<Core::Device> device(controller);
    // The reply is handed over even when its fields are all zero.
    controller->UpdateIdentifyFlags(identity.reply.get());
    publishController(*device, facts, identity.slotDefault);
    publish(*device, Names::ATTR_NAME_FIRMWARE_VERSION, identity.firmware);
    return device;
}

Common::shared_ptr<Core::Device> failedController(const ControllerFacts& facts, const std::string& identifier)
{
    Common::shared_ptr<Core::Device> device(new Schema::FailedArrayController(identifier));
    publishLockupCode(*device, facts.fields[DeviceAddress::FIELD_STATUS]);
    // A failed controller has no IDENTIFY reply, so UNKNOWN is its slot default.
    publishController(*device, facts, "UNKNOWN");
    return device;
}

// The controller of one adapter record, or null for a controller this program may not handle.
Common::shared_ptr<Core::Device> discoverController(const std::string& address)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(address, fields);
    // The initializers follow the field order of ControllerFacts; the two ids are parsed just
    // below.
    ControllerFacts facts{fields, parseAdapterLocation(fields[DeviceAddress::FIELD_LOCATION]),
                          splitPciLocation(fields[DeviceAddress::FIELD_PCI_LOCATION]), 0, 0, "", ""};
    HexToUInt32(fields[DeviceAddress::FIELD_PCI_SUBSYSTEM_IDS], facts.subsystemId);
    HexToUInt32(fields[DeviceAddress::FIELD_PCI_IDS], facts.deviceId);
    // The identifier depends only on the fields and is computed before the name check.
    const std::string identifier = controllerIdentifier(controllerIdentityText(fields));
    facts.name = getControllerName(std::to_string(facts.subsystemId), std::to_string(facts.deviceId));
    // A controller with no known name, or one that AllowedControllers refuses, is skipped whether
    // working or failed.
    if (facts.name.empty() || !Interface::SysMod::AllowedControllers::IsAllowed(facts.name))
        return Common::shared_ptr<Core::Device>();
    facts.family = getControllerFirmwareFamily(facts.name);
    // Only a status reading exactly OK makes a working controller.
    if (fields[DeviceAddress::FIELD_STATUS] == STATUS_OK)
        return workingController(address, facts, identifier);
    return failedController(facts, identifier);
}

} // namespace

// The firmware characters are cut at their first NUL: a reply that did not come gives no firmware
// text instead of four NUL characters.
std::string controllerFirmwareText(const char (&field)[4], const std::string& family)
{
    const std::string firmware = FieldText(field, sizeof field);
    if (family != Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN)
        return firmware;
    const std::string digits = Trim(firmware);
    if (digits.size() != 4)
        return firmware;
    // Applies only in the NDX_ZUBIN family and only to four digits after trimming: the first digit
    // is dropped when it is zero, and a point goes before the last two. Example: 0123 gives 1.23,
    // 1234 gives 12.34; any other length returns the untrimmed text.
    return (digits[0] == '0' ? std::string() : digits.substr(0, 1)) + digits.substr(1, 1) + "." + digits.substr(2);
}

DiscoverArrayController::DiscoverArrayController() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverArrayController::visit(Schema::ModRoot& root)
{
    StorageAdapterIterator adapters;
    // A copy is sorted, so the iterator's own list keeps its order.
    Common::list<std::string> controllers(adapters.m_controllers);
    // Controllers are added to the root in slot order.
    sortList(controllers, &slotSortPredicate);
    for (const std::string& address : controllers) {
        Common::shared_ptr<Core::Device> controller = discoverController(address);
        if (controller)
            root.AddDevice(controller);
    }
    // Success is returned whatever was found, even when no controller is added.
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string DiscoverArrayController::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_DISCOVER_ARRAY_CONTROLLERS;
}

int DiscoverArrayController::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
