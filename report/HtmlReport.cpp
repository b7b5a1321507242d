/*
 * Writes the summary table at the top of the HTML report, then each top-level device's section.
 * Root children with a marketing name count as controllers, and the others become plain id and
 * value rows. A single pass over the controllers writes their rows and gathers their messages into
 * one string, which goes after the last controller row. The summary table is closed before
 * WriteHTMLSection writes the device sections.
 */
#include "report/HtmlReport.h"

#include <string>

#include "report/Escaping.h"
#include "report/HtmlDeviceSections.h"
#include "report/HtmlMarkup.h"

namespace YLMSDL_PRIVATE {

namespace {

const char* const SpacerRow = "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>";

// The marketing name alone decides, so a child whose name is empty falls among the plain
// information rows.
bool IsTopLevelDevice(const PropertyPtr& child) { return !child->GetAttribute("marketingName").empty(); }

void WriteControllerRow(Common::OutputStream& out, const PropertyPtr& device, unsigned number)
{
    // Numbers count from 0 in root order, so each icon span has a distinct id, such as
    // controllerIcon0 and controllerIcon1.
    const std::string iconId = "controllerIcon" + std::to_string(number);
    const char* iconFile =
        device->GetAttribute("deviceType") == "ArrayController" ? "images/ctrl20.png" : "images/ndxdevice20.png";
    out << "<tr><td colspan=\"2\">&#160;<script language=\"javascript\">AddFilterToIcon(\"" << iconId << "\", \""
        << iconFile << "\", 20, 20);</script><span id=\"" << iconId << "\"></span>&#160;&#160;"
        << DeviceScrollLink(device->GetAttribute("id"), EscapeHTML(device->GetAttribute("marketingName")), false)
        << "</td></tr>";
}

// Appends the rows of the messages under the device's own "Errors" nodes, which
// hold the messages of its whole subtree.
void AppendErrorRows(const PropertyPtr& device, std::string& errors)
{
    const std::string deviceName = device->GetAttribute("marketingName");
    for (PropertyIterator node = device->ChildrenBegin(); node != device->ChildrenEnd(); ++node) {
        if ((*node)->m_name != "Errors")
            continue;
        for (PropertyIterator message = (*node)->ChildrenBegin(); message != (*node)->ChildrenEnd(); ++message) {
            // The caption goes in once, before the first message of any controller, because errors
            // is shared across calls.
            if (errors.empty())
                errors = "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error Report</th></tr>";
            std::string prefix;
            // Messages about the device itself get no prefix; those about a device below it start
            // with a link to this top-level device and a colon.
            if ((*message)->GetAttribute("marketingName") != deviceName)
                prefix = DeviceScrollLink(device->GetAttribute("id"), EscapeHTML(deviceName), true) + " : ";
            errors += MessageRow(*message, prefix);
        }
    }
}

}  // namespace

void WriteHTMLReport(Common::OutputStream& out, Property& root)
{
    // A root without children writes nothing at all, not even an empty table.
    if (root.ChildrenBegin() == root.ChildrenEnd())
        return;
    out << "<table id=\"KRUReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
           "class=\"dataTable\"><caption>Diagnostic Report Information</caption>";
    unsigned devices = 0;
    for (PropertyIterator child = root.ChildrenBegin(); child != root.ChildrenEnd(); ++child) {
        if (IsTopLevelDevice(*child))
            ++devices;
        else
            out << "<tr><td width=\"20%\">" << EscapedHTML((*child)->GetAttribute("id"))
                << "</td><td width=\"80%\">" << EscapedHTML((*child)->GetAttribute("value")) << "</td></tr>";
    }
    out << SpacerRow << "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>";
    if (devices == 0) {
        out << "<tr><td colspan=\"2\">No supported controllers were detected</td></tr>";
    } else {
        // The consolidated error block follows the last controller row.
        std::string errors;
        unsigned number = 0;
        for (PropertyIterator child = root.ChildrenBegin(); child != root.ChildrenEnd(); ++child) {
            if (!IsTopLevelDevice(*child))
                continue;
            WriteControllerRow(out, *child, number++);
            AppendErrorRows(*child, errors);
        }
        out << SpacerRow;
        if (!errors.empty())
            out << errors << SpacerRow;
    }
    out << "</table>";
    for (PropertyIterator child = root.ChildrenBegin(); child != root.ChildrenEnd(); ++child) {
        if (IsTopLevelDevice(*child))
            WriteHTMLSection(out, *child, 0);
    }
}

}  // namespace YLMSDL_PRIVATE
