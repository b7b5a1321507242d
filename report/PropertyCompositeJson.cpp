/*
 * Renders the tree as nested object literals with three-space indents and CRLF breaks.
 * WriteWearGaugeJSON, called on the root, lists the leading MetaProperty children through
 * WriteJSONAttributes, then the Device children through WriteJSONDevices. Each device writes its
 * own attribute pairs, then recurses into nested devices, opening a DeviceList only at the first
 * one. It hands MetaStructure children with a known id to WriteJSONMetaProperties, which lists
 * their MetaProperty children. Keys and texts go through EscapeJSONString.
 */
#include <string>

#include "report/Escaping.h"
#include "report/PropertyComposite.h"

// The wear-gauge data file: the report tree as one script variable holding an
// object literal, read by the wear-gauge viewer page.
namespace YLMSDL_PRIVATE {

namespace {

const char* const LineBreak = "\r\n";

// Three spaces a level: level 2 gives six.
std::string Indent(int level) { return std::string(3 * level, ' '); }

// The sections the page reads, by their ids, with the keys they get in the data.
const char* JSONSectionKey(const std::string& id)
{
    static const char* const sections[][2] = {
        {"Plumex Wear Gauge", "PlumexWearGauge"},
        {"Physical Drive Status", "PhysicalDriveStatus"},
        {"Physical Drive Info", "PhysicalDriveInfo"},
        {"Identify Controller", "IdentifyController"},
    };
    for (size_t i = 0; i < sizeof sections / sizeof sections[0]; ++i) {
        if (id == sections[i][0])
            return sections[i][1];
    }
    // An id outside the table gives null, and WriteJSONDevices then writes nothing for that
    // section.
    return 0;
}

// The attributes as "key" : "value" lines at the level, without the braces.
void WriteJSONPairs(Common::OutputStream& out, const PropertyAttributes& attributes, int level)
{
    for (PropertyAttributes::const_iterator attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
        // Commas go before every pair but the first, so none trails; no attributes writes no lines
        // at all.
        if (attribute != attributes.begin())
            out << "," << LineBreak;
        out << Indent(level) << "\"" << EscapeJSONString(std::string((*attribute).first)) << "\" : \""
            << EscapeJSONString(std::string((*attribute).second)) << "\"";
    }
}

}  // namespace

void PropertyComposite::WriteWearGaugeJSON(Common::OutputStream& out, int style, int level)
{
    out << Indent(level) << "var PlumexWearGaugeReportJSON = { " << LineBreak;
    out << Indent(level + 1);
    WriteJSONKey(out, "PlumexWearGaugeReport");
    out << LineBreak << Indent(level + 1) << "{" << LineBreak;
    // With no children the report key holds an empty object.
    if (!m_children.empty()) {
        // The header entries lead; the devices follow them.
        PropertyIterator child = ChildrenBegin();
        out << Indent(level + 2);
        WriteJSONKey(out, "MetaPropertyList");
        out << LineBreak << Indent(level + 2) << "[" << LineBreak;
        // Both loops share child: the header loop stops at the first child not named MetaProperty,
        // and the device loop starts there and stops at the first non-Device. Children Meta, Meta,
        // Device, Other give two header entries and one device; Other is not written.
        for (bool first = true; child != ChildrenEnd() && (*child)->m_name == "MetaProperty"; ++child) {
            if (!first)
                out << ", " << LineBreak;
            first = false;
            (*child)->WriteJSONAttributes(out, level + 3);
        }
        out << LineBreak << Indent(level + 2) << "]," << LineBreak;
        out << Indent(level + 2);
        WriteJSONKey(out, "DeviceList");
        out << LineBreak << Indent(level + 2) << "[" << LineBreak;
        for (bool first = true; child != ChildrenEnd() && (*child)->m_name == "Device"; ++child) {
            if (!first)
                out << ", " << LineBreak;
            first = false;
            (*child)->WriteJSONDevices(out, style, level + 3);
        }
        out << LineBreak << Indent(level + 2) << "]" << LineBreak;
    }
    out << Indent(level + 1) << "}" << LineBreak << Indent(level) << "}";
}

void PropertyComposite::WriteJSONKey(Common::OutputStream& out, const std::string& key)
{
    out << "\"" << EscapeJSONString(key) << "\" : ";
}

void PropertyComposite::WriteJSONAttributes(Common::OutputStream& out, int level)
{
    out << Indent(level) << "{" << LineBreak;
    WriteJSONPairs(out, m_attributes, level + 1);
    out << LineBreak << Indent(level) << "}";
}

void PropertyComposite::WriteJSONDevices(Common::OutputStream& out, int style, int level)
{
    out << Indent(level) << "{" << LineBreak;
    WriteJSONPairs(out, m_attributes, level + 1);
    int sectionLevel = level + 1;
    // The nested list opens lazily at the first Device child, so a device without any gets no
    // DeviceList key; once open, later sections are indented one level deeper.
    bool deviceListOpen = false;
    for (PropertyIterator child = ChildrenBegin(); child != ChildrenEnd(); ++child) {
        if ((*child)->m_name == "Device") {
            if (!deviceListOpen) {
                sectionLevel = level + 2;
                deviceListOpen = true;
                // The comma ends the device's own pairs before the new key.
                out << "," << LineBreak << Indent(level + 1);
                WriteJSONKey(out, "DeviceList");
                out << LineBreak << Indent(level + 1) << "[" << LineBreak;
            } else {
                out << "," << LineBreak;
            }
            (*child)->WriteJSONDevices(out, style, level + 2);
        } else if ((*child)->m_name == "MetaStructure") {
            const char* key = JSONSectionKey((*child)->GetAttribute("id"));
            if (key)
                (*child)->WriteJSONMetaProperties(out, style, sectionLevel, key);
        }
    }
    if (deviceListOpen)
        out << LineBreak << Indent(level + 1) << "]";
    out << LineBreak << Indent(level) << "}";
}

void PropertyComposite::WriteJSONMetaProperties(Common::OutputStream& out, int, int level, const std::string& key)
{
    // The leading comma separates the section from what its device wrote before; the key and the
    // array share one line.
    out << ",";
    WriteJSONKey(out, key);
    out << "[";
    bool first = true;
    for (PropertyIterator child = ChildrenBegin(); child != ChildrenEnd(); ++child) {
        // Only MetaProperty children are entries; other children are passed over.
        if ((*child)->m_name != "MetaProperty")
            continue;
        if (!first)
            out << ", ";
        first = false;
        (*child)->WriteJSONAttributes(out, level + 1);
    }
    out << "]";
}

}  // namespace YLMSDL_PRIVATE
