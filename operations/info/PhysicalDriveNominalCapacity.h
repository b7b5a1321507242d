#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

#include <string>

namespace Operations {

// The drive's block count as its marketing size would give it in 1024-based units: known counts
// from a table, others worked out from the total blocks and block size the drive carries, cut
// to one decimal and rounded up to the next ten. Empty without a total, for a block size of 0
// and for a count that is not a finite number.
std::string getNominalCapacity(Core::Device& drive);

// For the one controller model that has it, whether a drive in box 0 sits in the bay nearest to
// or farthest from the memory; NONE otherwise.
std::string getLocationHint(const Common::shared_ptr<Core::Device>& controller, Core::Device& drive);

// strtod of the text; 0 for text that is not a number.
double parseDouble(const std::string& text);

} // namespace Operations
