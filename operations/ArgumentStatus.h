#pragma once

#include "core/OperationReturn.h"

namespace Operations {

// Marks a result as failed because of an argument: the status (ARGUMENT_MISSING when it is
// absent, ARGUMENT_INVALID when its value or type is wrong) replaces the result's, and the
// argument's name follows. An empty text is not stored.
void setArgumentStatus(const char* status, const char* argumentName, Core::OperationReturn& result);

} // namespace Operations
