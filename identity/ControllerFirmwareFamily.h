#pragma once

#include <string>

// The firmware family of a controller code name, or "" when no table knows the name. The
// PCI-identified table is asked first, then the family table; names compare exactly.
std::string getControllerFirmwareFamily(const std::string& controllerName);
