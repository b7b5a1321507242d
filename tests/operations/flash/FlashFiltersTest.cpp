/*
 * Checks where each flash operation is offered, what argument classes its capability tree lists,
 * and that its perform step stays silent without a controller. Node is a bare device that
 * publishes a type and the attributes a row gives it and refuses any visit. node() hangs Nodes
 * into a TestTree as an owner and, optionally, one device beneath it. verdict() applies an
 * operation's filter to that device and flattens the result to "available" or "reason|comment".
 * The table test compares that text with each row's expected value. The other tests cover a global
 * capability flag, capability tree layout, and devices with no owning array controller.
 */
#include <gtest/gtest.h>

#include "core/Capability.h"
#include "core/FilterReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/CapabilityMask.h"
#include "identity/ControllerNames.h"
#include "identity/EnclosureProducts.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/ReadNVRAM.h"
#include "operations/flash/PhysicalDriveWriteDeferredUpdate.h"
#include "operations/flash/SenseDeferredUpdate.h"
#include "operations/flash/WriteFlashSEPFirmware.h"
#include "operations/flash/WriteBackgroundActivity.h"
#include "operations/flash/WriteFlashArrayControllerFirmware.h"
#include "operations/flash/WriteFlashBackplanePIC.h"
#include "operations/flash/WriteFlashCacheModule.h"
#include "operations/flash/WriteFlashDriveDrazel.h"
#include "operations/flash/WriteFlashNVRAM.h"
#include "operations/flash/WriteFlashPhysicalDrive.h"
#include "operations/flash/WriteFlashSESFirmware.h"
#include "operations/flash/WriteFlashTapeDrive.h"
#include "operations/flash/WriteResetSEP.h"
#include "operations/flash/WriteToggleActiveRomImage.h"
#include "schema/DeviceKind.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "tests/schema/KindTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The flash operations' filters and capability trees on small trees of devices that carry only
// the attributes the rules read.

using namespace SchemaTest;

