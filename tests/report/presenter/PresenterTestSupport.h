#pragma once

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/presenter/DeviceMessages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PresenterTest {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::vector<std::pair<std::string, std::string>> Attributes;

// A device of any kind: what the presenter reads is its attributes and its place in the tree.
class TestDevice : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, TestDevice> {
public:
    TestDevice(const std::string& key, const Attributes& attributes) : m_key(key), m_owner(nullptr)
    {
        for (const auto& attribute : attributes)
            SetAttribute(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
    }
    TestDevice(const TestDevice& other)
        : Common::CloneableInherit<Core::DeviceComposite, DevicePtr, TestDevice>(other), m_key(other.m_key),
          m_owner(nullptr)
    {}

    // The top of a test tree hands out its owners' pointer, as the module root does.
    void ownedBy(const DevicePtr* owner) { m_owner = owner; }

    bool IsSameDevice(const Core::Device* other) override
    {
        const TestDevice* device = dynamic_cast<const TestDevice*>(other);
        return device && device->m_key == m_key;
    }
    DevicePtr GetSharedThis() override
    {
        if (m_owner)
            return *m_owner;
        return Core::DeviceComposite::GetSharedThis();
    }
    std::string BuildKey() override { return m_key; }
    Core::OperationReturn Accept(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

private:
    std::string m_key;
    const DevicePtr* m_owner;
};

inline DevicePtr device(const std::string& key, const Attributes& attributes)
{
    return DevicePtr(new TestDevice(key, attributes));
}

// A device of the given kind with further attributes, under a key of its own.
inline DevicePtr kind(const std::string& type, Attributes attributes = Attributes())
{
    static unsigned made = 0;
    attributes.insert(attributes.begin(),
                      std::make_pair(std::string(Interface::ZOLTMod::Device::ATTR_NAME_TYPE), type));
    return device(type + "#" + std::to_string(++made), attributes);
}

// Owns the top device of a test tree; declared before the devices so that it outlives them.
struct Tree {
    explicit Tree(const Attributes& rootAttributes = Attributes()) : root(device("ROOT", rootAttributes))
    {
        static_cast<TestDevice*>(root.get())->ownedBy(&root);
    }
    ~Tree() { static_cast<TestDevice*>(root.get())->ownedBy(nullptr); }
    DevicePtr root;
};

inline DevicePtr add(const DevicePtr& parent, const DevicePtr& child)
{
    parent->AddDevice(child);
    return child;
}

typedef std::map<std::string, std::string> Messages;
// A sentence and its severity.
typedef Messages::value_type Message;

inline Messages asMessages(const YLMSDL_PRIVATE::DeviceMessageMap& map)
{
    Messages messages;
    for (YLMSDL_PRIVATE::DeviceMessageMap::const_iterator entry = map.begin(); entry != map.end(); ++entry)
        messages[entry->first] = entry->second;
    return messages;
}

inline Messages messagesOf(const DevicePtr& device)
{
    YLMSDL_PRIVATE::DeviceMessageMap map;
    YLMSDL_PRIVATE::getDeviceMessages(device, map);
    return asMessages(map);
}

// A device of one kind with these attributes gets exactly these messages.
struct MessageCase {
    const char* what;
    Attributes attributes;
    Messages expected;
};

template <std::size_t N>
void expectMessages(const std::string& type, const MessageCase (&cases)[N])
{
    for (const MessageCase& c : cases)
        EXPECT_EQ(c.expected, messagesOf(kind(type, c.attributes))) << c.what;
}

} // namespace PresenterTest
