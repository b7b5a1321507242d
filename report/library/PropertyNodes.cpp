#include "report/library/PropertyNodes.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "report/PropertyComposite.h"
#include "report/presenter/KRUPresenter.h"

namespace YLMSDL_PRIVATE {

PropertyPtr NewNode(const std::string& name)
{
    return PropertyPtr(new PropertyComposite(name));
}

void AppendChild(const PropertyPtr& parent, const PropertyPtr& child)
{
    if (PropertyComposite* composite = dynamic_cast<PropertyComposite*>(parent.get()))
        composite->AddChild(child);
}

PropertyPtr AppendCharArrayRow(const PropertyPtr& parent, const std::string& id, const std::string& value)
{
    return AppendCharArrayRow(parent, id, value, std::to_string(value.size()));
}

PropertyPtr AppendCharArrayRow(const PropertyPtr& parent, const std::string& id, const std::string& value,
                               const std::string& size)
{
    PropertyPtr row = NewNode(CKRUPresenter::GetDisplayName(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_MEMBER));
    row->m_attributes["id"] = id;
    row->m_attributes["size"] = size;
    row->m_attributes["type"] = "char []";
    row->m_attributes["value"] = value;
    AppendChild(parent, row);
    return row;
}

} // namespace YLMSDL_PRIVATE
