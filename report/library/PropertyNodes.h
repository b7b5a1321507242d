#pragma once

#include <string>

#include "report/Property.h"

// Building blocks of the report property tree that the generator's conversions share.
namespace YLMSDL_PRIVATE {

PropertyPtr NewNode(const std::string& name);
// Appends the child and makes the parent its parent.
void AppendChild(const PropertyPtr& parent, const PropertyPtr& child);

// A character-array row: "MetaProperty" with "id", "size" (the value's length in decimal, or
// the given size text), "type" "char []" and "value"; appended to the parent.
PropertyPtr AppendCharArrayRow(const PropertyPtr& parent, const std::string& id, const std::string& value);
PropertyPtr AppendCharArrayRow(const PropertyPtr& parent, const std::string& id, const std::string& value,
                               const std::string& size);

} // namespace YLMSDL_PRIVATE
