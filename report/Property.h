#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "common/List.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "report/PropertyAttributes.h"

namespace YLMSDL_PRIVATE {

class Property;
typedef Common::shared_ptr<Property> PropertyPtr;
typedef Common::list<PropertyPtr> PropertyList;
typedef PropertyList::iterator PropertyIterator;

// A node of the report property tree: a name, text attributes and, through the
// composite, ordered children. Writers climb to the root through m_pParent.
class Property {
public:
    explicit Property(const std::string& name);
    virtual ~Property();

    virtual void Write(Common::OutputStream& out, int format, bool wearGauge, int depth) = 0;
    virtual void WriteJSON(Common::OutputStream& out, int style, int level) = 0;
    virtual void WriteJSONAttributes(Common::OutputStream& out, int level) = 0;
    virtual void WriteJSONMetaProperties(Common::OutputStream& out, int style, int level,
                                         const std::string& key) = 0;
    virtual void WriteJSONDevices(Common::OutputStream& out, int style, int level) = 0;
    virtual void WriteJSONKey(Common::OutputStream& out, const std::string& key) = 0;

    virtual PropertyIterator ChildrenBegin();
    virtual PropertyIterator ChildrenEnd();
    virtual void Reserved();
    virtual bool HasParent();
    virtual PropertyPtr GetParent();
    virtual PropertyPtr GetSharedThis();
    virtual bool AddChildImpl(PropertyPtr child);

    // The value stored under key, or "" when the node has no such attribute.
    std::string GetAttribute(const std::string& key);
    // The same without a copy; valid until the node's attributes next change.
    std::string_view AttributeText(std::string_view key) const { return m_attributes.Text(key); }

    std::string m_name;
    PropertyAttributes m_attributes;
    Property* m_pParent;

    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
};

// Renderings write every text through these, with its length, and chain. Inline: most pieces
// are short and go straight into the room of the stream that gathers them.
inline Common::OutputStream& operator<<(Common::OutputStream& out, const std::string& text)
{
    out.put(text.data(), text.size());
    return out;
}
inline Common::OutputStream& operator<<(Common::OutputStream& out, const char* literal)
{
    out.put(literal, std::strlen(literal));
    return out;
}
inline Common::OutputStream& operator<<(Common::OutputStream& out, std::string_view text)
{
    if (!text.empty())
        out.put(text.data(), text.size());
    return out;
}

}  // namespace YLMSDL_PRIVATE
