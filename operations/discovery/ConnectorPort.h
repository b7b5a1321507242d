#pragma once

#include "core/Device.h"

#include <string>

namespace Operations {

// The port a controller reply names for a box or device: the long connector name (64 bytes,
// trimmed) when the controller supports long names and the name is not blank, else the two
// characters of the short port field. Each field ends at its first NUL byte.
std::string connectorPortText(const Core::Device& controller, const void* longName, const char (&shortPort)[2]);

// The same for a device behind the controller, where "??" stands for a port the controller does
// not know: then the unknown value.
std::string devicePortText(const Core::Device& controller, const void* longName, const char (&shortPort)[2],
                           const char* unknown);

} // namespace Operations
