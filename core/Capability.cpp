/*
 * Builds the nodes of a capability tree: a root, argument classes and value instances, each a set
 * of attributes with a list of shared child pointers. Adding an instance under a class rewrites it
 * under the class's argument name and replaces any sibling with the same value. Copies share
 * children, so CopyTree recurses to give each node of the copy its own list.
 */
#include "core/Capability.h"

#include "core/vocabulary/Framework.h"

namespace Cap = Interface::ZOLTMod::Capability;

namespace {

Common::pair<std::string, Core::AttributeValue> attribute(const std::string& name,
                                                          const Core::AttributeValue& value)
{
    return Common::pair<std::string, Core::AttributeValue>(name, value);
}

} // namespace

namespace Core {

Capability::Capability() : m_name(Cap::ATTR_NAME_CAPABILITY)
{
}

Capability::Capability(const std::string& name) : m_name(name)
{
}

Capability::Capability(const Capability& other)
    : AttributePublisher(other), AttributeSource(other), CapabilitySubscriber(other),
      m_name(other.m_name), m_children(other.m_children)
{
}

Capability& Capability::operator=(const Capability& other)
{
    if (this != &other) {
        // Assigning the attributes also drops the target's name index, which pointed at its old
        // nodes.
        AttributeSource::operator=(other);
        m_name = other.m_name;
        m_children = other.m_children;
    }
    return *this;
}

Capability::~Capability() = default;

std::string Capability::GetName() const
{
    return m_name;
}

Capability::iterator Capability::ChildrenBegin()
{
    return m_children.begin();
}

Capability::iterator Capability::ChildrenEnd()
{
    return m_children.end();
}

void Capability::AddCapability(const Common::shared_ptr<Capability>& capability)
{
    if (capability && m_name == Cap::ATTR_NAME_CAPABILITY_CLASS
        && capability->GetName() == Cap::ATTR_NAME_CAPABILITY_INSTANCE) {
        // For a class whose argument name is "Mode" and an instance of "Fast", the instance ends
        // up holding Mode = "Fast" and no instance attribute, and any child already holding Mode =
        // "Fast" is erased. The instance object itself changes, so every holder of that pointer
        // sees it.
        const std::string argumentName = GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME);
        const std::string value = capability->GetAttributeString(Cap::ATTR_NAME_CAPABILITY_INSTANCE);
        capability->SetAttribute(attribute(argumentName, Core::AttributeValue(value)));
        capability->RemoveAttribute(Cap::ATTR_NAME_CAPABILITY_INSTANCE);
        // Siblings are matched by text through HasAttributeValue; erase returns the next position,
        // so the loop skips nothing.
        for (iterator it = m_children.begin(); it != m_children.end();) {
            if ((*it)->HasAttributeValue(argumentName, value))
                it = m_children.erase(it);
            else
                ++it;
        }
    }
    // A child that is not an instance, or one added to a node that is not a class, is appended
    // unchanged.
    m_children.push_back(capability);
}

void Capability::RemoveCapability(const Common::shared_ptr<Capability>& capability)
{
    for (iterator it = m_children.begin(); it != m_children.end(); ++it) {
        // Matches by pointer identity and removes only the first such child; a pointer not among
        // the children changes nothing.
        if (it->get() == capability.get()) {
            m_children.erase(it);
            return;
        }
    }
}

Common::shared_ptr<Capability> Capability::CopyTree()
{
    // The copy constructor makes a plain Capability even from a class or instance, and its child
    // list shares pointers with this node, hence the clear before the recursive copies.
    Common::shared_ptr<Capability> copy(new Capability(*this));
    copy->m_children.clear();
    for (iterator it = m_children.begin(); it != m_children.end(); ++it)
        copy->m_children.push_back((*it)->CopyTree());
    return copy;
}

} // namespace Core

CapabilityClass::CapabilityClass(const Core::AttributeValue& attributeName,
                                 const Core::AttributeValue& instanceType,
                                 const Core::AttributeValue& cardinality,
                                 const Core::AttributeValue& action,
                                 const Core::AttributeValue& instanceRange)
    : Core::Capability(Cap::ATTR_NAME_CAPABILITY_CLASS)
{
    SetAttribute(attribute(Cap::ATTR_NAME_ATTRIBUTE_NAME, attributeName));
    SetAttribute(attribute(Cap::ATTR_NAME_INSTANCE_TYPE, instanceType));
    SetAttribute(attribute(Cap::ATTR_NAME_CARDINALITY, cardinality));
    SetAttribute(attribute(Cap::ATTR_NAME_ACTION, action));
    SetAttribute(attribute(Cap::ATTR_NAME_INSTANCE_RANGE, instanceRange));
}

CapabilityInstance::CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault,
                                       const bool& isCurrent)
    : Core::Capability(Cap::ATTR_NAME_CAPABILITY_INSTANCE)
{
    // The value sits under the instance's own name until AddCapability moves it under a class's
    // argument name.
    SetAttribute(attribute(Cap::ATTR_NAME_CAPABILITY_INSTANCE, value));
    if (isCurrent)
        SetAttribute(attribute(Cap::ATTR_NAME_CURRENT_VALUE,
                               Core::AttributeValue(Cap::ATTR_VALUE_CURRENT_VALUE_TRUE)));
    if (isDefault)
        SetAttribute(attribute(Cap::ATTR_NAME_DEFAULT_VALUE,
                               Core::AttributeValue(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}
