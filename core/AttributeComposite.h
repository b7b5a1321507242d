#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Attribute.h"

#include <string>

namespace Core {

class AttributeComposite;

typedef Common::list<Common::shared_ptr<AttributeComposite> > AttributeCompositeList;

// Adds and removes the children of an attribute tree node.
class AttributeCompositeSubscriber {
public:
    virtual ~AttributeCompositeSubscriber() {}
    virtual void AddChild(const Common::shared_ptr<AttributeComposite>& child) = 0;
    virtual AttributeCompositeList::iterator RemoveChild(const Common::shared_ptr<AttributeComposite>& child) = 0;
};

// Marks an operation that publishes attribute trees.
class AttributeCompositePublisher {
public:
    virtual ~AttributeCompositePublisher() {}
};

// One node of a tree of named values (a diagnostic structure, its members, their bit
// fields): an attribute with an ordered list of children. Children are shared, so a copy
// of a node shares the whole subtree below it.
class AttributeComposite : public Attribute, public AttributeCompositeSubscriber {
public:
    AttributeComposite();
    AttributeComposite(const std::string& name, const AttributeValue& value);
    // Takes the name and the value over instead of copying them (a map value is not cloned).
    AttributeComposite(std::string name, AttributeValue&& value);
    explicit AttributeComposite(const Attribute& attribute);
    AttributeComposite(const AttributeComposite& other);
    AttributeComposite& operator=(const AttributeComposite& other);
    ~AttributeComposite() override;

    void AddChild(const Common::shared_ptr<AttributeComposite>& child) override;
    // Erases the first entry holding that very node; the position after it.
    AttributeCompositeList::iterator RemoveChild(const Common::shared_ptr<AttributeComposite>& child) override;

    AttributeCompositeList::iterator ChildrenBegin();
    AttributeCompositeList::iterator ChildrenEnd();

private:
    AttributeCompositeList m_children;
};

} // namespace Core
