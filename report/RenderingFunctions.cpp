#include "report/RenderingFunctions.h"

namespace YLMSDL_PRIVATE {

std::string GetPropertyValueText(const PropertyPtr& node)
{
    std::string room;
    const std::string_view text = PropertyValueText(node, room);
    if (text.data() == room.data())
        return room;
    return std::string(text);
}

std::string_view PropertyValueText(const PropertyPtr& node, std::string& room)
{
    const std::string_view value = node->AttributeText("value");
    if (value.empty())
        return "empty";
    const std::string_view metaValue = node->AttributeText("metaValue");
    if (metaValue.empty())
        return value;
    room.clear();
    room.reserve(metaValue.size() + value.size() + 3);
    room.append(metaValue).append(" (").append(value).append(")");
    return room;
}

void BuildPropertyPath(const PropertyPtr& node, std::string& path, const char* separator)
{
    // Climbs by the parent links themselves: asking a node for its parent's shared pointer
    // searches the grandparent's children, as many as a controller has drives.
    for (const Property* current = node.get(); current != nullptr; current = current->m_pParent) {
        if (path.empty()) {
            path = current->AttributeText("id");
            const std::string_view variation = current->AttributeText("variation");
            if (!variation.empty())
                path.append(" (").append(variation).append(")");
        } else {
            const std::string_view name = current->AttributeText("marketingName");
            if (!name.empty())
                path = std::string(name).append(separator).append(path);
        }
    }
}

void WriteWrappedText(Common::OutputStream& out, std::string_view text, const std::string& lineBreak,
                      unsigned indent, unsigned width)
{
    const size_t length = text.size();
    const unsigned available = width - indent;
    // An indent at or beyond the width leaves no room to break into: the text goes whole.
    if (indent + length <= width || indent >= width) {
        out << text;
        return;
    }
    size_t position = 0;
    size_t remaining = length;
    while (available < remaining) {
        const std::string_view chunk = text.substr(position, available);
        size_t cut = chunk.rfind(' ');
        size_t skip = 1;
        if (cut == std::string_view::npos || cut < 2) {
            // No blank to break at: break hard at the width rather than lose text.
            cut = chunk.size();
            skip = 0;
        }
        if (position != 0)
            WriteRepeated(out, ' ', indent);
        out << chunk.substr(0, cut) << lineBreak;
        position += cut + skip;
        remaining -= cut + skip;
        if (remaining == 0)
            return;
    }
    if (position != 0)
        WriteRepeated(out, ' ', indent);
    out << text.substr(position);
}

void WriteRepeated(Common::OutputStream& out, char c, size_t count)
{
    out.putRepeated(c, count);
}

}  // namespace YLMSDL_PRIVATE
