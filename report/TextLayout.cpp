/*
 * Lays out the plain-text report that both the full and the wear-gauge renderings share.
 * WriteTextReportFrame walks the root's children in three passes and hands each node to the
 * caller's TextNodeWriter. That writer in turn calls WriteTextTitle, WriteTextProperty and
 * WriteTextPropertyStructure. Labels are indented by depth, and values start at TextValueColumn
 * and wrap at TextWrapWidth through WriteWrappedText. A property structure's rows become a table:
 * its columns are gathered in one pass over all rows and printed in a second.
 */
#include "report/TextLayout.h"

#include <vector>

#include "report/RenderingFunctions.h"

namespace YLMSDL_PRIVATE {

const char* const TextLineBreak = "\r\n";
const char* const TextPathSeparator = " : ";

namespace {

// Writes the indent, the label and the blanks up to the value column; returns that column.
unsigned WriteLabel(Common::OutputStream& out, std::string_view label, int depth)
{
    // This is the column where the label ends. At depth 2 a 13-character label ends at 6 + 13 =
    // 19, so the gap is 21 and the value starts at 40. A 45-character label gets a single blank,
    // and its value starts at 46.
    const unsigned used = TextIndentUnit * static_cast<unsigned>(depth) + static_cast<unsigned>(label.size());
    const unsigned gap = used < TextValueColumn ? TextValueColumn - used : 1;
    WriteRepeated(out, ' ', TextIndentUnit * depth);
    out << label;
    WriteRepeated(out, ' ', gap);
    return used + gap;
}

struct TableColumn {
    std::string name;
    size_t width;
};

size_t FindColumn(const std::vector<TableColumn>& columns, const std::string& name)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name)
            return i;
    }
    return columns.size();
}

// Columns in order of first appearance, each as wide as its name or its widest cell.
std::vector<TableColumn> CollectColumns(const PropertyPtr& node)
{
    std::vector<TableColumn> columns;
    std::string room;
    for (PropertyIterator row = node->ChildrenBegin(); row != node->ChildrenEnd(); ++row) {
        for (PropertyIterator cell = (*row)->ChildrenBegin(); cell != (*row)->ChildrenEnd(); ++cell) {
            const std::string name = (*cell)->GetAttribute("id");
            // A name not seen yet returns columns.size(), which is exactly the index the pushed
            // column takes, so the width check below serves new and known columns alike.
            size_t index = FindColumn(columns, name);
            if (index == columns.size()) {
                TableColumn column = {name, name.size()};
                columns.push_back(column);
            }
            // The cell is measured through PropertyValueText, so the width matches the text the
            // rows print, including "empty" and a joined meta value; room is reused from cell to
            // cell.
            const size_t textLength = PropertyValueText(*cell, room).size();
            if (textLength > columns[index].width)
                columns[index].width = textLength;
        }
    }
    return columns;
}

// The table starts in the current column; its rule and rows start at column.
void WriteTable(Common::OutputStream& out, const PropertyPtr& node, unsigned column)
{
    const std::vector<TableColumn> columns = CollectColumns(node);
    for (size_t i = 0; i < columns.size(); ++i) {
        // The header starts wherever the caller left the cursor. A width starts at its name's
        // length and only grows, so the padding of width + 1 - name length never wraps and always
        // leaves at least one blank.
        out << columns[i].name;
        WriteRepeated(out, ' ', columns[i].width + 1 - columns[i].name.size());
    }
    out << TextLineBreak;
    WriteRepeated(out, ' ', column);
    for (size_t i = 0; i < columns.size(); ++i) {
        WriteRepeated(out, '-', columns[i].width);
        out << " ";
    }
    out << TextLineBreak;
    for (PropertyIterator row = node->ChildrenBegin(); row != node->ChildrenEnd(); ++row) {
        // A row holding two cells of one column shows the later one.
        std::vector<std::string> texts(columns.size());
        std::vector<bool> present(columns.size(), false);
        for (PropertyIterator cell = (*row)->ChildrenBegin(); cell != (*row)->ChildrenEnd(); ++cell) {
            // The cells are the same ones CollectColumns walked, so each id finds the column made
            // for it.
            const size_t index = FindColumn(columns, (*cell)->GetAttribute("id"));
            texts[index] = GetPropertyValueText(*cell);
            present[index] = true;
        }
        WriteRepeated(out, ' ', column);
        for (size_t i = 0; i < columns.size(); ++i) {
            // A column that the row lacks prints as blanks of its full width plus one, which keeps
            // later columns aligned.
            const size_t used = present[i] ? texts[i].size() : 0;
            out << texts[i];
            WriteRepeated(out, ' ', columns[i].width + 1 - used);
        }
        out << TextLineBreak;
    }
}

}  // namespace

