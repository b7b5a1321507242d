#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

namespace Schema {
class PhysicalDrive;
}

// How a drive is attached and whether the host sees it.
namespace Operations {

// The drive port-mode texts by the reply's connector mode (3 and above: unknown).
const char* drivePortMode(unsigned connectorMode);

// Masked flag and host exposure from the controller's mode.
void publishHostExposure(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                         const Core::Device* arrayController);
// Unique identifier, port mode, connectors and the ports they reach on a mixed-mode controller;
// else the exposure of a drive discovered in HBA mode.
void publishMixedMode(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                      const Common::shared_ptr<Core::Device>& arrayController);
// Port, box and bay.
void publishLocation(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify, const Core::Device* owningController);
// The paths of a drive on a multi-path controller, when there are two or more.
void publishPaths(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                  const Common::shared_ptr<Core::Device>& owningController);

} // namespace Operations
