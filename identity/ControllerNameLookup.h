#pragma once

#include <string>

#include "common/Map.h"

typedef Common::map<std::string, std::string> IdentificationTable;

// The controller code name of a board, or "" when no table knows it (the generic name instead
// while generic controller support is on). boardId and pciId are the "%u" texts of the 32-bit
// subsystem identifier and PCI identifier; the PCI-identified table is asked first, then the
// board-identifier table by exact text.
std::string getControllerName(const std::string& boardId, const std::string& pciId);

// Both tables are built once, on first use by any of these functions and from any thread, and
// never change afterwards. Read them with lookup() or by walking: find() writes the map's cache.
//
// Board identifier text to controller code name, in key order.
const IdentificationTable& boardIdControllerNameMap();
// Controller code name to firmware family, the generic name included.
const IdentificationTable& controllerFirmwareFamilyMap();
