#include "operations/diagnostics/DiagnosticRegistrations.h"

#include "core/Module.h"
#include "core/OperationCreator.h"
#include "core/OperationRegistrations.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/StorageMod.h"
#include "operations/diagnostics/ReadDebugLog.h"
#include "operations/discovery/ReadSEPInfo.h"
#include "operations/info/WriteFailPhysicalDrive.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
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
    registerDeviceType(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                       &DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations);
    registerOperation(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                      creatorOf<Operations::WriteFailPhysicalDrive>(), false);
}
