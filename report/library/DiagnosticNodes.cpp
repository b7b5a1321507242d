/*
 * Reads a diagnostic attribute tree node. NodeAttributes finds the attribute map the node's value
 * holds, and the name and text readers look up single attributes in that map, so a null node or
 * one holding any other value reads as having no attributes. IsAnnotation and HasChildren look at
 * the node itself instead and need a non-null node.
 */
#include "report/library/DiagnosticNodes.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"

#include <string_view>
#include <typeinfo>

namespace YLMSDL_PRIVATE {

const Core::AttributeMap& NodeAttributes(const DiagnosticNode& node)
{
    // One shared empty map, so the reference returned for a null node or a non-map value stays
    // valid after the call.
    static const Core::AttributeMap none;
    typedef Common::Any::Value<Core::AttributeMap> HeldMap;
    if (!node)
        return none;
    // Every node of a conversion is read through here, and nearly all hold a map of exactly
    // this type: its type is compared first, the cast through the hierarchy is the rest's.
    const Common::Any::ValueInterface* held = node->second.GetValue();
    if (held && typeid(*held) == typeid(HeldMap))
        return static_cast<const HeldMap*>(held)->get();
    const Core::AttributeMap* attributes = node->second.GetAs<Core::AttributeMap>();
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

bool NodeNameIs(const DiagnosticNode& node, const std::string& name)
{
    static const std::string nameKey(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_NAME);
    const Core::AttributeMap& attributes = NodeAttributes(node);
    Core::AttributeMap::const_iterator attribute = attributes.lookup(nameKey);
    // An absent name attribute matches only an empty name, just as NodeName would give "" for it.
    return attribute == attributes.end() ? name.empty() : attribute->second.HasText(name);
}

bool IsAnnotation(const DiagnosticNode& node)
{
    constexpr std::string_view index = Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_INDEX;
    constexpr std::string_view bitPosition = Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_BIT_POSITION;
    // The node's own name, not one of its attributes, is compared with the two attribute names.
    return node->first == index || node->first == bitPosition;
}

bool HasChildren(const DiagnosticNode& node)
{
    return node->ChildrenBegin() != node->ChildrenEnd();
}

} // namespace YLMSDL_PRIVATE
