#include "common/ScopedMutexLock.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Test;

namespace {

typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> Lock;

Common::Synchronization::RecursiveProcessMutex* mutexOf(Core::Device& device)
{
    if (Root* root = dynamic_cast<Root*>(&device))
        return root->TreeMutex();
    return dynamic_cast<Controller&>(device).TreeMutex();
}

// Reads every attribute of the controller's children and replaces one of each.
void readAndReplace(Core::Device& controller, int round)
{
    for (Core::DeviceList::iterator it = controller.ChildrenBegin(); it != controller.ChildrenEnd(); ++it) {
        for (Core::AttributeMap::const_iterator attribute = (*it)->AttributesBegin();
             attribute != (*it)->AttributesEnd(); ++attribute)
            Core::AttributeValue copy(attribute->second);
        (*it)->SetAttribute(Core::Attribute("ATTR_NAME_ROUND", Core::AttributeValue(std::to_string(round))));
    }
}

} // namespace

class TreeCopyThreadTest : public TreeFixture {};

// A copy holds the texts of the tree it was copied from, yet each tree is guarded only by
// its own lock: one thread copying, reading and dropping copies of the tree while another
// reads, changes and drops a copy must share no unguarded count.
TEST_F(TreeCopyThreadTest, ATreeAndItsCopiesAreUsedApartUnderTheirOwnLocks)
{
    enableControllerWithDrives(4);
    Core::Device::ReenumeratePredicate everything;
    m_root->Reenumerate(everything);
    Common::shared_ptr<Core::Device> copy = Core::Device::CloneTree(*m_root);
    const int rounds = 40;
    Core::Device& original = *m_root;
    std::thread copying([&original]() {
        for (int i = 0; i < rounds; ++i) {
            Common::shared_ptr<Core::Device> another = Core::Device::CloneTree(original);
            Lock lock(mutexOf(*another));
            readAndReplace(*child(*another, 0), i);
        }
    });
    std::thread changing([&copy]() {
        for (int i = 0; i < rounds; ++i) {
            {
                Lock lock(mutexOf(*copy));
                readAndReplace(*child(*copy, 0), i);
            }
            if (i == rounds / 2)
                copy = Core::Device::CloneTree(*copy); // the copy of a copy drops the first
        }
    });
    copying.join();
    changing.join();
    EXPECT_EQ(4u, childKeys(*child(*copy, 0)).size());
    EXPECT_EQ(std::to_string(rounds - 1), child(*child(*copy, 0), 0)->GetAttributeString("ATTR_NAME_ROUND"));
    EXPECT_FALSE(child(*child(*m_root, 0), 0)->HasAttribute("ATTR_NAME_ROUND"));
}
