/*
 * Renders the device part of the HTML report, with WriteHTMLSection choosing a writer by the
 * node's name. The device and section writers call back into it through WriteChildren, so one call
 * on a top-level device walks its whole subtree. Device text is HTML-escaped where it is shown and
 * script-escaped where it becomes an onclick argument. Property rows share the altRowToggle flag,
 * so their shading depends on every row written before, in this rendering and in earlier ones.
 */
#include "report/HtmlDeviceSections.h"

#include "report/Escaping.h"
#include "report/HtmlMarkup.h"
#include "report/RenderingFunctions.h"

namespace YLMSDL_PRIVATE {

// Starts true, so the process's first property row gets the alternate colour; nothing here resets
// it.
bool altRowToggle = true;

const char* const RISNoteSaveReportWords = "by clicking on the \"Save Report\" button below";

namespace {

const char* const TrailSeparator = "&#160;&#8594;&#160;";

std::string Trail(const PropertyPtr& node)
{
    std::string trail;
    BuildDeviceLinkTrail(node, trail, TrailSeparator);
    return trail;
}

// The section's id followed by its variation in parentheses, when it has one.
std::string SectionTitle(const PropertyPtr& section)
{
    // Both attributes are joined before escaping, so id "Ports" with variation "B" gives "Ports
    // (B)" and an empty variation gives just "Ports".
    const std::string_view variation = section->AttributeText("variation");
    std::string title(section->AttributeText("id"));
    if (!variation.empty())
        title.append(" (").append(variation).append(")");
    return EscapeHTML(title);
}

// GetPropertyValueText escaped for HTML, written piece by piece: entities replace single
// characters, so the pieces escaped one by one give the escaped whole.
void WritePropertyValueText(Common::OutputStream& out, const PropertyPtr& node)
{
    const std::string_view value = node->AttributeText("value");
    const std::string_view metaValue = node->AttributeText("metaValue");
    // An empty value writes "empty" even when metaValue is set; otherwise metaValue leads and the
    // value follows in parentheses.
    if (value.empty())
        out << "empty";
    else if (metaValue.empty())
        out << EscapedHTML(value);
    else
        out << EscapedHTML(metaValue) << " (" << EscapedHTML(value) << ")";
}

void WriteRowStart(Common::OutputStream& out)
{
    out << (altRowToggle ? "<tr class=\"altRowColor\">" : "<tr>");
    altRowToggle = !altRowToggle;
}

void WriteChildren(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // Each child goes back through WriteHTMLSection with the same depth, so nested devices,
    // sections and properties land inside the caller's table.
    for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
        WriteHTMLSection(out, *child, depth);
}

void WriteDevice(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // Copied once because it serves twice: HTML-escaped as the table's id and script-escaped in
    // every section link's onclick.
    const std::string id = node->GetAttribute("id");
    out << "<table id=\"" << EscapedHTML(id)
        << "\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" class=\"dataTable\">\n";
    out << "<caption>" << Trail(node) << EscapedHTML(node->GetAttribute("marketingName")) << "</caption>";
    out << "<tr><td nowrap=\"1\" width=\"20%\" align=\"right\">Report Section(s):</td><td colspan=\"2\">";
    unsigned links = 0;
    unsigned attached = 0;
    // First pass: links to the MetaStructure sections, plus a count of the attached Device
    // children that the second pass needs for its rowspan.
    for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        if ((*child)->m_name == "Device") {
            ++attached;
        } else if ((*child)->m_name == "MetaStructure") {
            // The post-increment puts a line break before every link but the first.
            if (links++ != 0)
                out << "<br/>";
            out << "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToKRUReportDeviceSection('"
                << EscapeHTMLScriptString(id) << "','" << EscapeHTMLScriptString((*child)->GetAttribute("id"))
                << "');\">" << SectionTitle(*child) << "</a>";
        }
    }
    if (links == 0)
        out << "<a style=\"cursor:hand;cursor:pointer;\">None<br/></a>";
    out << "</td></tr>";
    bool first = true;
    for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        if ((*child)->m_name != "Device")
            continue;
        out << "<tr>";
        // Only the first attached row carries the label cell, spanning all of them; with three
        // attached devices it gets rowspan="3" and the other two rows hold just the link cell.
        if (first)
            out << "<td nowrap=\"1\" align=\"right\" valign=\"top\" rowspan=\"" << std::to_string(attached)
                << "\">Attached Device(s):</td>";
        first = false;
        out << "<td colspan=\"2\">";
        WriteAttachedDeviceLinks(*child, out);
        out << "</td></tr>";
    }
    // Children are written after the link rows, so the table holds its summary first and then
    // every section, property and nested device.
    WriteChildren(out, node, depth);
    out << "</table>";
}

void WriteErrors(Common::OutputStream& out, const PropertyPtr& node)
{
    bool first = true;
    for (PropertyIterator message = node->ChildrenBegin(); message != node->ChildrenEnd(); ++message) {
        if ((*message)->m_name != "Message")
            continue;
        // The caption and headings appear only once a Message child is found, so an Errors node
        // without messages writes nothing.
        if (first)
            out << "<tr class=\"captionRow\"><th colspan=\"3\">" << Trail(node)
                << "Device Error Report</th></tr><tr><th>Device</th><th align=\"left\">Status</th></tr>";
        first = false;
        out << MessageRow(*message, "");
    }
}

