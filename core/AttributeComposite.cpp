#include "core/AttributeComposite.h"

#include <utility>

namespace Core {

AttributeComposite::AttributeComposite() {}

AttributeComposite::AttributeComposite(const std::string& name, const AttributeValue& value) : Attribute(name, value) {}

AttributeComposite::AttributeComposite(std::string name, AttributeValue&& value)
{
    first = std::move(name);
    second = std::move(value);
}

AttributeComposite::AttributeComposite(const Attribute& attribute) : Attribute(attribute) {}

AttributeComposite::AttributeComposite(const AttributeComposite& other)
    : Attribute(other), AttributeCompositeSubscriber(other), m_children(other.m_children)
{
}

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other)
{
    if (this != &other) {
        Attribute::operator=(other);
        m_children = other.m_children;
    }
    return *this;
}

AttributeComposite::~AttributeComposite() {}

void AttributeComposite::AddChild(const Common::shared_ptr<AttributeComposite>& child) { m_children.push_back(child); }

AttributeCompositeList::iterator AttributeComposite::RemoveChild(const Common::shared_ptr<AttributeComposite>& child)
{
    for (AttributeCompositeList::iterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get())
            return m_children.erase(it);
    }
    return m_children.end();
}

AttributeCompositeList::iterator AttributeComposite::ChildrenBegin() { return m_children.begin(); }

AttributeCompositeList::iterator AttributeComposite::ChildrenEnd() { return m_children.end(); }

} // namespace Core
