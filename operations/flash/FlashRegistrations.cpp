/*
 * Registers the flash operations with the framework, one device type at a time. Each add call
 * first binds a schema kind's static operation table to a device-type name through registerKind.
 * It then registers the operation's creator under that type with the flag false. Both public entry
 * points begin with addFlashErrorStatusRow, which succeeds only on its first call in the process.
 * So whichever entry point runs first does the work, and any later call to either one returns at
 * once.
 */
#include "operations/flash/FlashRegistrations.h"

#include "core/OperationCreator.h"
#include "core/OperationRegistrations.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/StorageMod.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/ReadNVRAM.h"
#include "operations/flash/SenseDeferredUpdate.h"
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
#include "operations/flash/WriteSoftResetArrayController.h"
#include "operations/flash/WriteToggleActiveRomImage.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"

namespace {

namespace SM = Interface::StorageMod;

template <class Kind>
void registerKind(const char* type)
{
    // Binds the device-type name to the address of the kind's static operation table; add does
    // this before every operation, so the binding exists whichever operation of the type comes
    // first.
    registerDeviceType(type, &DeviceOperationRegistry<Kind>::sm_operations);
}

template <class Kind, class Operation>
void add(const char* type)
{
    registerKind<Kind>(type);
    // The false flag registers the operation without enabling it.
    registerOperation(type, creatorOf<Operation>(), false);
}

} // namespace

// In the order callers see them listed. The SEP firmware flash (under the array controller, the
// host-bus adapter and the SEP) and the deferred drive update join this table beside their
// neighbours when they are built.
void registerFlashOperations()
{
    // Every call after the first in the process returns here, whether the first call came through
    // this function or through registerControllerFirmwareFlashOperation.
    if (!Operations::addFlashErrorStatusRow())
        return;
    const char* const controller = SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    const char* const sep = SM::SEP::ATTR_VALUE_TYPE_SEP;
    const char* const drive = SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    add<Schema::ArrayController, Operations::WriteFlashArrayControllerFirmware>(controller);
    add<Schema::ArrayController, Operations::WriteFlashNVRAM>(controller);
    add<Schema::ArrayController, Operations::ReadNVRAM>(controller);
    add<Schema::ArrayController, Operations::WriteFlashCacheModule>(controller);
    add<Schema::ArrayController, Operations::WriteToggleActiveRomImage>(controller);
    add<Schema::ArrayController, Operations::WriteSoftResetArrayController>(controller);
    add<Schema::ArrayController, Operations::WriteBackgroundActivity>(controller);
    // The host-bus adapter kind is bound to its type name here, with no operation of its own.
    registerKind<Schema::HostBusAdapter>(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
    add<Schema::SEP, Operations::WriteFlashSESFirmware>(sep);
    add<Schema::SEP, Operations::WriteResetSEP>(sep);
    add<Schema::SEP, Operations::WriteBackgroundActivity>(sep);
    add<Schema::SEP, Operations::WriteFlashSESFirmware>(sep);
    add<Schema::PhysicalDrive, Operations::WriteFlashDriveDrazel>(drive);
    add<Schema::PhysicalDrive, Operations::WriteFlashPhysicalDrive>(drive);
    add<Schema::TapeDrive, Operations::WriteFlashTapeDrive>(SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
    add<Schema::PhysicalDrive, Operations::SenseDeferredUpdate>(drive);
    add<Schema::NonVeltraPhysicalDrive, Operations::WriteBackgroundActivity>(
        SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
    add<Schema::StorageEnclosure, Operations::WriteFlashBackplanePIC>(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    // The table replaces a row equal to the one added, so it holds the row once.
    Operations::addFlashErrorRow();
}

void registerControllerFirmwareFlashOperation()
{
    // This shares the one-time guard, so calling it first makes a later registerFlashOperations
    // return at once, and the other flash operations then stay unregistered.
    if (!Operations::addFlashErrorStatusRow())
        return;
    add<Schema::ArrayController, Operations::WriteFlashArrayControllerFirmware>(
        SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}
