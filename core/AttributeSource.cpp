/*
 * Stores named attributes in a map and answers lookups by name, building a name index once a
 * linear walk gets long. Every write path keeps the index in step: Store adds only new entries to
 * it, RemoveAttribute unindexes before erasing, and assignment or clearing drops it before the map
 * changes, since it points at the map's nodes. Reads go through Locate, so even a const read may
 * build the index.
 */
#include "core/AttributeSource.h"

#include <utility>

namespace Core {

namespace {

// Texts held as texts are looked at where they are instead of being copied out.
bool readsEmpty(const AttributeValue& value)
{
    // Strings and text constants are checked where they are held; a null constant counts as empty,
    // and any other type falls back to its built text.
    if (const std::string* text = value.GetAs<std::string>())
        return text->empty();
    if (const char* const* constant = value.GetAs<const char*>())
        return *constant == nullptr || **constant == '\0';
    return value.GetText().empty();
}

} // namespace

void AttributeSubscriber::MergeAttributes(const AttributeSource& source)
{
    for (AttributeMap::const_iterator it = source.AttributesBegin(); it != source.AttributesEnd(); ++it)
        SetAttribute(*it);
}

AttributeSource::AttributeSource() {}

AttributeSource::AttributeSource(const AttributeSource& other)
    : AttributeSubscriber(other), m_attributes(other.m_attributes), m_index()
{
}

AttributeSource::~AttributeSource() {}

AttributeSource& AttributeSource::operator=(const AttributeSource& other) { return AssignAttributes(other); }

AttributeSource& AttributeSource::AssignAttributes(const AttributeSource& other)
{
    if (this != &other) {
        // Dropped before the map is replaced, because its slots point at nodes of the old map.
        m_index.Drop();
        m_attributes = other.m_attributes;
    }
    return *this;
}

template <typename A>
AttributeMap::iterator AttributeSource::Store(A&& attribute)
{
    if (!m_index.Built())
        return m_attributes.insert(std::forward<A>(attribute)).first;
    // With an index, an existing name is updated in place so the index never gets a second slot
    // for it; only a newly inserted entry is added to the index.
    const AttributeMap::iterator found = m_index.Find(attribute.first, m_attributes.end());
    if (found != m_attributes.end()) {
        found->second = std::forward<A>(attribute).second;
        return found;
    }
    const AttributeMap::iterator added = m_attributes.insert(std::forward<A>(attribute)).first;
    m_index.Add(added);
    return added;
}

AttributeMap::iterator AttributeSource::SetAttribute(const Attribute& attribute) { return Store(attribute); }

AttributeMap::iterator AttributeSource::SetAttribute(Attribute&& attribute) { return Store(std::move(attribute)); }

void AttributeSource::RemoveAttribute(const std::string& name)
{
    // Unindexed first, while the node still exists: Remove compares names through the node's
    // stored value.
    m_index.Remove(name);
    m_attributes.erase(name);
}

AttributeMap::iterator AttributeSource::Locate(const std::string& name) const
{
    if (m_index.Built())
        return m_index.Find(name, m_attributes.end());
    // Counts the entries passed before the match or the end: a name found after 12 others, or a
    // name absent from a set of 12 or more, builds the index.
    unsigned walked = 0;
    AttributeMap::iterator position = m_attributes.begin();
    while (position != m_attributes.end() && !(position->first == name)) {
        ++position;
        ++walked;
    }
    if (walked >= AttributeNameIndex::WORTH_INDEXING)
        m_index.Build(m_attributes);
    return position;
}

void AttributeSource::addAttribute(const Attribute& attribute, bool keepEmpty)
{
    if (!keepEmpty && readsEmpty(attribute.second))
        return;
    SetAttribute(attribute);
}

AttributeValue AttributeSource::GetAttribute(const std::string& name) const
{
    AttributeMap::const_iterator found = Locate(name);
    return found != m_attributes.end() ? found->second : AttributeValue();
}

std::string AttributeSource::GetAttributeString(const std::string& name) const
{
    AttributeMap::const_iterator found = Locate(name);
    return found != m_attributes.end() ? found->second.GetText() : std::string();
}

bool AttributeSource::HasAttribute(const std::string& name) const
{
    return Locate(name) != m_attributes.end();
}

bool AttributeSource::HasAttributeValue(const std::string& name, const std::string& wanted) const
{
    AttributeMap::const_iterator found = Locate(name);
    return found != m_attributes.end() && found->second.HasText(wanted);
}

bool AttributeSource::IsAttributeTrue(const std::string& name) const { return HasTail(name, "_TRUE"); }

bool AttributeSource::IsAttributeFalse(const std::string& name) const { return HasTail(name, "_FALSE"); }

bool AttributeSource::HasTail(const std::string& name, const std::string& tail) const
{
    if (!HasAttribute(name))
        return false;
    const std::string text = GetAttributeString(name);
    // With the name "ATTR_NAME_X" (11 characters), the tail starts at 12, so "ATTR_VALUE_X_TRUE"
    // yields "_TRUE"; the size check keeps compare from being asked to start past the end of a
    // shorter text.
    const std::string::size_type skipped = name.size() + 1;
    return text.size() >= skipped && text.compare(skipped, std::string::npos, tail) == 0;
}

AttributeMap::const_iterator AttributeSource::AttributesBegin() const { return m_attributes.begin(); }

AttributeMap::const_iterator AttributeSource::AttributesEnd() const { return m_attributes.end(); }

void AttributeSource::ClearAttributes()
{
    // Dropped before clearing so no slot is left pointing at an erased node.
    m_index.Drop();
    m_attributes.clear();
}

} // namespace Core
