#pragma once

#include <string>

#include "report/Property.h"

namespace YLMSDL_PRIVATE {

// Colour of the next property row; flips after each one and runs on across
// devices, sections and renderings.
extern bool altRowToggle;

// The words of the note on the configuration-metadata hex dump that the archive
// page replaces.
extern const char* const RISNoteSaveReportWords;

// Writes the node's HTML by its name: a device table, a section caption, a
// property row, a nested table, or a device error report.
void WriteHTMLSection(Common::OutputStream& out, const PropertyPtr& node, int depth);

// A link to the device and, indented below it, the links of its attached devices.
void WriteAttachedDeviceLinks(const PropertyPtr& node, Common::OutputStream& out);

// Puts the links to the node's ancestors, from the top of the report down, in
// front of trail (empty on the first call).
void BuildDeviceLinkTrail(const PropertyPtr& node, std::string& trail, const char* separator);

}  // namespace YLMSDL_PRIVATE
