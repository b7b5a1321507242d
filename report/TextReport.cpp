/*
 * Writes the full plain-text report. WriteTextReport hands WriteTextNode to the shared frame, and
 * WriteTextNode dispatches on each node's name. It recurses through sections and devices, passes
 * properties and property structures to the TextLayout writers, and prints error lists as a fixed
 * three-column table of its own.
 */
#include "report/TextReport.h"

#include <string>
#include <string_view>

#include "common/DebugLog.h"
#include "report/TextLayout.h"

namespace YLMSDL_PRIVATE {

namespace {

void WriteSection(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // An empty start makes the title the section's own id, preceded by its ancestors' names; the
    // section's children print one indent level deeper.
    WriteTextTitle(out, node, "");
    for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
        WriteTextNode(out, *child, depth + 1);
}

// Every caller passes a width at least as large as the text, since widths are the maxima of the
// texts they pad.
std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// The device's messages as a table; never indented.
void WriteErrorTable(Common::OutputStream& out, const PropertyPtr& node)
{
    if (node->ChildrenBegin() == node->ChildrenEnd())
        return;
    WriteTextTitle(out, node, "Device Error Report");

    static const char* const keys[] = {"marketingName", "severity", "message"};
    static const char* const headings[] = {"Device", "Severity", "Error"};
    // Each width starts at its heading's length (6, 8 and 5) and grows to the longest value. The
    // message column is padded only in the header, because nothing follows it in the rows.
    size_t widths[3];
    for (int c = 0; c < 3; ++c)
        widths[c] = std::string(headings[c]).size();
    for (PropertyIterator message = node->ChildrenBegin(); message != node->ChildrenEnd(); ++message) {
        for (int c = 0; c < 3; ++c) {
            const size_t length = (*message)->GetAttribute(keys[c]).size();
            if (length > widths[c])
                widths[c] = length;
        }
    }
    for (int c = 0; c < 3; ++c)
        out << Padded(headings[c], widths[c] + 1);
    out << TextLineBreak;
    for (int c = 0; c < 3; ++c)
        out << std::string(widths[c], '-') << " ";
    out << TextLineBreak;
    for (PropertyIterator message = node->ChildrenBegin(); message != node->ChildrenEnd(); ++message) {
        out << Padded((*message)->GetAttribute("marketingName"), widths[0]) << " "
            << Padded((*message)->GetAttribute("severity"), widths[1]) << " "
            << (*message)->GetAttribute("message") << TextLineBreak;
    }
    out << TextLineBreak;
}

}  // namespace

void WriteTextReport(Common::OutputStream& out, Property& root)
{
    // Passing true adds the consolidated error report, built from each device's Errors node.
    WriteTextReportFrame(out, root, WriteTextNode, true);
}

void WriteTextNode(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // Compared as a view: the literals' lengths are known, most names differ in length.
    const std::string_view name = node->m_name;
    if (name == "MetaStructure") {
        WriteSection(out, node, depth);
    } else if (name == "Errors") {
        WriteErrorTable(out, node);
    } else if (name == "MetaProperty") {
        WriteTextProperty(out, node, depth);
    } else if (name == "MetaPropertyStructure") {
        WriteTextPropertyStructure(out, node, depth);
    } else if (name == "Device") {
        // A device adds no title and no level, so its children print at the device's own depth.
        for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
            WriteTextNode(out, *child, depth);
    } else {
        // A node with an unknown name prints nothing, and neither do its children; only the debug
        // log records it.
        DebugLogPrintf("Plain text generator property name undefined: %s", node->m_name.c_str());
    }
}

}  // namespace YLMSDL_PRIVATE