void WriteTextTitle(Common::OutputStream& out, const PropertyPtr& node, const std::string& start)
{
    std::string path = start;
    // Because start is non-empty here, the node's own marketingName and its ancestors' names go in
    // front. A node whose only named ancestor is device X, with start "T", gives "X : T".
    BuildPropertyPath(node, path, TextPathSeparator);
    out << TextLineBreak << path << TextLineBreak << TextLineBreak;
}

void WriteTextProperty(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    // The returned column acts as the indent for WriteWrappedText, so continuation lines start
    // under the value rather than under the label.
    const unsigned column = WriteLabel(out, node->AttributeText("id"), depth);
    std::string room;
    WriteWrappedText(out, PropertyValueText(node, room), TextLineBreak, column, TextWrapWidth);
    out << TextLineBreak;
}

void WriteTextPropertyStructure(Common::OutputStream& out, const PropertyPtr& node, int depth)
{
    const unsigned column = WriteLabel(out, node->AttributeText("id"), depth);
    std::string room;
    const std::string_view value = PropertyValueText(node, room);
    // "empty" stands in for an absent value, so a structure without a value puts its table header
    // right after the label's blanks. With a value, the header goes on the next line, after column
    // blanks, under the value.
    if (!value.empty() && value != "empty") {
        WriteWrappedText(out, value, TextLineBreak, column, TextWrapWidth);
        out << TextLineBreak;
        WriteRepeated(out, ' ', column);
    }
    if (node->ChildrenBegin() != node->ChildrenEnd())
        WriteTable(out, node, column);
    out << TextLineBreak;
}

void WriteTextReportFrame(Common::OutputStream& out, Property& root, TextNodeWriter writeNode,
                          bool withErrorSummary)
{
    // In the first pass, children without a display name are written at depth 0, before the device
    // summary.
    for (PropertyIterator child = root.ChildrenBegin(); child != root.ChildrenEnd(); ++child) {
        if ((*child)->GetAttribute("marketingName").empty())
            writeNode(out, *child, 0);
    }
    // With no children, nothing follows those lines, not even the summary heading.
    if (root.ChildrenBegin() == root.ChildrenEnd())
        return;

    out << TextLineBreak << "Device Summary:" << TextLineBreak;
    std::string summary;
    unsigned devices = 0;
    for (PropertyIterator device = root.ChildrenBegin(); device != root.ChildrenEnd(); ++device) {
        const std::string deviceName = (*device)->GetAttribute("marketingName");
        if (deviceName.empty())
            continue;
        out << "   " << deviceName << TextLineBreak;
        ++devices;
        if (!withErrorSummary)
            continue;
        // The top-level device's own "Errors" node lists the messages of its whole subtree.
        for (PropertyIterator errors = (*device)->ChildrenBegin(); errors != (*device)->ChildrenEnd(); ++errors) {
            // Only children named "Errors" are read. Each message adds a Controller line, and adds
            // a Device line only when the message's marketingName differs from the device's.
            if ((*errors)->m_name != "Errors")
                continue;
            // The heading is added once, at the first Errors node of any device, even if that node
            // holds no messages.
            if (summary.empty())
                summary = std::string("Consolidated Error Report:") + TextLineBreak;
            for (PropertyIterator message = (*errors)->ChildrenBegin(); message != (*errors)->ChildrenEnd();
                 ++message) {
                const std::string messageDevice = (*message)->GetAttribute("marketingName");
                summary += "   Controller: " + deviceName + TextLineBreak;
                if (messageDevice != deviceName)
                    summary += "       Device: " + messageDevice + TextLineBreak;
                summary += "      Message: " + (*message)->GetAttribute("message") + TextLineBreak;
            }
        }
    }
    // When no child has a display name, the notice takes the summary's place. Otherwise the
    // summary appears only if some Errors node was met, which can happen only when
    // withErrorSummary is true.
    if (devices == 0)
        out << TextLineBreak << "No supported controllers were detected." << TextLineBreak;
    else if (!summary.empty())
        out << TextLineBreak << summary;
    out << TextLineBreak;

    for (PropertyIterator device = root.ChildrenBegin(); device != root.ChildrenEnd(); ++device) {
        const std::string deviceName = (*device)->GetAttribute("marketingName");
        if (deviceName.empty())
            continue;
        const std::string title = "Report for " + deviceName;
        // The underline is as long as the title, so "Report for X1" gets 13 dashes.
        out << title << TextLineBreak << std::string(title.size(), '-') << TextLineBreak;
        writeNode(out, *device, 0);
        out << TextLineBreak;
    }
}

}  // namespace YLMSDL_PRIVATE
