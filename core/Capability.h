#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/AttributePublisher.h"
#include "core/AttributeSource.h"

#include <string>

namespace Core {

class Capability;

// Receives the children of a capability node.
class CapabilitySubscriber {
public:
    virtual ~CapabilitySubscriber() = default;
    virtual void AddCapability(const Common::shared_ptr<Capability>& capability) = 0;
    virtual void RemoveCapability(const Common::shared_ptr<Capability>& capability) = 0;
};

// Marks an operation that describes its arguments with a capability tree of its own.
class CapabilityPublisher {
public:
    virtual ~CapabilityPublisher() = default;
};

// A node of the tree that describes the arguments an operation accepts on a device:
// the root, an argument (a class) or one of its values (an instance). Copies share
// their children with the source.
class Capability : public AttributePublisher, public AttributeSource, public CapabilitySubscriber {
public:
    typedef Common::list<Common::shared_ptr<Capability> > ChildList;
    typedef ChildList::iterator iterator;

    Capability();
    Capability(const Capability& other);
    Capability& operator=(const Capability& other);
    ~Capability() override;

    std::string GetName() const;
    iterator ChildrenBegin();
    iterator ChildrenEnd();

    // A value added to a class is stored under the class's argument name as text, and
    // replaces an older instance of the same value.
    void AddCapability(const Common::shared_ptr<Capability>& capability) override;
    void RemoveCapability(const Common::shared_ptr<Capability>& capability) override;

    // A deep copy made of plain capabilities.
    Common::shared_ptr<Capability> CopyTree();

protected:
    explicit Capability(const std::string& name);

private:
    std::string m_name;
    ChildList m_children;
};

} // namespace Core

// One argument of an operation.
class CapabilityClass : public Core::Capability {
public:
    CapabilityClass(const Core::AttributeValue& attributeName,
                    const Core::AttributeValue& instanceType,
                    const Core::AttributeValue& cardinality,
                    const Core::AttributeValue& action,
                    const Core::AttributeValue& instanceRange);
};

// One value of an argument.
class CapabilityInstance : public Core::Capability {
public:
    CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault,
                       const bool& isCurrent);
};