namespace {

namespace SM = Interface::StorageMod;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace ZReason = Interface::ZOLTMod::UnavailableOperationReason;
namespace SReason = Interface::StorageMod::UnavailableOperationReason;
// Attribute name to attribute value, as set on a Node or merged by with().
typedef std::map<std::string, std::string> Texts;

// A device of a kind, known by its type and the attributes the test gives it.
class Node : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Node> {
public:
    // Publishes the schema type first and then sets each given attribute as text. A Node carries
    // nothing beyond what the row lists.
    Node(const char* type, const Texts& attributes) : m_type(type)
    {
        Schema::publishType(*this, type);
        for (const auto& a : attributes)
            SetAttribute(Core::Attribute(a.first, Core::AttributeValue(a.second)));
    }
    // Identity is the object's address, so two Nodes with the same type and attributes still count
    // as different devices.
    bool IsSameDevice(const Core::Device* other) override { return other == this; }
    // The key is only the type text, so sibling Nodes of one type, such as the SATA and SAS drives
    // below, share a key.
    std::string BuildKey() override { return m_type; }
    // Any visit answers PERFORM_NOT_REACHABLE, so no perform step reaches hardware through a Node.
    Core::OperationReturn Accept(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

private:
    std::string m_type;
};

// Creates a Node and attaches it below parent through add, returning what add returns. Leaving
// attributes empty gives a Node with only its type.
DevicePtr node(const DevicePtr& parent, const char* type, const Texts& attributes = {})
{
    return add(parent, DevicePtr(new Node(type, attributes)));
}

// The least an array controller needs to pass the status rule: its status set to OK.
const Texts OK = {{Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK}};

// base is taken by value, so callers' maps are untouched. Names in more overwrite those in base.
// For example, with(OK, LOCKED) yields the OK status plus the locked flag.
Texts with(Texts base, const Texts& more)
{
    for (const auto& m : more)
        base[m.first] = m.second;
    return base;
}

// "available" or the reason, with the comment after a bar when there is one.
std::string verdict(Core::DeviceOperation& operation, const DevicePtr& device)
{
    // The filter is applied straight to the device, without performing the operation.
    const Core::FilterReturn result = operation.filter()->apply(device);
    if (result.available)
        return "available";
    const std::string comment = result.GetAttributeString(ZReason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT);
    // For example, a controller whose status is missing gives NOT_OK below: the reason, a bar,
    // then "Controller attr ATTR_NAME_STATUS is not OK".
    return result.GetAttributeString(ZReason::ATTR_NAME_UNAVAILABLE_REASON) + (comment.empty() ? "" : "|" + comment);
}

// One filter case. The controller texts are set on an owner of ownerType, which may be an HBA
// rather than an array controller. deviceType names a child of that owner to filter. expected is
// compared with verdict's text.
struct FilterRow {
    const char* what;
    std::function<std::shared_ptr<Core::DeviceOperation>()> operation;
    Texts controller;             // the owner's attributes; its type below
    const char* ownerType;
    const char* deviceType;       // nullptr: the controller itself
    Texts device;
    std::string expected;
};

// Same idea as a factory per row, so no operation instance is shared between rows.
template <class Op>
std::function<std::shared_ptr<Core::DeviceOperation>()> op()
{
    return [] { return std::make_shared<Op>(); };
}

const char* const AC = Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
const char* const HBA = SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
const char* const SEP = SM::SEP::ATTR_VALUE_TYPE_SEP;
const char* const PD = SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
const char* const ENCLOSURE = SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
// The reason and comment a controller without an OK status produces, in verdict's "reason|comment"
// form.
const std::string NOT_OK = std::string(SReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK) +
                           "|Controller attr ATTR_NAME_STATUS is not OK";
const Texts LOCKED = {{Controller::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, Controller::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE}};
// Expected verbatim, comment included, so any change to the comment's wording fails every row that
// uses it.
const std::string LOCKED_REASON = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED|The controller is locked due to a "
                                  "missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)";

// OK status plus a firmware family. The version is set only when one is passed. The rows that test
// a missing firmware version rely on leaving it out.
Texts family(const char* name, const char* version = nullptr)
{
    Texts texts = with(OK, {{Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, name}});
    if (version != nullptr)
        texts[Controller::ATTR_NAME_FIRMWARE_VERSION] = version;
    return texts;
}

// Rows that differ in one attribute pin down the order of checks. "status and lock" gives a locked
// controller with no status and expects NOT_OK, so status is checked before the lock. "cache,
// status first" and "script, status first" do the same for their rules. "status not OK, firmware",
// "NVRAM write, old firmware" and "backplane of a controller not OK" are available although some
// rule elsewhere would refuse them.
const FilterRow FILTER_ROWS[] = {
    // The shared rule: status first, then the encryption lock, for the controller and below it.
    {"status and lock", op<Operations::WriteToggleActiveRomImage>(), LOCKED, AC, nullptr, {}, NOT_OK},
    {"locked controller", op<Operations::WriteToggleActiveRomImage>(), with(OK, LOCKED), AC, nullptr, {}, LOCKED_REASON},
    {"drive of a locked controller", op<Operations::WriteFlashPhysicalDrive>(), with(OK, LOCKED), AC, PD, {}, LOCKED_REASON},
    {"drive of no controller", op<Operations::WriteFlashPhysicalDrive>(), OK, HBA, PD, {}, ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    {"tape of a good controller", op<Operations::WriteFlashTapeDrive>(), OK, AC, SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, {}, "available"},
    // Controller firmware: only the firmware lock; the status is not looked at.
    {"firmware locked", op<Operations::WriteFlashArrayControllerFirmware>(),
     {{Controller::ATTR_NAME_ENCRYPTION_FW_LOCKED, Controller::ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE}}, AC, nullptr, {},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FW_LOCKED},
    {"status not OK, firmware", op<Operations::WriteFlashArrayControllerFirmware>(), {}, AC, nullptr, {}, "available"},
    // Toggle: the recovery ROM only after the status.
    {"no recovery ROM", op<Operations::WriteToggleActiveRomImage>(),
     with(OK, {{Controller::ATTR_NAME_RECOVERY_ROM_SUPPORTED, Controller::ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE}}), AC, nullptr, {},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED},
    {"no recovery ROM, status not OK", op<Operations::WriteToggleActiveRomImage>(),
     {{Controller::ATTR_NAME_RECOVERY_ROM_SUPPORTED, Controller::ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE}}, AC, nullptr, {}, NOT_OK},
    {"recovery ROM unknown", op<Operations::WriteToggleActiveRomImage>(), OK, AC, nullptr, {}, "available"},
    // Cache module: family, then support, then presence.
    {"cache, other family", op<Operations::WriteFlashCacheModule>(),
     with(family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL),
          {{Controller::ATTR_NAME_PRASK_CACHE_SUPPORTED, Controller::ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE}}),
     AC, nullptr, {}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED},
    {"cache not installed", op<Operations::WriteFlashCacheModule>(),
     with(family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN),
          {{Controller::ATTR_NAME_PRASK_CACHE_SUPPORTED, Controller::ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE}}),
     AC, nullptr, {}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_INSTALLED},
    {"cache, status first", op<Operations::WriteFlashCacheModule>(), {}, AC, nullptr, {}, NOT_OK},
    // Carrier: family, then the carrier's authentication; no status rule.
    {"carrier, other family", op<Operations::WriteFlashDriveDrazel>(),
     {{Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL}}, AC, PD,
     {{Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK}},
     std::string(Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED) +
         "|The operation is only supported for FW families PRASK and GOVEN"},
    {"carrier not applicable", op<Operations::WriteFlashDriveDrazel>(),
     {{Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK}}, AC, PD,
     {{Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK}},
     std::string(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK) +
         "|The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati"},
    // Deferred updates: the script version serves some drive interfaces.
    {"no script version", op<Operations::SenseDeferredUpdate>(), OK, AC, PD, {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE},
    {"SAS-only script, SATA drive", op<Operations::SenseDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_ONLY}}), AC, PD,
     {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD}}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF},
    {"SAS and SATA script, SATA drive", op<Operations::SenseDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA}}), AC, PD,
     {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD}}, "available"},
    {"drive of no interface", op<Operations::SenseDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA}}), AC, PD, {},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF},
    {"script, status first", op<Operations::SenseDeferredUpdate>(), {}, AC, PD, {}, NOT_OK},
    // Enclosure firmware download: the adapter's type, or the controller's status and firmware.
    {"SES behind a plain adapter", op<Operations::WriteFlashSESFirmware>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA}}, HBA, SEP, {},
     ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    {"SES behind a CSMI adapter", op<Operations::WriteFlashSESFirmware>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA}}, HBA, SEP, {}, "available"},
    {"SES, ASTRIV 0.02", op<Operations::WriteFlashSESFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, "0.02"), AC, SEP, {}, "available"},
    {"SES, ASTRIV 0.01", op<Operations::WriteFlashSESFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, "0.01"), AC, SEP, {},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    {"SES, no firmware version", op<Operations::WriteFlashSESFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL), AC, SEP, {},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    {"SES, a named controller", op<Operations::WriteFlashSESFirmware>(),
     with(OK, {{Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_OSWIN_8},
               {Controller::ATTR_NAME_FIRMWARE_VERSION, "2.49"}}),
     AC, SEP, {}, "available"},
    // Processor reset: a mode-0xEF product, then the controller's firmware rule.
    {"reset, mode 0xEF behind a plain adapter", op<Operations::WriteResetSEP>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA}}, HBA, SEP,
     {{"ATTR_NAME_PRODUCT_ID", PRODUCT_ID_ORLEN}, {"ATTR_NAME_FIRMWARE_REVISION", "0102"}}, "available"},
    {"reset, mode-7 product", op<Operations::WriteResetSEP>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, "1.00"),
     AC, SEP, {{"ATTR_NAME_PRODUCT_ID", "QVE-1U 4 SEP    "}, {"ATTR_NAME_FIRMWARE_REVISION", "2.00"}},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET},
    {"reset, BRELLIX 0.01", op<Operations::WriteResetSEP>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, "0.01"),
     AC, SEP, {{"ATTR_NAME_PRODUCT_ID", PRODUCT_ID_ORLEN}, {"ATTR_NAME_FIRMWARE_REVISION", "0.10"}}, "available"},
    {"reset, BRELLIX 0.00", op<Operations::WriteResetSEP>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, "0.00"),
     AC, SEP, {{"ATTR_NAME_PRODUCT_ID", PRODUCT_ID_ORLEN}, {"ATTR_NAME_FIRMWARE_REVISION", "0.10"}},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    {"reset, VOLKEN", op<Operations::WriteResetSEP>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN, "9.99"), AC, SEP,
     {{"ATTR_NAME_PRODUCT_ID", PRODUCT_ID_ORLEN}, {"ATTR_NAME_FIRMWARE_REVISION", "0.10"}},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    {"reset, below the minimum revision", op<Operations::WriteResetSEP>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, "1.00"), AC, SEP,
     {{"ATTR_NAME_PRODUCT_ID", "QVE-2U 8 SEP    "}, {"ATTR_NAME_FIRMWARE_REVISION", "1.19"}},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET},
    // Background activity: a controller's status, or a CSMI adapter in front.
    {"activity, SEP behind a controller", op<Operations::WriteBackgroundActivity>(), OK, AC, SEP, {},
     ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    {"activity, SEP behind a CSMI adapter", op<Operations::WriteBackgroundActivity>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA}}, HBA, SEP, {}, "available"},
    {"activity, controller", op<Operations::WriteBackgroundActivity>(), {}, AC, nullptr, {}, NOT_OK},
    {"activity, drive behind a CSMI adapter", op<Operations::WriteBackgroundActivity>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA}}, HBA,
     SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, {}, "available"},
    {"activity, drive behind a plain adapter", op<Operations::WriteBackgroundActivity>(), {}, HBA,
     SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, {}, ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    // NVRAM: status, family, then the firmware version (read) and the probe.
    {"NVRAM, other family", op<Operations::WriteFlashNVRAM>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK), AC,
     nullptr, {}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED},
    {"NVRAM, the family's own device", op<Operations::WriteFlashNVRAM>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL), AC, nullptr, {}, "available"},
    {"NVRAM read, no bays", op<Operations::ReadNVRAM>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL), AC, nullptr,
     {}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND},
    {"NVRAM read, old firmware", op<Operations::ReadNVRAM>(), family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, "0.01"),
     AC, nullptr, {}, SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    {"NVRAM write, old firmware", op<Operations::WriteFlashNVRAM>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, "0.01"), AC, nullptr, {}, "available"},
    // Backplane: the microcontroller's presence, under any controller.
    {"no backplane microcontroller", op<Operations::WriteFlashBackplanePIC>(), OK, AC, ENCLOSURE, {},
     std::string(Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE) +
         "|The operation is only supported for when the backplane has PIC present."},
    {"backplane of a controller not OK", op<Operations::WriteFlashBackplanePIC>(), {}, AC, ENCLOSURE,
     {{SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_PRESENT, SM::StorageEnclosure::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE}}, "available"},
    {"backplane behind an adapter", op<Operations::WriteFlashBackplanePIC>(), {}, HBA, ENCLOSURE,
     {{SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_PRESENT, SM::StorageEnclosure::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE}},
     ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    // Processor flash: the adapter's type, the controller's status and firmware, the product rules.
    {"processor flash, plain adapter", op<Operations::WriteFlashSEPFirmware>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA}}, HBA, SEP, {},
     ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    {"processor flash, CSMI adapter", op<Operations::WriteFlashSEPFirmware>(),
     {{SM::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE, SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA}}, HBA, SEP, {}, "available"},
    {"processor flash, controller without processors", op<Operations::WriteFlashSEPFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, "0.02"), AC, nullptr, {},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION},
    {"processor flash, below its product's revision", op<Operations::WriteFlashSEPFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, "0.02"), AC, SEP, {{"ATTR_NAME_PRODUCT_ID", PRODUCT_ID_ORLEN}},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION},
    {"processor flash, controller without a firmware version", op<Operations::WriteFlashSEPFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV), AC, SEP, {},
     SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    {"processor flash, ASTRIV 0.02", op<Operations::WriteFlashSEPFirmware>(),
     family(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, "0.02"), AC, SEP, {}, "available"},
    {"processor flash, controller not OK", op<Operations::WriteFlashSEPFirmware>(), {}, AC, SEP, {}, NOT_OK},
    {"deferred update, no drive type", op<Operations::PhysicalDriveWriteDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_ONLY}}), AC, PD,
     {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_UNAVAILABLE},
    {"deferred update, SATA under a SAS-only script", op<Operations::PhysicalDriveWriteDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_ONLY}}), AC, PD,
     {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA}, {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA}},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF},
    {"deferred update, 4Kn drive", op<Operations::PhysicalDriveWriteDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA}}), AC, PD,
     {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA}, {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_4KN}},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA},
    {"deferred update, controller in HBA mode", op<Operations::PhysicalDriveWriteDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA},
               {Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA}}),
     AC, PD, {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}, {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA}},
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA},
    {"deferred update, SAS data drive", op<Operations::PhysicalDriveWriteDeferredUpdate>(),
     with(OK, {{Controller::ATTR_NAME_DDFF_VERSION, Controller::ATTR_VALUE_DDFF_VERSION_SAS_ONLY}}), AC, PD,
     {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}, {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA}},
     "available"},
};

