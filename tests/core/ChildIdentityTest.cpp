#include "core/Device.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Test;

namespace {

// A drive that gives its index as its identity and records whom it was compared with,
// so that a test sees which children a lookup asked.
class IdentifiedDrive : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                                        IdentifiedDrive> {
public:
    IdentifiedDrive(int index, std::vector<int>* asked) : m_index(index), m_asked(asked) {}

    bool IsSameDevice(const Core::Device* other) override
    {
        const IdentifiedDrive* drive = dynamic_cast<const IdentifiedDrive*>(other);
        if (m_asked)
            m_asked->push_back(drive ? drive->m_index : -1);
        return drive && drive->m_index == m_index;
    }
    bool GetSameDeviceIdentity(std::string& identity) const override
    {
        identity = "ID:" + std::to_string(m_index);
        return true;
    }
    std::string BuildKey() override { return "ID:" + std::to_string(m_index); }
    Core::OperationReturn Accept(Core::VisitorDevice&) override { return Core::OperationReturn(); }

    int m_index;
    std::vector<int>* m_asked;
};

} // namespace

class ChildIdentityTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        m_controller = device(new Controller("1"));
        m_root->AddDevice(m_controller);
    }

    Common::shared_ptr<Core::Device> drive(int index) { return device(new IdentifiedDrive(index, &m_asked)); }

    // A family large enough to be looked up by identity.
    void addFamily(int size)
    {
        for (int index = 0; index < size; ++index)
            m_controller->AddDevice(drive(index));
    }

    Common::shared_ptr<Core::Device> m_controller;
    std::vector<int> m_asked;
};

// Publishing into a large family asks only the child of the same identity, whatever the
// family's size, and finds what a walk would find.
TEST_F(ChildIdentityTest, PublishingAsksOnlyTheChildOfTheSameIdentity)
{
    addFamily(200);
    const Common::shared_ptr<Core::Device> existing = child(*m_controller, 150);
    m_asked.clear();

    EXPECT_FALSE(m_controller->AddDevice(drive(150)));
    EXPECT_EQ(std::vector<int>{150}, m_asked);
    EXPECT_EQ(existing.get(), child(*m_controller, 150).get());

    m_asked.clear();
    EXPECT_TRUE(m_controller->AddDevice(drive(500)));
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ("ID:500", childKeys(*m_controller).back());
    EXPECT_EQ(201u, childKeys(*m_controller).size());
    EXPECT_TRUE(m_controller->HasChild(drive(7)));
    EXPECT_FALSE(m_controller->HasChild(drive(7000)));
}

// The index follows removals and insertions made after it was built.
TEST_F(ChildIdentityTest, RemovedChildrenAreForgottenAndNewOnesFound)
{
    addFamily(100);
    EXPECT_TRUE(m_controller->HasChild(drive(42))); // the first lookup builds the index
    m_controller->RemoveDevice(child(*m_controller, 42));
    EXPECT_FALSE(m_controller->HasChild(drive(42)));
    EXPECT_TRUE(m_controller->AddDevice(drive(42)));
    EXPECT_EQ("ID:42", childKeys(*m_controller).back());
    EXPECT_FALSE(m_controller->AddDevice(drive(42)));
    EXPECT_EQ(100u, childKeys(*m_controller).size());
}

// A device added twice has two entries: lookups find the first, and after it is removed,
// the second.
TEST_F(ChildIdentityTest, ADeviceAddedTwiceIsFoundAtItsFirstEntry)
{
    addFamily(60);
    const Common::shared_ptr<Core::Device> twice = child(*m_controller, 10);
    m_controller->AddChild(twice);
    EXPECT_TRUE(m_controller->HasChild(drive(10)));
    EXPECT_FALSE(m_controller->AddDevice(drive(10)));
    EXPECT_EQ(61u, childKeys(*m_controller).size());

    m_controller->RemoveChild(twice);
    EXPECT_EQ("ID:10", childKeys(*m_controller).back());
    EXPECT_TRUE(m_controller->HasChild(drive(10)));
    m_controller->RemoveChild(twice);
    EXPECT_FALSE(m_controller->HasChild(drive(10)));
}

// Devices without an identity are still found by asking the children one by one, in a
// family of identified ones too.
TEST_F(ChildIdentityTest, DevicesWithoutIdentityAreFoundByTheWalk)
{
    addFamily(50);
    EXPECT_TRUE(m_controller->AddDevice(device(new Drive(3))));
    EXPECT_FALSE(m_controller->AddDevice(device(new Drive(3))));
    EXPECT_TRUE(m_controller->HasChild(device(new Drive(3))));
    EXPECT_EQ(51u, childKeys(*m_controller).size());
}
