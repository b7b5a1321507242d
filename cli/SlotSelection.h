#pragma once

#include <string>

namespace QVORDIAGCLI_PRIVATE {

// Selects every controller of the class when no slot was given, else the listed one whose
// "SLOT" property is the slot given. False when a slot was given and no controller has it.
bool selectControllerBySlot(const std::string& deviceClass);

} // namespace QVORDIAGCLI_PRIVATE
