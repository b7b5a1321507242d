/*
 * Helpers for building and inspecting device trees in tests, plus a fixture that gives each test a
 * fresh tree. The free functions wrap new devices in shared pointers, list a device's child keys
 * or operation names, fetch a child by position, format operation results as name@id, and fill an
 * association with devices. Before each test, TreeFixture puts a Root under a Holder. Tests then
 * register scripted operations per kind through enable, each handed the fixture's log, and call
 * Reenumerate on m_root so those operations build the tree below it.
 */
#pragma once

#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceEventPublisher.h"
#include "tests/core/support/TestKinds.h"
#include "tests/core/support/TestOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Test {

inline Common::shared_ptr<Core::Device> device(Core::Device* made) { return Common::shared_ptr<Core::Device>(made); }

inline std::vector<std::string> childKeys(Core::Device& parent)
{
    std::vector<std::string> keys;
    for (Core::DeviceList::iterator it = parent.ChildrenBegin(); it != parent.ChildrenEnd(); ++it)
        keys.push_back((*it)->GetKey());
    return keys;
}

// Steps index times from the first child and stops early at the end, so an index at or past the
// child count gives an empty pointer instead of failing; for example, index 2 of a device with two
// children ends at ChildrenEnd.
inline Common::shared_ptr<Core::Device> child(Core::Device& parent, unsigned int index)
{
    Core::DeviceList::iterator it = parent.ChildrenBegin();
    for (unsigned int i = 0; i < index && it != parent.ChildrenEnd(); ++i)
        ++it;
    return it != parent.ChildrenEnd() ? *it : Common::shared_ptr<Core::Device>();
}

inline std::vector<std::string> operationNames(Core::Device& device)
{
    std::vector<std::string> names;
    for (Core::OperationList::iterator it = device.OperationsBegin(); it != device.OperationsEnd(); ++it)
        names.push_back((*it)->name());
    return names;
}

inline std::vector<std::string> resultNames(const Core::OperationReturnList& results)
{
    std::vector<std::string> names;
    for (Core::OperationReturnList::const_iterator it = results.begin(); it != results.end(); ++it)
        names.push_back(it->GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_OPERATION_NAME) + "@" +
                        it->GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_UNIQUE_ID));
    return names;
}

inline Common::shared_ptr<Core::DeviceAssociation> association(const std::string& name,
                                                                const std::vector<Common::shared_ptr<Core::Device> >& members)
{
    // Members are added in the order given.
    Common::shared_ptr<Core::DeviceAssociation> made(new Core::DeviceAssociation(name));
    for (const Common::shared_ptr<Core::Device>& member : members)
        made->AddDevice(member);
    return made;
}

// A root held by a holder, so that it can be re-enumerated; the kinds' operation lists
// are emptied before and after each test, and subscribers to re-enumeration last only
// for the test that made them.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first keeps operations registered by an earlier test, in this process, out of
        // this test's tree.
        clearKindOperations();
        m_holder = device(new Holder());
        m_holder->AddDevice(device(new Root()));
        // m_root is read back through the holder, so it is the same pointer the holder keeps
        // rather than a second wrapper.
        m_root = child(*m_holder, 0);
    }
    // The kinds' operation lists are static, so without this clear, operations registered here
    // would stay registered into the next test, some of them with bodies that capture this
    // fixture.
    void TearDown() override { clearKindOperations(); }

    // Registers an operation for a kind, as the registry's enabling does.
    template <class Kind>
    Common::shared_ptr<ScriptedOperation> enable(const std::string& name, int type, int mask)
    {
        Common::shared_ptr<ScriptedOperation> operation = scripted(name, type, mask, &m_log);
        // Appends, so enabling the same kind twice leaves both operations registered.
        DeviceOperationRegistry<Kind>::sm_operations.push_back(operation);
        return operation;
    }

    // The root's discovery finds controller "1", whose discovery finds drives 1 to drives.
    void enableControllerWithDrives(int drives)
    {
        enable<Root>("OPERATION_DISCOVER_CONTROLLERS", Core::DeviceOperation::TYPE_DISCOVER,
                     Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION)
            ->m_body = [](Core::Device& root) {
            root.AddDevice(device(new Controller("1")));
            return Core::OperationReturn();
        };
        enable<Controller>("OPERATION_DISCOVER_DRIVES", Core::DeviceOperation::TYPE_DISCOVER,
                           Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION)
            ->m_body = [drives](Core::Device& controller) {
            for (int index = 1; index <= drives; ++index)
                controller.AddDevice(device(new Drive(index)));
            return Core::OperationReturn();
        };
    }

    // Declared first among the members, so it is destroyed last, after the trees and the log.
    Core::ScopedDeviceEventPublisher m_publisher;
    Common::shared_ptr<Core::Device> m_holder;
    Common::shared_ptr<Core::Device> m_root;
    RunLog m_log;
};

} // namespace Test
