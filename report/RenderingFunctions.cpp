#include "report/RenderingFunctions.h"

#include <algorithm>
#include <cstring>

namespace YLMSDL_PRIVATE {

std::string GetPropertyValueText(const PropertyPtr& node)
{
    static const std::string valueKey = "value";
    static const std::string metaValueKey = "metaValue";
    // Not const: the value leaves by a move.
    std::string value = node->GetAttribute(valueKey);
    if (value.empty())
        return "empty";
    std::string metaValue = node->GetAttribute(metaValueKey);
    if (metaValue.empty())
        return value;
    return metaValue.append(" (").append(value).append(")");
}

void BuildPropertyPath(const PropertyPtr& node, std::string& path, const char* separator)
{
    PropertyPtr current = node;
    for (;;) {
        if (path.empty()) {
            path = current->GetAttribute("id");
            const std::string variation = current->GetAttribute("variation");
            if (!variation.empty())
                path += " (" + variation + ")";
        } else {
            const std::string name = current->GetAttribute("marketingName");
            if (!name.empty())
                path = name + separator + path;
        }
        if (!current->HasParent())
            return;
        current = current->GetParent();
    }
}

void WriteWrappedText(Common::OutputStream& out, const std::string& text, const std::string& lineBreak,
                      unsigned indent, unsigned width)
{
    const size_t length = text.size();
    const unsigned available = width - indent;
    // An indent at or beyond the width leaves no room to break into: the text goes whole.
    if (indent + length <= width || indent >= width) {
        out << text;
        return;
    }
    const std::string continuation(indent, ' ');
    size_t position = 0;
    size_t remaining = length;
    while (available < remaining) {
        const std::string chunk = text.substr(position, available);
        size_t cut = chunk.rfind(' ');
        size_t skip = 1;
        if (cut == std::string::npos || cut < 2) {
            // No blank to break at: break hard at the width rather than lose text.
            cut = chunk.size();
            skip = 0;
        }
        if (position != 0)
            out << continuation;
        out << chunk.substr(0, cut) << lineBreak;
        position += cut + skip;
        remaining -= cut + skip;
        if (remaining == 0)
            return;
    }
    if (position != 0)
        out << continuation;
    out << text.substr(position);
}

void WriteRepeated(Common::OutputStream& out, char c, size_t count)
{
    char run[64];
    std::memset(run, c, sizeof run);
    while (count > 0) {
        const unsigned piece = static_cast<unsigned>(std::min(count, sizeof run));
        out.write(run, piece);
        count -= piece;
    }
}

}  // namespace YLMSDL_PRIVATE
