#include "operations/diagnostics/DiagnosticRegistrations.h"

#include "core/Module.h"
#include "core/OperationCreator.h"
#include "core/OperationRegistrations.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/StorageMod.h"
#include "operations/diagnostics/ReadDebugLog.h"
#include "operations/discovery/ReadSEPInfo.h"
#include "operations/info/ReadSSDCacheStats.h"
#include "operations/info/WriteRefreshLogicalDrives.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/SEP.h"

namespace SM = Interface::StorageMod;

// The module's operations that exist so far; the others join this list as they are built.
void registerDiagnosticOperations()
{
    if (!OperationRegistrations::process().firstRun("registerDiagnosticOperations"))
        return;
    registerDeviceType(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                       &DeviceOperationRegistry<Schema::ArrayController>::sm_operations);
    registerOperation(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, creatorOf<Operations::ReadDebugLog>(),
                      false);
    registerDeviceType(SM::SEP::ATTR_VALUE_TYPE_SEP, &DeviceOperationRegistry<Schema::SEP>::sm_operations);
    registerOperation(SM::SEP::ATTR_VALUE_TYPE_SEP, creatorOf<Operations::ReadSEPInfo>(), false);
    registerDeviceType(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                       &DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations);
    registerOperation(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, creatorOf<Operations::ReadSSDCacheStats>(), false);
    registerDeviceType(SM::Array::ATTR_VALUE_TYPE_ARRAY, &DeviceOperationRegistry<Schema::Array>::sm_operations);
    registerOperation(SM::Array::ATTR_VALUE_TYPE_ARRAY, creatorOf<Operations::WriteRefreshLogicalDrives>(), false);
}
