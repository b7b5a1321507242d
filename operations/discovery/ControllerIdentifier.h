#pragma once

#include "sysmod/requests/DeviceAddress.h"

#include <string>

namespace Operations {

// What identifies an array controller across runs: its trimmed serial number, location, PCI
// location and sysfs path, joined by ":".
std::string controllerIdentityText(const DeviceAddressFields& fields);

// The controller identifier: the CRC-32 (zlib, initial value 0) of a 256-byte zero-filled
// buffer holding at most the first 255 characters of the identity text, in decimal. The zero
// bytes after the text take part, so two identity texts equal in their first 255 characters
// give one identifier.
std::string controllerIdentifier(const std::string& identityText);

} // namespace Operations
