/*
 * Brings up the framework and switches on operations by name for the report library. Three tables
 * pair a device-kind text with an operation-name text, and enableAll hands every pair, as strings,
 * to enableOperation. Each register function is guarded by a once-per-process flag under its own
 * name and calls initializeFramework, which has its own flag, before registering its creators. As
 * a result, the framework is set up once whichever entry point runs first. The enable functions
 * carry no guard: each call first runs the register function it depends on and then passes its
 * whole table again.
 */
#include "operations/registration/ReportOperationLists.h"

#include <string>

#include "core/Module.h"
#include "core/OperationRegistrations.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/diagnostics/DiagnosticRegistrations.h"
#include "operations/flash/FlashRegistrations.h"
#include "operations/registration/StorageRegistrations.h"
#include "structures/StructureRegistry.h"

namespace {

// Operations are enabled by their text: constants of different kinds with the same text name
// the same operation.
struct EnablePair {
    // Device-kind text, the value of that kind's type attribute.
    const char* kind;
    // Operation-name text, matched by enableOperation against the registered operations.
    const char* operation;
};

namespace SM = Interface::StorageMod;
namespace DM = Interface::DiagnosticMod;
using Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;

// Pairs for the full report, grouped by device kind. An operation constant may come from another
// kind's vocabulary, such as the controller's discover-SEPs and discover-expanders names under the
// storage enclosure, or the mod root's cache-settings write under the array controller; only the
// text counts. The device-blink write appears under six kinds: enclosure, cage, controller, array,
// physical drive and logical drive.
const EnablePair REPORT_LIST[] = {
    {ATTR_VALUE_TYPE_MOD_ROOT, SM::ModRoot::OPERATION_DISCOVER_HOST_BUS_ADAPTERS},
    {ATTR_VALUE_TYPE_MOD_ROOT, SM::ModRoot::OPERATION_DISCOVER_ARRAY_CONTROLLERS},
    {ATTR_VALUE_TYPE_MOD_ROOT, SM::ModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY},
    {ATTR_VALUE_TYPE_MOD_ROOT, SM::ModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE},
    {ATTR_VALUE_TYPE_MOD_ROOT, SM::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK},
    {ATTR_VALUE_TYPE_MOD_ROOT, SM::ModRoot::OPERATION_WRITE_CACHE_SETTINGS},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::ArrayController::OPERATION_DISCOVER_SEPS},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::ArrayController::OPERATION_DISCOVER_EXPANDERS},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
     SM::HostBusAdapter::OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK},
    {SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, SM::ArrayController::OPERATION_DISCOVER_PHYSICAL_DRIVES},
    {SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, SM::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES},
    {SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_LICENSE_KEYS},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_SEPS},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_EXPANDERS},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_ARRAYS},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_PHYSICAL_DRIVES},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_LICENSED_FEATURE},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_STORAGE_VOLUMES},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_READ_DEVICE_LED_INFO},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ModRoot::OPERATION_WRITE_CACHE_SETTINGS},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     SM::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::Device::OPERATION_WRITE_BMIC_COMMAND},
    // Given as text here and as the constant below: the same operation, enabled once.
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "OPERATION_DISCOVER_PORTS"},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, SM::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, SM::ArrayController::OPERATION_DISCOVER_STORAGE_VOLUMES},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, SM::HostBusAdapter::OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, SM::Array::OPERATION_READ_ARRAY_INFO},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, SM::Array::OPERATION_DISCOVER_LOGICAL_DRIVES},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, SM::Array::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SM::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_INFO},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SM::PhysicalDrive::OPERATION_DISCOVER_PHYS},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     SM::PhysicalDrive::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SM::Device::OPERATION_WRITE_SCSI_COMMAND},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SM::Device::OPERATION_SEND_ATA_COMMAND},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_PORTS},
    {SM::Port::ATTR_VALUE_TYPE_PORT, SM::Port::OPERATION_ASSOCIATION_PORT_DEVICE},
    {SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, SM::PhysicalDrive::OPERATION_READ_EXTENDED_INFO},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SM::LogicalDrive::OPERATION_READ_LOGICAL_DRIVE_INFO},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SM::LogicalDrive::OPERATION_READ_EXPAND_REBUILD_INFO},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SM::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SM::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SM::ArrayController::OPERATION_WRITE_DEVICE_BLINK},
    {SM::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, SM::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE},
    {SM::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP, SM::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE},
    {SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, SM::StorageVolume::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE},
    {SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, SM::StorageVolume::OPERATION_DISCOVER_DISK_EXTENTS},
};

