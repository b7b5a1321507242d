#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace YLMSDL_PRIVATE {

// The one-line label of a controller and the key that -slot selects it by: the slot, "0"
// for an embedded controller, the bay and slot joined by ":" in a blade. Both stay empty for
// a controller without a marketing name or a slot.
void BuildControllerLabel(Common::shared_ptr<Core::Device> controller, std::string& slotKey, std::string& label);

} // namespace YLMSDL_PRIVATE
