#pragma once

#include "core/Attribute.h"

#include <string>

namespace Core {

class AttributeSource;

// The write side of an attribute set, through which producers store attributes.
class AttributeSubscriber {
public:
    virtual ~AttributeSubscriber() {}

    // Stores a copy, replacing an attribute of the same name; returns its position.
    virtual AttributeMap::iterator SetAttribute(const Attribute& attribute) = 0;
    // The same for an attribute made for the call, which the set may take over.
    virtual AttributeMap::iterator SetAttribute(Attribute&& attribute)
    {
        return SetAttribute(static_cast<const Attribute&>(attribute));
    }
    virtual void RemoveAttribute(const std::string& name) = 0;

    // SetAttribute for every attribute of the source, in the source's order; attributes
    // the source lacks stay.
    void MergeAttributes(const AttributeSource& source);
};

} // namespace Core