// Diagnostic pairs: the device diagnostic read for every kind in the table, a few kind-specific
// reads such as the SSD cache statistics on logical drives and the SEP info read, and, at the end,
// the writes that fail a physical drive and refresh an array's logical drives.
const EnablePair DIAGNOSTIC_LIST[] = {
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::ArrayController::OPERATION_READ_CONFIGURATION_DATA},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::ArrayController::OPERATION_READ_DEBUG_LOG},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::ArrayController::OPERATION_READ_PMS_DATA},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::ArrayController::OPERATION_WRITE_SET_PMS_STATE},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DM::ArrayController::OPERATION_WRITE_RECOVER_CACHE_MODULE},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DM::LogicalDrive::OPERATION_READ_SSD_CACHE_STATS},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, DM::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO},
    {SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
     DM::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO},
    {SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::SEP::ATTR_VALUE_TYPE_SEP, DM::SEP::OPERATION_READ_SEP_INFO},
    {SM::Expander::ATTR_VALUE_TYPE_EXPANDER, DM::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, DM::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, DM::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES},
};

// Two array-controller pairs that are reached only through enableExtraControllerOperations, not
// through either report list.
const EnablePair EXTRA_CONTROLLER_LIST[] = {
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SM::ArrayController::OPERATION_DISCOVER_REMOTE_VOLUMES},
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     SM::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS},
};

// The once-per-process flags live with the registration tables, so a test's scoped tables
// start them afresh.
bool FirstRun(const char* entryPoint)
{
    // Every entry point passes its own name, so each has a separate flag, and the first call of
    // one does not mark another as having run.
    return OperationRegistrations::process().firstRun(entryPoint);
}

// Taking the table by array reference lets the template deduce N, so the range-for covers every
// row without a separate count; both texts are turned into std::string for enableOperation.
template <unsigned N>
void enableAll(const EnablePair (&pairs)[N])
{
    for (const EnablePair& pair : pairs)
        enableOperation(std::string(pair.kind), std::string(pair.operation));
}

} // namespace

void initializeFramework()
{
    // A repeated call returns at once; the device module, the command module and the flash
    // creators are set up only on the first call.
    if (!FirstRun("initializeFramework"))
        return;
    // One named false is passed for every flag of both module initializers.
    const bool off = false;
    initializeDeviceModule(off, off);
    Interface::CommandMod::initialize(off);
    // The flash module's creators, which no list enables; the second entry point finds the
    // module registered and does nothing.
    registerFlashOperations();
    registerControllerFirmwareFlashOperation();
}

void registerReportOperationCreators()
{
    if (!FirstRun("registerReportOperationCreators"))
        return;
    // Called after this function's own guard. initializeFramework is guarded separately, so when
    // registerDiagnosticOperationCreators has already run it returns at once, and only the base
    // operations are registered here.
    initializeFramework();
    registerBaseOperations();
}

void registerDiagnosticOperationCreators()
{
    if (!FirstRun("registerDiagnosticOperationCreators"))
        return;
    initializeFramework();
    // The diagnostic creators come from here; the base storage operations are not registered by
    // this path.
    registerDiagnosticOperations();
}

void enableReportOperations()
{
    // Registration comes first, so the creators exist when their names are enabled; after the
    // first call it returns early and only the table pass repeats.
    registerReportOperationCreators();
    enableAll(REPORT_LIST);
}

void enableDiagnosticOperations()
{
    registerDiagnosticOperationCreators();
    // Pairs whose operation registerDiagnosticOperations did not register still go through
    // enableOperation like the rest.
    enableAll(DIAGNOSTIC_LIST);
}

void enableExtraControllerOperations()
{
    // Needs only the report creators, because both of its pairs are array-controller operations;
    // the diagnostic creators are not registered by this path.
    registerReportOperationCreators();
    enableAll(EXTRA_CONTROLLER_LIST);
}
