#pragma once

#include "report/Property.h"

// The layout that the plain-text renderings share. The event-log reader finds its
// sections again by these columns, so they are exact to the byte.
namespace YLMSDL_PRIVATE {

extern const char* const TextLineBreak;    // "\r\n"
extern const char* const TextPathSeparator; // " : "
const unsigned TextIndentUnit = 3;
const unsigned TextValueColumn = 40;
const unsigned TextWrapWidth = 160;

// A title line between empty lines: start (the node's id when empty) preceded by the
// display names of the devices above the node.
void WriteTextTitle(Common::OutputStream& out, const PropertyPtr& node, const std::string& start);

// A "MetaProperty" line: label at the depth's indent, value wrapped from column 40.
void WriteTextProperty(Common::OutputStream& out, const PropertyPtr& node, int depth);

// A "MetaPropertyStructure": its label line, its value, then a table of its rows.
void WriteTextPropertyStructure(Common::OutputStream& out, const PropertyPtr& node, int depth);

typedef void (*TextNodeWriter)(Common::OutputStream& out, const PropertyPtr& node, int depth);

// The frame around the top-level devices: header lines, the device summary, the
// consolidated error report when asked for, and one "Report for" block per device.
void WriteTextReportFrame(Common::OutputStream& out, Property& root, TextNodeWriter writeNode,
                          bool withErrorSummary);

}  // namespace YLMSDL_PRIVATE
