#pragma once

#include <cstdint>
#include <string>

namespace Operations {

// How far a rebuild, expansion or initialisation of `total` blocks has come with `left` blocks
// still to go, in percent from 0 to 100; false when the total is 0 and nothing can be said.
// More left than the total reads as no progress.
bool progressPercent(std::uint64_t total, std::uint64_t left, double& percent);

// The share of a logical drive's fault tolerance already restored, in percent: `rebuilding`
// of its `tolerance` drives are being rebuilt and have come `percent` of the way. False when it
// tolerates no failure or more drives are being rebuilt than it tolerates; at most 100.
bool faultTolerancePercent(std::uint16_t tolerance, std::uint32_t rebuilding, double percent, double& restored);

// "%f": six decimals.
std::string percentText(double value);

} // namespace Operations
