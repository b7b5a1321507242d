// A device's own pointer is the entry of its parent's child list, sharing that entry's count,
// and only while the list holds the device, however the list was changed.
#include "core/DeviceComposite.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

using namespace Test;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

Core::DeviceComposite& composite(const DevicePtr& device)
{
    return dynamic_cast<Core::DeviceComposite&>(*device);
}

// The pointer shares the count of the one handed in: a copy of it raises that count.
bool SharesCount(const DevicePtr& held, const DevicePtr& self)
{
    const int before = held.use_count();
    const DevicePtr another = self;
    return self.get() == held.get() && held.use_count() == before + 1;
}

} // namespace

class SharedThisTest : public TreeFixture {
protected:
    DevicePtr addController(const std::string& id)
    {
        m_root->AddDevice(device(new Controller(id)));
        return child(*m_root, static_cast<unsigned>(childKeys(*m_root).size() - 1));
    }
};

// Every child of a large family, as published, and its parent through it.
TEST_F(SharedThisTest, EachChildOfAFamilyGivesItsListEntry)
{
    for (int i = 0; i < 40; ++i)
        addController(std::to_string(i));
    for (unsigned i = 0; i < 40; ++i) {
        const DevicePtr controller = child(*m_root, i);
        EXPECT_TRUE(SharesCount(controller, controller->GetSharedThis())) << i;
        controller->AddDevice(device(new Drive(1)));
        EXPECT_TRUE(SharesCount(controller, child(*controller, 0)->GetParent())) << i;
    }
}

TEST_F(SharedThisTest, ARemovedDeviceHasNone)
{
    const DevicePtr controller = addController("1");
    m_root->RemoveDevice(controller);
    EXPECT_FALSE(controller->GetSharedThis());

    m_root->AddDevice(controller); // published again
    EXPECT_TRUE(SharesCount(controller, controller->GetSharedThis()));
}

// Taken out of the list alone, its parent link left: the list no longer holds it.
TEST_F(SharedThisTest, ADeviceTakenOutOfTheListHasNone)
{
    const DevicePtr controller = addController("1");
    composite(m_root).RemoveChild(controller);
    EXPECT_TRUE(controller->HasParent());
    EXPECT_FALSE(controller->GetSharedThis());
}

TEST_F(SharedThisTest, ADeviceListedTwiceKeepsItUntilTheLastEntryGoes)
{
    const DevicePtr controller = addController("1");
    composite(m_root).AddChild(controller);
    composite(m_root).RemoveChild(controller);
    EXPECT_TRUE(SharesCount(controller, controller->GetSharedThis()));
    composite(m_root).RemoveChild(controller);
    EXPECT_FALSE(controller->GetSharedThis());
}

// Listed by another composite too, and taken out of that one: its parent's list still holds it.
TEST_F(SharedThisTest, AnotherListDoesNotHideTheParentsEntry)
{
    const DevicePtr controller = addController("1");
    const DevicePtr other = addController("2");
    composite(other).AddChild(controller);
    EXPECT_TRUE(SharesCount(controller, controller->GetSharedThis()));
    composite(other).RemoveChild(controller);
    EXPECT_TRUE(SharesCount(controller, controller->GetSharedThis()));
    composite(m_root).RemoveChild(controller);
    EXPECT_FALSE(controller->GetSharedThis());
}

// Copied children, one family deep and two, give the copy's entries.
TEST_F(SharedThisTest, ACopysChildrenGiveTheCopysEntries)
{
    const DevicePtr controller = addController("1");
    controller->AddDevice(device(new Drive(1)));
    controller->AddDevice(device(new Drive(2)));
    const DevicePtr copy = Core::Device::CloneTree(m_root);
    const DevicePtr copiedController = child(*copy, 0);
    const DevicePtr copiedDrive = child(*copiedController, 1);
    EXPECT_TRUE(SharesCount(copiedController, copiedController->GetSharedThis()));
    EXPECT_TRUE(SharesCount(copiedDrive, copiedDrive->GetSharedThis()));
    EXPECT_TRUE(SharesCount(copiedController, copiedDrive->GetParent()));
    EXPECT_TRUE(SharesCount(copy, copiedController->GetParent()));
}
