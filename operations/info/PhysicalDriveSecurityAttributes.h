#pragma once

#include "core/Device.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <cstdint>

namespace Operations {

class Sanitize;

// Drive and carrier authentication.
void publishAuthentication(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify);
// The solid-state wear gauge as the controller reports it.
void publishWearGauge(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify);
// Encryption state and key flags of the drive.
void publishEncryption(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify);
// The sanitize methods and estimates the drive's sanitize record found.
void publishSanitizeCapabilities(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify, const Sanitize& sanitize);

} // namespace Operations
