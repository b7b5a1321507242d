#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Operations {

// Names a new enclosure by its inquiry product identification, or by the canonical product
// identifier it resolves to when the identification itself is not known; "Storage Enclosure"
// when neither is. Replaces an earlier name.
void publishEnclosureMarketingName(Common::shared_ptr<Core::Device> enclosure);

// Names a new SEP by its own, unresolved, inquiry product identification; "SEP" when the table
// does not know it.
void publishSEPMarketingName(Core::Device& sep);

} // namespace Operations
