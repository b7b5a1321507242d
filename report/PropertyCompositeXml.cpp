/*
 * Writes a node as an XML element indented three spaces per depth, with its attributes escaped in
 * key byte order. It self-closes when childless, otherwise wraps each child's own Write at depth
 * plus one.
 */
#include <string>

#include "report/Escaping.h"
#include "report/PropertyComposite.h"
#include "report/RenderingFunctions.h"

namespace YLMSDL_PRIVATE {

void PropertyComposite::WriteXML(Common::OutputStream& out, int format, bool wearGauge, int depth)
{
    const unsigned indent = 3 * static_cast<unsigned>(depth);
    const bool section = std::string_view(m_name) == "MetaStructure";
    // A section shows its variation inside its id rather than as an attribute.
    const std::string_view variation = section ? AttributeText("variation") : std::string_view();
    WriteRepeated(out, ' ', indent);
    out << "<" << m_name;
    for (const PropertyAttributes::Entry attribute : m_attributes) {
        const std::string_view key = attribute.first;
        // A section's variation attribute is always dropped here; a non-empty one shows in the id
        // instead, so id "Disk" with variation "2" writes id="Disk (2)".
        if (section && key == "variation")
            continue;
        out << " " << key << "=\"";
        if (section && key == "id" && !variation.empty())
            WriteEscapedXMLAttribute(out, std::string(attribute.second) + " (" + std::string(variation) + ")");
        else
            WriteEscapedXMLAttribute(out, attribute.second);
        out << "\"";
    }
    if (m_children.empty()) {
        out << "/>\r\n";
        return;
    }
    out << ">\r\n";
    // Children go through the virtual Write, so format and flag reach their own rendering.
    for (PropertyIterator child = ChildrenBegin(); child != ChildrenEnd(); ++child)
        (*child)->Write(out, format, wearGauge, depth + 1);
    WriteRepeated(out, ' ', indent);
    out << "</" << m_name << ">\r\n";
}

}  // namespace YLMSDL_PRIVATE
