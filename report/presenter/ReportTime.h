#pragma once

#include <string>

namespace YLMSDL_PRIVATE {

// The current local date and time as the report header shows it:
// "Tuesday March 05, 2024 3:07:09PM" (12-hour clock, no blank before the suffix).
std::string formatDateTime();

} // namespace YLMSDL_PRIVATE
