#include <string>

#include "report/Escaping.h"
#include "report/PropertyComposite.h"
#include "report/RenderingFunctions.h"

namespace YLMSDL_PRIVATE {

void PropertyComposite::WriteXML(Common::OutputStream& out, int format, bool wearGauge, int depth)
{
    const unsigned indent = 3 * static_cast<unsigned>(depth);
    const bool section = m_name == "MetaStructure";
    // A section shows its variation inside its id rather than as an attribute.
    const std::string variation = section ? GetAttribute("variation") : std::string();
    WriteRepeated(out, ' ', indent);
    out << "<" << m_name;
    Common::map<std::string, std::string>::iterator attribute;
    for (attribute = m_attributes.begin(); attribute != m_attributes.end(); ++attribute) {
        const std::string& key = (*attribute).first;
        if (section && key == "variation")
            continue;
        out << " " << key << "=\"";
        if (section && key == "id" && !variation.empty())
            WriteEscapedXMLAttribute(out, (*attribute).second + " (" + variation + ")");
        else
            WriteEscapedXMLAttribute(out, (*attribute).second);
        out << "\"";
    }
    if (m_children.empty()) {
        out << "/>\r\n";
        return;
    }
    out << ">\r\n";
    for (PropertyIterator child = ChildrenBegin(); child != ChildrenEnd(); ++child)
        (*child)->Write(out, format, wearGauge, depth + 1);
    WriteRepeated(out, ' ', indent);
    out << "</" << m_name << ">\r\n";
}

}  // namespace YLMSDL_PRIVATE
