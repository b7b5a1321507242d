#pragma once

// Makes the flash module's operations known to the framework under the device kinds they
// serve, none enabled: a caller enables one by device type and operation name. The first call
// for the process's registration tables also adds the flash-error status row; later calls do
// nothing.
void registerFlashOperations();
// The reduced entry point for the controller firmware flash alone; after the full registration
// it does nothing.
void registerControllerFirmwareFlashOperation();
