#pragma once

#include <string>
#include <string_view>

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// The value as the reports show it: "empty" for an empty "value", else the
// "metaValue" followed by the value in parentheses when there is a meta value,
// else the value.
std::string GetPropertyValueText(const PropertyPtr& node);
// The same text without a copy where the node holds it whole; a joined text is made in
// room. Valid until the node's attributes or room next change.
std::string_view PropertyValueText(const PropertyPtr& node, std::string& room);

// Extends path (empty on the first call) by the node's id and variation, then
// puts the display name of every ancestor in front, each followed by separator.
void BuildPropertyPath(const PropertyPtr& node, std::string& path, const char* separator);

// Writes text in lines of at most width columns, breaking at blanks; the caller
// has written the first indent columns of the current line and writes the final
// line break. Continuation lines start with indent blanks.
void WriteWrappedText(Common::OutputStream& out, std::string_view text, const std::string& lineBreak,
                      unsigned indent, unsigned width);

// Writes count copies of c.
void WriteRepeated(Common::OutputStream& out, char c, size_t count);

}  // namespace YLMSDL_PRIVATE
