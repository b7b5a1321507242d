/*
 * Writes the wear-gauge text report through the same frame as the full report, but without the
 * error summary. Only the sections IsPrintedSection accepts, and the properties and structures
 * under them, are printed.
 */
#include "report/WearGaugeTextReport.h"

#include <string>

#include "common/DebugLog.h"
#include "report/TextLayout.h"

namespace YLMSDL_PRIVATE {

namespace {

bool IsPrintedSection(const PropertyPtr& node)
{
    // Only a section node qualifies, and it is matched by its exact id text, case included.
    if (node->m_name != "MetaStructure")
        return false;
    const std::string id = node->GetAttribute("id");
    return id == "Plumex Wear Gauge" || id == "Physical Drive Info";
}

}  // namespace

void WriteWearGaugeTextReport(Common::OutputStream& out, Property& root)
{
    WriteTextReportFrame(out, root, WriteWearGaugeTextNode, false);
}

void WriteWearGaugeTextNode(Common::OutputStream& out, const PropertyPtr& node, int level)
{
    const std::string& name = node->m_name;
    if (IsPrintedSection(node)) {
        WriteTextTitle(out, node, "");
        for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
            WriteWearGaugeTextNode(out, *child, level + 1);
    } else if (name == "MetaProperty") {
        WriteTextProperty(out, node, level);
    } else if (name == "MetaPropertyStructure") {
        WriteTextPropertyStructure(out, node, level);
    } else if (name == "Device") {
        for (PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
            WriteWearGaugeTextNode(out, *child, level);
    } else {
        // Any other section, an "Errors" node included, ends up here, so it and all its children
        // are skipped with only a debug note.
        DebugLogPrintf("Plain text generator property name undefined: %s", name.c_str());
    }
}

}  // namespace YLMSDL_PRIVATE
