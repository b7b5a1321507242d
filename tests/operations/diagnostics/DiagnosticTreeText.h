#pragma once

#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "core/OperationReturn.h"

#include <string>

// A diagnostic attribute tree as text, one line per node, children indented by two blanks
// below their parent: the node's kind, then its map's keys in their order, each with its value
// and the value's kind, so that the kinds the tree promises show:
//   "text"  a string; c"text" a constant text held by pointer; u8:, u16:, u32:, u64: numbers;
//   (first, value) a meta value; {key=value, ...} a nested map.
// Bytes outside printable ASCII, the backslash and the quote are written as \xNN.
namespace DiagnosticTest {

std::string treeText(const Common::shared_ptr<Core::AttributeComposite>& node);
std::string valueText(const Core::AttributeValue& value);

// The diagnostic root that an operation result carries; empty when it carries none.
Common::shared_ptr<Core::AttributeComposite> diagnosticRoot(const Core::OperationReturn& result);

} // namespace DiagnosticTest