TEST(FlashFiltersTest, EachOperationIsOfferedWhereItsRulesAllow)
{
    // Each row builds its own tree, so devices and attributes never carry over from one row to the
    // next.
    for (const FilterRow& row : FILTER_ROWS) {
        TestTree tree;
        // The owner always sits directly under the root and carries the row's controller texts.
        const DevicePtr owner = node(tree.root, row.ownerType, row.controller);
        // With no deviceType the owner itself is filtered, which is how the controller-level
        // operations are checked.
        const DevicePtr device = row.deviceType != nullptr ? node(owner, row.deviceType, row.device) : owner;
        std::shared_ptr<Core::DeviceOperation> operation = row.operation();
        EXPECT_EQ(row.expected, verdict(*operation, device)) << row.what;
    }
}

// An unlisted enclosure product is flashed with the catch-all row only while any processor may be.
TEST(FlashFiltersTest, AnUnlistedProductCannotBeResetOnceAnyFlashIsSwitchedOff)
{
    // An HBA with no adapter type set, holding one enclosure processor whose product ID matches no
    // listed product.
    TestTree tree;
    const DevicePtr owner = node(tree.root, HBA, {});
    const DevicePtr sep = node(owner, SEP, {{"ATTR_NAME_PRODUCT_ID", "QVE-NOT LISTED  "}});
    Operations::WriteResetSEP reset;
    // With the global flag in its starting state, the unlisted product passes.
    EXPECT_EQ("available", verdict(reset, sep));
    // The flag is global to the process. Each EXPECT here lets the test continue, so the reset to
    // true below always runs and later tests see the flag set.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = false;
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET, verdict(reset, sep));
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = true;
}

