#pragma once

#include "core/DeviceOperation.h"

#include <string>

// The pass-through operations take the caller's command object or request record as a pointer
// held in an argument. A pointer is taken only when the held value is of exactly the expected
// pointer type (a derived command's pointer type is refused: the caller converts it first) and
// is not null; it is never owned.
namespace Operations {

template <typename T>
T* argumentPointer(const Core::DeviceOperation& operation, const std::string& name)
{
    const Core::AttributeValue value = operation.getArgument(name);
    T* const* held = value.GetAs<T*>();
    return held ? *held : nullptr;
}

} // namespace Operations
