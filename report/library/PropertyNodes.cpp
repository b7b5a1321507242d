#include "report/library/PropertyNodes.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "report/PropertyComposite.h"
#include "report/presenter/KRUPresenter.h"

namespace YLMSDL_PRIVATE {

PropertyPtr NewNode(const std::string& name)
{
    // Made beside its count: a report holds some hundred thousand nodes.
    return Common::make_shared<PropertyComposite>(name);
}

void AppendChild(const PropertyPtr& parent, const PropertyPtr& child)
{
    // What PropertyComposite::AddChild does, reached through the node's own kind: a node
    // that takes no children refuses it.
    if (parent && parent->AddChildImpl(child))
        child->m_pParent = parent.get();
}

PropertyPtr AppendCharArrayRow(const PropertyPtr& parent, const std::string& id, const std::string& value)
{
    return AppendCharArrayRow(parent, id, value, std::to_string(value.size()));
}

PropertyPtr AppendCharArrayRow(const PropertyPtr& parent, const std::string& id, const std::string& value,
                               const std::string& size)
{
    PropertyPtr row = NewNode(CKRUPresenter::GetDisplayName(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_MEMBER));
    const PropertyAttributes::Entry attributes[] = {{"id", id}, {"size", size}, {"type", "char []"}, {"value", value}};
    row->m_attributes.Assign(attributes, sizeof attributes / sizeof attributes[0]);
    AppendChild(parent, row);
    return row;
}

} // namespace YLMSDL_PRIVATE