void WriteSection(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // The row id is the same section id that WriteDevice passes to its section links, HTML-escaped
    // here for the attribute.
    out << "<tr class=\"captionRow\" id=\"" << EscapedHTML(node->AttributeText("id")) << "\"><th colspan=\"3\">"
        << Trail(node) << SectionTitle(node) << "</th></tr>\r\n";
    WriteChildren(out, node, depth);
}

void WriteProperty(Common::OutputStream& out, const PropertyPtr& node)
{
    WriteRowStart(out);
    const std::string_view id = node->AttributeText("id");
    out << "<td width=\"20%\">" << EscapedHTML(id) << "</td><td width=\"80%\" colspan=\"2\">";
    // The hex dump of the configuration metadata is too large for the page.
    if (id == "RIS Hex Dump")
        out << "Not displayed.  Note: The configuration metadata has been captured but it is too large to "
               "display in this application. A complete report, including the metadata, is available "
            << RISNoteSaveReportWords << ".";
    else
        WritePropertyValueText(out, node);
    out << "</td></tr>";
}

void WritePropertyStructure(Common::OutputStream& out, const PropertyPtr& node)
{
    WriteRowStart(out);
    out << "<td>" << EscapedHTML(node->AttributeText("id")) << "</td><td colspan=\"2\">";
    // Any text but "empty" is written ahead of the nested table; a structure without a value shows
    // only the table.
    const std::string value = GetPropertyValueText(node);
    if (value != "empty")
        out << EscapedHTML(value);
    out << "<table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\"><tr class=\"captionRow\">";
    // The first row's cells name the columns.
    PropertyIterator firstRow = node->ChildrenBegin();
    if (firstRow != node->ChildrenEnd()) {
        for (PropertyIterator cell = (*firstRow)->ChildrenBegin(); cell != (*firstRow)->ChildrenEnd(); ++cell)
            out << "<th>" << EscapedHTML((*cell)->AttributeText("id")) << "</th>";
    }
    out << "</tr>";
    // Every row, the first included, is written as data, cell by cell, without checking that its
    // cell count matches the headings.
    for (PropertyIterator row = node->ChildrenBegin(); row != node->ChildrenEnd(); ++row) {
        out << "<tr>";
        for (PropertyIterator cell = (*row)->ChildrenBegin(); cell != (*row)->ChildrenEnd(); ++cell) {
            out << "<td>";
            WritePropertyValueText(out, *cell);
            out << "</td>";
        }
        out << "</tr>";
    }
    out << "</table></td></tr>";
}

}  // namespace

void WriteHTMLSection(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // Compared as a view: the literals' lengths are known, most names differ in length.
    const std::string_view name = node->m_name;
    // Nodes of any other name write nothing, and their children are not visited.
    if (name == "Device")
        WriteDevice(out, node, depth);
    else if (name == "Errors")
        WriteErrors(out, node);
    else if (name == "MetaStructure")
        WriteSection(out, node, depth);
    else if (name == "MetaProperty")
        WriteProperty(out, node);
    else if (name == "MetaPropertyStructure")
        WritePropertyStructure(out, node);
}

void WriteAttachedDeviceLinks(const PropertyPtr& node, Common::OutputStream& out)
{
    out << DeviceScrollLink(node->GetAttribute("id"), EscapeHTML(node->GetAttribute("marketingName")), false);
    bool open = false;
    for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        if ((*child)->m_name != "Device")
            continue;
        // The indented table opens only at the first Device child, so a device with none writes
        // just its link; each level of attachment nests one table deeper.
        if (!open)
            out << "<table style=\"margin-left:60px;border-collapse:collapse;\">";
        open = true;
        out << "<tr><td style=\"border:none;padding:0px;\">";
        WriteAttachedDeviceLinks(*child, out);
        out << "</td></tr>";
    }
    if (open)
        out << "</table>";
}

// With node C under B under A under the root, C's step sets trail to one separator, B's and A's
// steps each prepend a separator and their bracketed link, and the climb stops at A because its
// parent has no parent. The Top link then gives Top, sep, A, sep, B, sep. For the root itself the
// loop does nothing, leaving only the Top link. A non-empty trail on entry would link the starting
// node too.
void BuildDeviceLinkTrail(const PropertyPtr& node, std::string& trail, const char* separator)
{
    // Climbs by the parent links themselves, as BuildPropertyPath does.
    for (const Property* current = node.get(); current->m_pParent != nullptr; current = current->m_pParent) {
        // The starting node gets no link: its caller writes its name after the trail.
        if (trail.empty())
            trail = separator;
        else
            trail = separator +
                    DeviceScrollLink(std::string(current->AttributeText("id")),
                                     "[ " + EscapeHTML(std::string(current->AttributeText("marketingName"))) + " ]",
                                     true) +
                    trail;
    }
    trail = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Scroll to the top of the report\" "
            "onclick=\"ScrollToKRUReportTop();\">[ Top ]</a>" + trail;
}

}  // namespace YLMSDL_PRIVATE
