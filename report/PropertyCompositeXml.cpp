#include <string>

#include "report/Escaping.h"
#include "report/PropertyComposite.h"

namespace YLMSDL_PRIVATE {

void PropertyComposite::WriteXML(Common::OutputStream& out, int format, bool wearGauge, int depth)
{
    const std::string indent(3 * depth, ' ');
    const bool section = m_name == "MetaStructure";
    // A section shows its variation inside its id rather than as an attribute.
    const std::string variation = section ? GetAttribute("variation") : std::string();
    out << indent << "<" << m_name;
    Common::map<std::string, std::string>::iterator attribute;
    for (attribute = m_attributes.begin(); attribute != m_attributes.end(); ++attribute) {
        const std::string& key = (*attribute).first;
        std::string value = (*attribute).second;
        if (section && key == "variation")
            continue;
        if (section && key == "id" && !variation.empty())
            value += " (" + variation + ")";
        out << " " << key << "=\"" << EscapeXMLAttribute(value) << "\"";
    }
    if (m_children.empty()) {
        out << "/>\r\n";
        return;
    }
    out << ">\r\n";
    for (PropertyIterator child = ChildrenBegin(); child != ChildrenEnd(); ++child)
        (*child)->Write(out, format, wearGauge, depth + 1);
    out << indent << "</" << m_name << ">\r\n";
}

}  // namespace YLMSDL_PRIVATE
