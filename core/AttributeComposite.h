#pragma once

#include "common/Convertible.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Attribute.h"

#include <ostream>
#include <string>
#include <string_view>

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

// The name of an attribute tree node. Trees are large and their nodes' names few (the kinds of a
// diagnostic tree), so each distinct text is kept once for the whole process and every node of
// that name points at it: a node costs no text of its own.
class NodeKind {
public:
    // The empty name.
    NodeKind();
    // A text that lives for the whole run (a literal, a vocabulary constant); a thread finds the
    // few it uses again by their address.
    explicit NodeKind(const char* text);
    explicit NodeKind(std::string_view text);
    explicit NodeKind(const std::string& text) : NodeKind(std::string_view(text)) {}

    // Renaming keeps the name a std::string member had: the node takes the new text's kind.
    NodeKind& operator=(std::string_view text) { return *this = NodeKind(text); }

    operator const std::string&() const { return *m_text; }
    const std::string& str() const { return *m_text; }
    const char* c_str() const { return m_text->c_str(); }
    std::string::size_type size() const { return m_text->size(); }
    bool empty() const { return m_text->empty(); }

    friend bool operator==(const NodeKind& a, const NodeKind& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const NodeKind& a, const NodeKind& b) { return a.m_text != b.m_text; }
    friend bool operator==(const NodeKind& a, std::string_view b) { return *a.m_text == b; }
    friend bool operator!=(const NodeKind& a, std::string_view b) { return *a.m_text != b; }
    friend bool operator==(std::string_view a, const NodeKind& b) { return a == *b.m_text; }
    friend bool operator!=(std::string_view a, const NodeKind& b) { return a != *b.m_text; }
    friend std::ostream& operator<<(std::ostream& out, const NodeKind& kind) { return out << *kind.m_text; }
    friend std::string operator+(const std::string& a, const NodeKind& b) { return a + *b.m_text; }
    friend std::string operator+(const NodeKind& a, const std::string& b) { return *a.m_text + b; }
    friend std::string operator+(const char* a, const NodeKind& b) { return a + *b.m_text; }
    friend std::string operator+(const NodeKind& a, const char* b) { return *a.m_text + b; }

private:
    const std::string* m_text;
};

// One node of a tree of named values (a diagnostic structure, its members, their bit
// fields): a name (`first`, its kind), a value (`second`) and an ordered list of children.
// Children are shared, so a copy of a node shares the whole subtree below it.
class AttributeComposite : public Common::Convertible, public AttributeCompositeSubscriber {
public:
    AttributeComposite();
    AttributeComposite(const std::string& name, const AttributeValue& value);
    AttributeComposite(const char* name, const AttributeValue& value);
    // Take the value over instead of copying it (a map value is not cloned).
    AttributeComposite(const std::string& name, AttributeValue&& value);
    AttributeComposite(const char* name, AttributeValue&& value);
    explicit AttributeComposite(const Attribute& attribute);
    AttributeComposite(const AttributeComposite& other);
    AttributeComposite& operator=(const AttributeComposite& other);
    ~AttributeComposite() override;

    void AddChild(const Common::shared_ptr<AttributeComposite>& child) override;
    // Erases the first entry holding that very node; the position after it.
    AttributeCompositeList::iterator RemoveChild(const Common::shared_ptr<AttributeComposite>& child) override;

    AttributeCompositeList::iterator ChildrenBegin();
    AttributeCompositeList::iterator ChildrenEnd();

    NodeKind first;
    AttributeValue second;

private:
    AttributeCompositeList m_children;
};

} // namespace Core
