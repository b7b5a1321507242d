#include "report/library/DiagnosticNodes.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"

namespace YLMSDL_PRIVATE {

const Core::AttributeMap& NodeAttributes(const DiagnosticNode& node)
{
    static const Core::AttributeMap none;
    const Core::AttributeMap* attributes = node ? node->second.GetAs<Core::AttributeMap>() : nullptr;
    return attributes ? *attributes : none;
}

std::string NodeAttributeText(const DiagnosticNode& node, const std::string& name)
{
    const Core::AttributeMap& attributes = NodeAttributes(node);
    Core::AttributeMap::const_iterator attribute = attributes.lookup(name);
    return attribute == attributes.end() ? std::string() : attribute->second.GetText();
}

std::string NodeName(const DiagnosticNode& node)
{
    return NodeAttributeText(node, Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_NAME);
}

bool IsAnnotation(const DiagnosticNode& node)
{
    using namespace Interface::DiagnosticMod::AttributeComposite;
    return node->first == ATTR_NAME_INDEX || node->first == ATTR_NAME_BIT_POSITION;
}

bool HasChildren(const DiagnosticNode& node)
{
    return node->ChildrenBegin() != node->ChildrenEnd();
}

} // namespace YLMSDL_PRIVATE
