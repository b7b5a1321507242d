#pragma once

#include "core/Device.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"

// The controller features and settings that the physical-drive read tests. The controller
// information publishes them; the ones its vocabulary does not name yet are written out here.
namespace Operations {
namespace DriveGates {

namespace Controller = Interface::StorageMod::ArrayController;

const char* const GREATER_THAN_2TIB = Controller::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED;
const char* const ENCRYPTION = Controller::ATTR_NAME_ENCRYPTION_ENABLED;
const char* const HBA_MIXED_MODE = Controller::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED;
const char* const MULTI_PATH = Controller::ATTR_NAME_MULTI_PATH_SUPPORTED;
const char* const LONG_CONNECTOR_NAMES = Controller::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED;
const char* const AUTHENTICATION = "ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT";
const char* const GASGAUGE = "ATTR_NAME_GASGAUGE_SUPPORTED";
const char* const SKORVA = "ATTR_NAME_CONTROLLER_SKORVA_SUPPORTED";
const char* const RAPID_PARITY = "ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED";
const char* const BOOT_VOLUME_PRIMARY = "ATTR_NAME_BOOT_VOLUME_PRIMARY";
const char* const BOOT_VOLUME_SECONDARY = "ATTR_NAME_BOOT_VOLUME_SECONDARY";

// The controller's feature holds its TRUE value; no controller, or no attribute, is not TRUE.
bool featureOn(const Core::Device* controller, const char* name);

} // namespace DriveGates
} // namespace Operations
