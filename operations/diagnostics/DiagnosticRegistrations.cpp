/*
 * Registers each diagnostic operation against the device kinds it applies to, so the framework can
 * create it for a device of that kind once an enable list names it. The helper registerFor binds a
 * kind string to the operation registry of its schema class and then adds a creator for one
 * operation under that kind. registerDiagnosticOperations calls it once per (kind, operation) pair
 * behind a once-per-process guard. ReadDeviceDiagnosticInfo is registered for every kind listed
 * here, while the other operations each go to one or two kinds.
 */
#include "operations/diagnostics/DiagnosticRegistrations.h"

#include "core/Module.h"
#include "core/OperationCreator.h"
#include "core/OperationRegistrations.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/StorageMod.h"
#include "operations/diagnostics/ControllerMaintenanceWrites.h"
#include "operations/diagnostics/ReadConfigurationData.h"
#include "operations/diagnostics/ReadDebugLog.h"
#include "operations/diagnostics/ReadPMSData.h"
#include "operations/diagnostics/ReadPhysicalDriveExtInfo.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/discovery/ReadSEPInfo.h"
#include "operations/info/WriteFailPhysicalDrive.h"
#include "operations/info/ReadSSDCacheStats.h"
#include "operations/info/WriteRefreshLogicalDrives.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"

namespace SM = Interface::StorageMod;

namespace {

// Kind is the schema class whose static operation list is bound to the kind string, and Op is the
// operation created for that kind. Both steps run for every pair, so registerDeviceType is called
// again for a kind already seen. For example, the controller string passes through it seven times.
template <class Kind, class Op>
void registerFor(const char* kind)
{
    registerDeviceType(kind, &DeviceOperationRegistry<Kind>::sm_operations);
    // The false argument is what leaves each registration switched off until the enable list names
    // it.
    registerOperation(kind, creatorOf<Op>(), false);
}

} // namespace

// Every (kind, operation) pair of the module, none enabled: the diagnostic enable list switches
// them on by name.
void registerDiagnosticOperations()
{
    // Keyed by this function's name, so only the first call in a process registers anything. A
    // later call returns before any pair is added a second time.
    if (!OperationRegistrations::process().firstRun("registerDiagnosticOperations"))
        return;
    using Operations::ReadDeviceDiagnosticInfo;
    // These kind strings each serve several pairs below, so they are named once here.
    const char* const controller = SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    const char* const drive = SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    const char* const outsideDrive = SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE;
    registerFor<Schema::Array, ReadDeviceDiagnosticInfo>(SM::Array::ATTR_VALUE_TYPE_ARRAY);
    registerFor<Schema::Array, Operations::WriteRefreshLogicalDrives>(SM::Array::ATTR_VALUE_TYPE_ARRAY);
    registerFor<Schema::ArrayController, Operations::ReadConfigurationData>(controller);
    registerFor<Schema::ArrayController, ReadDeviceDiagnosticInfo>(controller);
    registerFor<Schema::ArrayController, Operations::ReadPMSData>(controller);
    registerFor<Schema::ArrayController, Operations::WriteRescanPhysicalDrives>(controller);
    registerFor<Schema::ArrayController, Operations::ReadDebugLog>(controller);
    registerFor<Schema::ArrayController, Operations::WriteRecoverCacheModule>(controller);
    // The external controller kind gets only the device diagnostic read, not the controller
    // maintenance operations.
    registerFor<Schema::ExternalArrayController, ReadDeviceDiagnosticInfo>(
        SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    // This is the same controller kind string as above. Its position in the list after the
    // external controller has no bearing on which device it attaches to.
    registerFor<Schema::ArrayController, Operations::WriteSetPMSState>(controller);
    registerFor<Schema::DriveCage, ReadDeviceDiagnosticInfo>(SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
    registerFor<Schema::Expander, ReadDeviceDiagnosticInfo>(SM::Expander::ATTR_VALUE_TYPE_EXPANDER);
    registerFor<Schema::LogicalDrive, ReadDeviceDiagnosticInfo>(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    registerFor<Schema::LogicalDrive, Operations::ReadSSDCacheStats>(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    registerFor<Schema::PhysicalDrive, ReadDeviceDiagnosticInfo>(drive);
    registerFor<Schema::PhysicalDrive, Operations::WriteFailPhysicalDrive>(drive);
    registerFor<Schema::PhysicalDrive, Operations::ReadPhysicalDriveExtInfo>(drive);
    registerFor<Schema::NonVeltraPhysicalDrive, ReadDeviceDiagnosticInfo>(outsideDrive);
    registerFor<Schema::NonVeltraPhysicalDrive, Operations::ReadPhysicalDriveExtInfo>(outsideDrive);
    registerFor<Schema::SEP, ReadDeviceDiagnosticInfo>(SM::SEP::ATTR_VALUE_TYPE_SEP);
    registerFor<Schema::SEP, Operations::ReadSEPInfo>(SM::SEP::ATTR_VALUE_TYPE_SEP);
    registerFor<Schema::StorageEnclosure, ReadDeviceDiagnosticInfo>(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    registerFor<Schema::HostBusAdapter, ReadDeviceDiagnosticInfo>(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
    registerFor<Schema::TapeDrive, ReadDeviceDiagnosticInfo>(SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
}