// The argument names of a capability tree's classes, in order.
std::vector<std::string> classes(Core::DeviceOperation& operation, const DevicePtr& device)
{
    // Only the root's direct children are read. Each one's ATTR_NAME_ATTRIBUTE_NAME gives the
    // argument it describes, in tree order.
    std::vector<std::string> names;
    const Common::shared_ptr<Core::Capability> root = operation.pCapabilityImpl(device);
    for (Core::Capability::iterator c = root->ChildrenBegin(); c != root->ChildrenEnd(); ++c)
        names.push_back((*c)->GetAttributeString(Interface::ZOLTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME));
    return names;
}

TEST(FlashFiltersTest, CapabilityTreesDescribeTheArgumentsOfEachKind)
{
    TestTree tree;
    // The NDX_ZUBIN family together with PIMO support is what brings in the PIMO class. The drives
    // and processor hang under this controller.
    const DevicePtr zubin = node(tree.root, AC,
                                 {{Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN},
                                  {Controller::ATTR_NAME_IS_PIMO_SUPPORTED, Controller::ATTR_VALUE_IS_PIMO_SUPPORTED_TRUE}});
    // PIMO support without the family: the controller firmware tree then lists only the file name.
    const DevicePtr other = node(tree.root, AC, {{Controller::ATTR_NAME_IS_PIMO_SUPPORTED, Controller::ATTR_VALUE_IS_PIMO_SUPPORTED_TRUE}});
    const DevicePtr sata = node(zubin, PD, {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA}});
    const DevicePtr sas = node(zubin, PD, {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}});
    const DevicePtr sep = node(zubin, SEP);
    namespace F = Interface::FlashMod;
    Operations::WriteFlashArrayControllerFirmware controller;
    EXPECT_EQ((std::vector<std::string>{F::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME, F::ArrayController::ATTR_NAME_PIMO}),
              classes(controller, zubin));
    EXPECT_EQ((std::vector<std::string>{F::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME}), classes(controller, other));
    Operations::WriteBackgroundActivity activity;
    // On a controller, background activity also offers the hot-plug events switch. On an enclosure
    // processor it does not.
    EXPECT_EQ((std::vector<std::string>{F::ArrayController::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, F::SEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS}),
              classes(activity, zubin));
    EXPECT_EQ((std::vector<std::string>{F::ArrayController::ATTR_NAME_BACKGROUND_ACTIVITY_STATE}), classes(activity, sep));
    Operations::WriteFlashPhysicalDrive drive;
    const std::vector<std::string> driveClasses = {F::PhysicalDrive::ATTR_NAME_BUFFER_ADDRESS, F::PhysicalDrive::ATTR_NAME_BUFFER_SIZE,
                                                   F::PhysicalDrive::ATTR_NAME_SCSI_WRITE_BUFFER_MODE,
                                                   F::PhysicalDrive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE};
    // A SAS drive gets four classes. A SATA drive gets the same four plus the ATA download
    // microcode subcommand, appended last.
    EXPECT_EQ(driveClasses, classes(drive, sas));
    std::vector<std::string> withSubcommand = driveClasses;
    withSubcommand.push_back(F::PhysicalDrive::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND);
    EXPECT_EQ(withSubcommand, classes(drive, sata));
    Operations::WriteFlashTapeDrive tape;
    // The tape operation is built against a physical drive Node here. Its tree adds a buffer ID
    // after the transfer size.
    EXPECT_EQ((std::vector<std::string>{F::TapeDrive::ATTR_NAME_BUFFER_ADDRESS, F::TapeDrive::ATTR_NAME_BUFFER_SIZE,
                                        F::TapeDrive::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, F::TapeDrive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE,
                                        F::TapeDrive::ATTR_NAME_SCSI_WRITE_BUFFER_ID}),
              classes(tape, sas));
    Operations::WriteFlashSESFirmware ses;
    // The enclosure processor's tree orders the buffer ID before the transfer size, unlike the
    // tape tree.
    EXPECT_EQ((std::vector<std::string>{F::SEP::ATTR_NAME_BUFFER_ADDRESS, F::SEP::ATTR_NAME_BUFFER_SIZE,
                                        F::SEP::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, F::SEP::ATTR_NAME_SCSI_WRITE_BUFFER_ID,
                                        F::SEP::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE}),
              classes(ses, sep));
    Operations::WriteFlashCacheModule cache;
    EXPECT_EQ((std::vector<std::string>{F::CacheModule::ATTR_NAME_FIRMWARE_FILE_NAME}), classes(cache, zubin));

    // Numeric defaults and limits of the drive's mode and transfer size.
    const Common::shared_ptr<Core::Capability> root = drive.pCapabilityImpl(sata);
    Core::Capability::iterator c = root->ChildrenBegin();
    // Second child, the buffer size: its minimum must be "1".
    ++c;
    EXPECT_EQ("1", (*c)->GetAttributeString(Interface::ZOLTMod::Capability::ATTR_NAME_MINIMUM_VALUE));
    // Third child, the write buffer mode: maximum "255", and its first child carries the default
    // mode "7".
    ++c;
    EXPECT_EQ("255", (*c)->GetAttributeString(Interface::ZOLTMod::Capability::ATTR_NAME_MAXIMUM_VALUE));
    EXPECT_EQ("7", (*(*c)->ChildrenBegin())->GetAttributeString(F::PhysicalDrive::ATTR_NAME_SCSI_WRITE_BUFFER_MODE));
    // Fourth child, the transfer size: maximum "4294967295" (2^32 − 1), and its first child
    // carries the default "32768".
    ++c;
    EXPECT_EQ("4294967295", (*c)->GetAttributeString(Interface::ZOLTMod::Capability::ATTR_NAME_MAXIMUM_VALUE));
    EXPECT_EQ("32768", (*(*c)->ChildrenBegin())->GetAttributeString(F::PhysicalDrive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE));
}

