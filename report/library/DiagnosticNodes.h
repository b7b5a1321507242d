#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"

// Readers of a diagnostic attribute tree node: its kind is the node's own name, its
// attributes the map its value holds (none when it holds anything else).
namespace YLMSDL_PRIVATE {

typedef Common::shared_ptr<Core::AttributeComposite> DiagnosticNode;

const Core::AttributeMap& NodeAttributes(const DiagnosticNode& node);
// The text of the named attribute; "" when absent.
std::string NodeAttributeText(const DiagnosticNode& node, const std::string& name);
// The text of the node's "ATTR_NAME_NAME" attribute.
std::string NodeName(const DiagnosticNode& node);
// NodeName(node) == name, without making the text.
bool NodeNameIs(const DiagnosticNode& node, const std::string& name);
bool IsAnnotation(const DiagnosticNode& node);
bool HasChildren(const DiagnosticNode& node);

} // namespace YLMSDL_PRIVATE
