#include "operations/diagnostics/DiagnosticRegistrations.h"

#include "core/Module.h"
#include "core/OperationCreator.h"
#include "core/OperationRegistrations.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/StorageMod.h"
#include "operations/diagnostics/ReadDebugLog.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/discovery/ReadSEPInfo.h"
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

template <class Kind>
void registerDiagnostics(const char* kind)
{
    registerDeviceType(kind, &DeviceOperationRegistry<Kind>::sm_operations);
    registerOperation(kind, creatorOf<Operations::ReadDeviceDiagnosticInfo>(), false);
}

} // namespace

// The module's operations that exist so far; the others join this list as they are built.
void registerDiagnosticOperations()
{
    if (!OperationRegistrations::process().firstRun("registerDiagnosticOperations"))
        return;
    registerDiagnostics<Schema::Array>(SM::Array::ATTR_VALUE_TYPE_ARRAY);
    registerDiagnostics<Schema::ArrayController>(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    registerDiagnostics<Schema::ExternalArrayController>(
        SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    registerDiagnostics<Schema::DriveCage>(SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
    registerDiagnostics<Schema::Expander>(SM::Expander::ATTR_VALUE_TYPE_EXPANDER);
    registerDiagnostics<Schema::LogicalDrive>(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    registerDiagnostics<Schema::PhysicalDrive>(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    registerDiagnostics<Schema::NonVeltraPhysicalDrive>(
        SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
    registerDiagnostics<Schema::SEP>(SM::SEP::ATTR_VALUE_TYPE_SEP);
    registerDiagnostics<Schema::StorageEnclosure>(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    registerDiagnostics<Schema::HostBusAdapter>(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
    registerDiagnostics<Schema::TapeDrive>(SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
    registerOperation(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, creatorOf<Operations::ReadDebugLog>(),
                      false);
    registerOperation(SM::SEP::ATTR_VALUE_TYPE_SEP, creatorOf<Operations::ReadSEPInfo>(), false);
    registerOperation(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, creatorOf<Operations::ReadSSDCacheStats>(), false);
    registerOperation(SM::Array::ATTR_VALUE_TYPE_ARRAY, creatorOf<Operations::WriteRefreshLogicalDrives>(), false);
}
