#include "core/AttributeSource.h"

namespace Core {

void AttributeSubscriber::MergeAttributes(const AttributeSource& source)
{
    for (AttributeMap::const_iterator it = source.AttributesBegin(); it != source.AttributesEnd(); ++it)
        SetAttribute(*it);
}

AttributeSource::AttributeSource() {}

AttributeSource::AttributeSource(const AttributeSource& other) : AttributeSubscriber(other), m_attributes(other.m_attributes)
{
}

AttributeSource::~AttributeSource() {}

AttributeSource& AttributeSource::operator=(const AttributeSource& other) { return AssignAttributes(other); }

AttributeSource& AttributeSource::AssignAttributes(const AttributeSource& other)
{
    if (this != &other)
        m_attributes = other.m_attributes;
    return *this;
}

AttributeMap::iterator AttributeSource::SetAttribute(const Attribute& attribute)
{
    return m_attributes.insert(attribute).first;
}

void AttributeSource::RemoveAttribute(const std::string& name) { m_attributes.erase(name); }

void AttributeSource::addAttribute(const Attribute& attribute, bool keepEmpty)
{
    if (!keepEmpty && attribute.second.GetText().empty())
        return;
    SetAttribute(attribute);
}

AttributeValue AttributeSource::GetAttribute(const std::string& name) const
{
    AttributeMap::const_iterator found = m_attributes.find(name);
    return found != m_attributes.end() ? found->second : AttributeValue();
}

std::string AttributeSource::GetAttributeString(const std::string& name) const
{
    AttributeMap::const_iterator found = m_attributes.find(name);
    return found != m_attributes.end() ? found->second.GetText() : std::string();
}

bool AttributeSource::HasAttribute(const std::string& name) const
{
    return m_attributes.find(name) != m_attributes.end();
}

bool AttributeSource::HasAttributeValue(const std::string& name, const std::string& wanted) const
{
    AttributeMap::const_iterator found = m_attributes.find(name);
    return found != m_attributes.end() && found->second.HasText(wanted);
}

bool AttributeSource::IsAttributeTrue(const std::string& name) const { return HasTail(name, "_TRUE"); }

bool AttributeSource::IsAttributeFalse(const std::string& name) const { return HasTail(name, "_FALSE"); }

bool AttributeSource::HasTail(const std::string& name, const std::string& tail) const
{
    if (!HasAttribute(name))
        return false;
    const std::string text = GetAttributeString(name);
    const std::string::size_type skipped = name.size() + 1;
    return text.size() >= skipped && text.compare(skipped, std::string::npos, tail) == 0;
}

AttributeMap::const_iterator AttributeSource::AttributesBegin() const { return m_attributes.begin(); }

AttributeMap::const_iterator AttributeSource::AttributesEnd() const { return m_attributes.end(); }

void AttributeSource::ClearAttributes() { m_attributes.clear(); }

} // namespace Core
