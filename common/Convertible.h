#pragma once

#include <string>

namespace Common {

// Polymorphic root of the value-like types (pairs, maps, stacks, time values,
// attribute values, operation results): a virtual destructor and a text form.
class Convertible {
public:
    virtual ~Convertible() {}

    virtual std::string toString() const { return std::string(); }
};

} // namespace Common