// A device that no array controller owns has nothing to carry a flash command: the perform
// step sends nothing and says so.
TEST(FlashFiltersTest, WithoutAnOwningControllerNothingIsSent)
{
    // Any command an operation sends would be recorded in route.sent, which must stay empty at the
    // end.
    FakeRoute route;
    const std::vector<std::uint8_t> image(1024, 1);
    // The image's address as decimal text, so a perform step that got far enough would read these
    // 1024 bytes.
    const std::string address = std::to_string(reinterpret_cast<std::uintptr_t>(image.data()));
    TestTree tree;
    const DevicePtr adapter = node(tree.root, HBA, {});
    const std::string record = deviceRecord("/sys/devices/pci0000:00/0000:0a:00.0", "3", "CSMI:0:5000000000000001");
    // Drive, tape and enclosure sit under an HBA with no attributes. No array controller exists
    // anywhere in this tree.
    const DevicePtr drive = add(adapter, make(new Schema::PhysicalDrive(record, 3, 0)));
    const DevicePtr tape = add(adapter, make(new Schema::TapeDrive(record, 4)));
    const DevicePtr enclosure = add(adapter, make(new Schema::StorageEnclosure(1, "QVE0000001", "E1", 0)));
    // This processor is never attached to the tree, so it has no owner at all.
    const DevicePtr lonely = make(new Schema::SEP(record));
    // The buffer size matches the image's 1024 bytes, and the mode is 7, the drive default shown
    // above.
    const std::vector<std::pair<std::string, std::string>> arguments = {
        {"ATTR_NAME_BUFFER_ADDRESS", address}, {"ATTR_NAME_BUFFER_SIZE", "1024"}, {"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "7"}};
    const struct {
        const char* what;
        std::shared_ptr<Core::DeviceOperation> operation;
        DevicePtr device;
    } rows[] = {
        {"drive", std::make_shared<Operations::WriteFlashPhysicalDrive>(), drive},
        {"carrier", std::make_shared<Operations::WriteFlashDriveDrazel>(), drive},
        {"deferred sense", std::make_shared<Operations::SenseDeferredUpdate>(), drive},
        {"tape", std::make_shared<Operations::WriteFlashTapeDrive>(), tape},
        {"backplane", std::make_shared<Operations::WriteFlashBackplanePIC>(), enclosure},
        {"processor download", std::make_shared<Operations::WriteFlashSESFirmware>(), lonely},
        {"processor reset", std::make_shared<Operations::WriteResetSEP>(), lonely},
    };
    // The same three arguments are added to every operation, whichever of them it uses.
    for (const auto& row : rows) {
        for (const auto& argument : arguments)
            row.operation->addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY, Core::Attribute(argument.first, Core::AttributeValue(argument.second))));
        // visit runs the perform step directly, bypassing the filter, so it is the perform path
        // itself that must refuse with NOT_REACHABLE.
        const Core::OperationReturn result = row.operation->visit(*row.device);
        EXPECT_EQ(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE,
                  result.GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS))
            << row.what;
        // The filter must refuse as well. The reason is not pinned, only that it is not
        // "available".
        EXPECT_NE("available", verdict(*row.operation, row.device)) << row.what;
    }
    // Checked once after all rows: no operation sent anything.
    EXPECT_TRUE(route.sent.empty());
}

} // namespace
