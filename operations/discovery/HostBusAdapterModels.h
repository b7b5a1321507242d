#pragma once

#include "common/Map.h"
#include "core/Device.h"

#include <string>

namespace Operations {

// The host-bus adapter models the program knows, keyed by the decimal text of the adapter's
// 32-bit PCI subsystem identifier (subsystem vendor in the high half). Both tables have the
// same keys; each is built once, on first use.
typedef Common::map<std::string, std::string> HbaModelTable;

// Model display names.
const HbaModelTable& hbaMarketingNames();
// Model code names (HostBusAdapter::ATTR_VALUE_HBA_NAME_*).
const HbaModelTable& hbaCodeNames();

// The shown name of an adapter model when nothing better is known.
extern const char* const DEFAULT_HBA_MARKETING_NAME;

// The display name of the adapter's model by its published subsystem identifier, else the
// default name.
std::string getHBAMarketingName(const Core::Device& adapter);

// Publishes the model's code name when the table knows the adapter's subsystem identifier.
void publishHBAName(Core::Device& adapter);

} // namespace Operations
