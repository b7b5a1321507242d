#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

#include <string>

namespace Operations {

// The canonical enclosure product identifier of a device's ATTR_NAME_PRODUCT_ID: the
// identifier of a known alias; for a text beginning with "IE " or "EE ", the internal or
// external expander card's identifier when the nearest device naming a controller belongs to
// the firmware family whose cards answer so; otherwise the text itself, unchanged. Empty when
// the device has no product identification. Calls from several threads run one at a time.
std::string getEnclosureProductId(Common::shared_ptr<Core::Device> device);
std::string getEnclosureProductId(Core::Device& device);

} // namespace Operations
