#pragma once

#include "core/Attribute.h"
#include "core/AttributeNameIndex.h"
#include "core/AttributeSubscriber.h"

#include <string>

namespace Core {

// A set of named attributes. Reads never fail: an absent name reads as false, as the
// empty text or as a value holding the empty text. Not safe for concurrent use: even a
// read updates the set's remembered last lookup.
class AttributeSource : public AttributeSubscriber {
public:
    AttributeSource();
    AttributeSource(const AttributeSource& other);
    ~AttributeSource() override;

    // Replaces the whole set: nothing of the target survives.
    AttributeSource& operator=(const AttributeSource& other);
    AttributeSource& AssignAttributes(const AttributeSource& other);

    AttributeMap::iterator SetAttribute(const Attribute& attribute) override;
    AttributeMap::iterator SetAttribute(Attribute&& attribute) override;
    void RemoveAttribute(const std::string& name) override;
    // Stores the attribute unless keepEmpty is false and the value's text is empty.
    void addAttribute(const Attribute& attribute, bool keepEmpty);

    AttributeValue GetAttribute(const std::string& name) const;
    std::string GetAttributeString(const std::string& name) const;
    bool HasAttribute(const std::string& name) const;
    bool HasAttributeValue(const std::string& name, const std::string& wanted) const;
    // A two-valued attribute ATTR_NAME_<X> holds ATTR_VALUE_<X>_TRUE or _FALSE: "ATTR_VALUE_"
    // is one character longer than "ATTR_NAME_", so the tail after the name's length plus
    // one tells the two apart. A value too short to have that tail is neither.
    bool IsAttributeTrue(const std::string& name) const;
    bool IsAttributeFalse(const std::string& name) const;

    AttributeMap::const_iterator AttributesBegin() const;
    AttributeMap::const_iterator AttributesEnd() const;
    void ClearAttributes();

private:
    bool HasTail(const std::string& name, const std::string& tail) const;
    // The named attribute's position, end when absent. A long walk indexes the names for the
    // lookups after it.
    AttributeMap::iterator Locate(const std::string& name) const;
    // SetAttribute, copying the attribute or taking it over.
    template <typename A>
    AttributeMap::iterator Store(A&& attribute);

    // Lookups remember the last name asked for, so even reads change the map.
    mutable AttributeMap m_attributes;
    // Made by a lookup, so a read may make it; a copy starts without one.
    mutable AttributeNameIndex m_index;
};

} // namespace Core
