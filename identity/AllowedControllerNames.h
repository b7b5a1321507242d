#pragma once

#include <string>
#include <vector>

// The controllers that discovery reports once the allowed-controller mask is applied: 55
// distinct code names of the identification tables, none of them generic, in the order in
// which the mask takes them.
const std::vector<std::string>& allowedControllerNames();
