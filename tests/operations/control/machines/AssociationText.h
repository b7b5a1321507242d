#pragma once

#include "core/Device.h"

#include <string>

// The associations of a tree as text, for goldens reviewed by hand: each device that holds any,
// in key order, then one line per association with its name and its members' keys in order.
namespace ControlTest {

std::string associationText(Core::Device& root);

} // namespace ControlTest
