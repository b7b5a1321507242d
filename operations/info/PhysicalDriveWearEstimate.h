#pragma once

#include "core/AttributeSource.h"

#include <string>

// The solid-state wear estimate the controller's wear gauge and the drives' own logs share.
namespace Operations {

// A utilization in percent as its attribute holds it ("%f", six decimals).
std::string utilizationText(double utilization);

// Days left until wear-out at the rate of use so far, with the 56-day and utilization warnings;
// a utilization above 100 counts as 100. Without hours or utilization above 0 there are no days
// to give, but the two warnings still go out (as neither).
void publishWearEstimate(Core::AttributeSource& drive, double utilization, double hours);

} // namespace Operations
