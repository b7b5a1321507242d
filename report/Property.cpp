/*
 * Base-node defaults: no children to walk, additions refused, attributes read by copy, and the
 * parent reached through the raw back pointer, then shared through the parent's own GetSharedThis.
 */
#include "report/Property.h"

namespace YLMSDL_PRIVATE {

Property::Property(const std::string& name) : m_name(name), m_pParent(0) {}

Property::~Property() {}

PropertyIterator Property::ChildrenBegin() { return PropertyIterator(); }

PropertyIterator Property::ChildrenEnd() { return PropertyIterator(); }

void Property::Reserved() {}

bool Property::HasParent() { return m_pParent != 0; }

PropertyPtr Property::GetParent()
{
    if (!HasParent())
        return PropertyPtr();
    return m_pParent->GetSharedThis();
}

// Refusing lets AddChild skip setting m_pParent.
bool Property::AddChildImpl(PropertyPtr) { return false; }

std::string Property::GetAttribute(const std::string& key)
{
    return std::string(m_attributes.Text(key));
}

}  // namespace YLMSDL_PRIVATE
