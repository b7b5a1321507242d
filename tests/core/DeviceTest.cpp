/*
 * Exercises the device tree built by TreeFixture under a root keyed MR:0: adding and merging
 * children, removal, running operations, associations, cloning, traversal and teardown. A child's
 * key is its parent's key followed by its own part, so a drive added under AC:7 reads AC:7,PD:3;
 * several tests depend on that chain breaking once a device is detached. Operations are
 * ScriptedOperation objects, and each run is logged in m_log as NAME@KEY. Tests hold their own
 * shared pointers to devices so they can still inspect them after those devices leave the tree.
 */
#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/vocabulary/ZOLTMod.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

using namespace Test;
namespace Names = Interface::ZOLTMod::OperationReturn;
// The unique-id attribute name, read on a device after it has been placed in the tree.
const char* const kUniqueId = Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;

class DeviceTest : public TreeFixture {
protected:
    // Adds a Controller under the root and returns the child that now holds it, which is not the
    // pointer passed in.
    Common::shared_ptr<Core::Device> addController(const std::string& id)
    {
        m_root->AddDevice(device(new Controller(id)));
        // The new controller is the root's last child, so its index is the child count minus one:
        // the first call sees one key and reads index 0, the second sees two and reads index 1.
        return child(*m_root, static_cast<unsigned int>(childKeys(*m_root).size() - 1));
    }
};

TEST_F(DeviceTest, AddedDevicesCarryTheirKeys)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    // AddDevice returns true when no equal child exists yet and a new one is appended.
    EXPECT_TRUE(controller->AddDevice(device(new Drive(3))));
    Common::shared_ptr<Core::Device> drive = child(*controller, 0);

    EXPECT_EQ("MR:0", m_root->GetAttributeString(kUniqueId));
    EXPECT_EQ("AC:7", controller->GetAttributeString(kUniqueId));
    // The drive's key is its parent's key, a comma, then its own part.
    EXPECT_EQ("AC:7,PD:3", drive->GetKey());
    EXPECT_EQ("AC:7,PD:3", drive->GetAttributeString(kUniqueId));
    EXPECT_TRUE(drive->HasParent());
    EXPECT_EQ(controller.get(), drive->GetParent().get());
    EXPECT_EQ(drive.get(), drive->GetSharedThis().get());
    // HasChild compares by equality, not by identity: a freshly made Drive(3) matches the stored
    // one, while Drive(4) does not.
    EXPECT_TRUE(controller->HasChild(device(new Drive(3))));
    EXPECT_FALSE(controller->HasChild(device(new Drive(4))));
}

TEST_F(DeviceTest, PublishingAnEqualDeviceUpdatesTheChildInPlace)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    Drive* first = new Drive(3, "1.0");
    first->SetAttribute(attribute("ATTR_NAME_ONLY_FIRST", "kept"));
    first->SetAttribute(attribute("ATTR_NAME_STATE", "old"));
    EXPECT_TRUE(controller->AddDevice(device(first)));
    Common::shared_ptr<Core::Device> existing = child(*controller, 0);
    // Adds a grandchild so the test can show that merging an equal device leaves its children in
    // place.
    existing->AddDevice(device(new Drive(9))); // a grandchild that must survive

    Drive* again = new Drive(3, "2.0");
    again->SetAttribute(attribute("ATTR_NAME_STATE", "new"));
    // An equal device is already present, so AddDevice returns false and merges into the existing
    // child instead of adding a second one.
    EXPECT_FALSE(controller->AddDevice(device(again)));

    ASSERT_EQ(1u, childKeys(*controller).size());
    EXPECT_EQ(existing.get(), child(*controller, 0).get());
    // Attributes that only the old device had are kept; attributes that both have take the new
    // value, and the firmware field is taken from the new device.
    EXPECT_EQ("kept", existing->GetAttributeString("ATTR_NAME_ONLY_FIRST"));
    EXPECT_EQ("new", existing->GetAttributeString("ATTR_NAME_STATE"));
    EXPECT_EQ("2.0", dynamic_cast<Drive&>(*existing).m_firmware);
    EXPECT_EQ("AC:7,PD:3", existing->GetAttributeString(kUniqueId));
    EXPECT_EQ(1u, childKeys(*existing).size());
}

TEST_F(DeviceTest, RemovingAChildTakesItsSubtreeApart)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    controller->AddDevice(device(new Drive(1)));
    Common::shared_ptr<Core::Device> drive = child(*controller, 0);
    drive->AddDevice(device(new Drive(2)));
    Common::shared_ptr<Core::Device> grandchild = child(*drive, 0);

    // Removing the controller detaches it from the root and takes apart everything below it.
    m_root->RemoveDevice(controller);
    EXPECT_TRUE(childKeys(*m_root).empty());
    EXPECT_FALSE(controller->HasParent());
    // Only descendants are marked as no longer present; the removed device keeps its own presence
    // mark.
    EXPECT_TRUE(controller->IsPresent()); // its own mark is the re-enumeration's business
    EXPECT_TRUE(childKeys(*controller).empty());
    EXPECT_FALSE(drive->IsPresent());
    EXPECT_FALSE(drive->HasParent());
    EXPECT_FALSE(grandchild->IsPresent());
}

TEST_F(DeviceTest, PerformOperationOnADeletedDeviceRunsNothing)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    controller->AddDevice(device(new Drive(1)));
    Common::shared_ptr<Core::Device> drive = child(*controller, 0);
    // Once the controller is removed, the drive has no parent and so counts as deleted.
    m_root->RemoveDevice(controller);

    Common::shared_ptr<ScriptedOperation> operation = scripted("OPERATION_X", 1, 7, &m_log);
    operation->addArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_ARG", Core::AttributeValue("v"))));
    // The operation does not run on a deleted device; the result still carries its name and the
    // device's id.
    Core::OperationReturn result = drive->PerformOperation(operation);

    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_DEVICE_DELETED, result.GetAttributeString(Names::ATTR_NAME_STATUS));
    // With the parent gone, the key's parent part is empty, which leaves only ",PD:1" after the
    // comma.
    EXPECT_EQ(",PD:1", result.GetAttributeString(Names::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("OPERATION_X", result.GetAttributeString(Names::ATTR_NAME_OPERATION_NAME));
    // The argument is consumed even though nothing ran.
    EXPECT_FALSE(operation->hasArgument("ATTR_NAME_ARG"));
}

TEST_F(DeviceTest, PerformOperationCopiesTheVisitResultAndAddsItsOwn)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    Common::shared_ptr<ScriptedOperation> operation = scripted("OPERATION_X", 1, 7, &m_log);
    // The body returns a failure and also tries to set its own unique id and a SCSI status, to
    // show which of its fields survive.
    operation->m_body = [](Core::Device&) {
        Core::OperationReturn result(Names::ATTR_VALUE_STATUS_FAILURE);
        result.SetAttribute(attribute(Names::ATTR_NAME_UNIQUE_ID, "overwritten"));
        result.SetAttribute(attribute(Names::ATTR_NAME_SCSI_STATUS, "2"));
        return result;
    };
    operation->addArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_ARG", Core::AttributeValue("v"))));
    Core::OperationReturn result = controller->PerformOperation(operation);

    EXPECT_EQ(std::vector<std::string>{"OPERATION_X@AC:7"}, m_log);
    // During the visit the operation saw its argument; once the call returns, the argument has
    // been removed.
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_ARG=v"}, operation->m_argumentsSeen);
    EXPECT_FALSE(operation->hasArgument("ATTR_NAME_ARG"));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_FAILURE, result.GetAttributeString(Names::ATTR_NAME_STATUS));
    EXPECT_EQ("2", result.GetAttributeString(Names::ATTR_NAME_SCSI_STATUS));
    // The visit's status and extra fields are copied into the result, but the unique id is
    // rewritten to the device's own key, and no perform-time attribute is added.
    EXPECT_EQ("AC:7", result.GetAttributeString(Names::ATTR_NAME_UNIQUE_ID));
    EXPECT_FALSE(result.HasAttribute(Names::ATTR_NAME_PERFORM_TIME));
}

TEST_F(DeviceTest, AssociationsAreKeptOnePerName)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    Common::shared_ptr<Core::Device> other = addController("8");
    Common::shared_ptr<Core::DeviceAssociation> first = association("ASSOCIATION_A", {other});
    Common::shared_ptr<Core::DeviceAssociation> second = association("ASSOCIATION_B", {other});
    // Uses the same name as first, so adding it should displace first.
    Common::shared_ptr<Core::DeviceAssociation> replacement = association("ASSOCIATION_A", {other, m_root});

    EXPECT_TRUE(controller->AddAssociation(first));
    EXPECT_TRUE(controller->AddAssociation(second));
    EXPECT_TRUE(controller->AddAssociation(replacement));
    std::vector<std::string> names;
    for (Core::AssociationList::iterator it = controller->AssociationsBegin(); it != controller->AssociationsEnd(); ++it)
        names.push_back((*it)->GetName());
    // Replacing an association removes the old entry and appends the new one, so A now comes after
    // B.
    EXPECT_EQ((std::vector<std::string>{"ASSOCIATION_B", "ASSOCIATION_A"}), names);
    EXPECT_EQ(replacement.get(), controller->GetAssociation("ASSOCIATION_A").get());

    // An empty association is not kept, but still drops the older one of its name.
    EXPECT_FALSE(controller->AddAssociation(association("ASSOCIATION_B", {})));
    EXPECT_FALSE(controller->HasAssociation("ASSOCIATION_B"));
    EXPECT_FALSE(controller->GetAssociation("ASSOCIATION_B"));

    controller->RemoveAssociationByName("ASSOCIATION_A");
    // With both names gone, the association list is empty.
    EXPECT_EQ(controller->AssociationsBegin(), controller->AssociationsEnd());
}

// DeviceAssociation compares its members by pointer identity and allows the same device to be
// listed twice.
TEST(DeviceAssociation, RemovesOnlyTheVeryDevice)
{
    Common::shared_ptr<Core::Device> a = device(new Drive(1));
    Common::shared_ptr<Core::Device> b = device(new Drive(1));
    Core::DeviceAssociation link("ASSOCIATION_A");
    EXPECT_EQ(0, link.DeviceCount());
    link.AddDevice(a);
    link.AddDevice(a);
    // b equals a in value but is a different object, so it is not found; the end iterator is
    // returned and the count stays 2.
    EXPECT_EQ(link.DevicesEnd(), link.RemoveDevice(b));
    EXPECT_EQ(2, link.DeviceCount());
    // Removes only one of the two entries for a.
    link.RemoveDevice(a);
    EXPECT_EQ(1, link.DeviceCount());
    EXPECT_EQ(a.get(), link.DevicesBegin()->get());
}

TEST_F(DeviceTest, ACopyHasOnlyTheAttributes)
{
    Common::shared_ptr<Core::Device> controller = addController("7");
    controller->AddDevice(device(new Drive(1)));
    controller->AddAssociation(association("ASSOCIATION_A", {m_root}));
    controller->SetAttribute(attribute("ATTR_NAME_X", "x"));

    // The clone copies the attributes and the key, and nothing else.
    Common::shared_ptr<Core::Device> copy = controller->Clone();
    EXPECT_EQ("x", copy->GetAttributeString("ATTR_NAME_X"));
    EXPECT_EQ("AC:7", copy->GetKey());
    EXPECT_FALSE(copy->HasParent());
    // The clone is not yet held by a shared pointer that it knows of, so GetSharedThis returns
    // empty.
    EXPECT_FALSE(copy->GetSharedThis());
    EXPECT_TRUE(childKeys(*copy).empty());
    EXPECT_EQ(copy->AssociationsBegin(), copy->AssociationsEnd());
    EXPECT_EQ(copy->OperationsBegin(), copy->OperationsEnd());
    EXPECT_TRUE(copy->IsPresent());
    // Each clone gets its own tree mutex and does not share the original's.
    EXPECT_NE(dynamic_cast<Controller&>(*copy).TreeMutex(), dynamic_cast<Controller&>(*controller).TreeMutex());
}

TEST_F(DeviceTest, TraverseVisitsChildrenBeforeParents)
{
    class KeyRecorder : public Core::VisitorDevice {
    public:
        // Records each visited key in order.
        Core::OperationReturn visit(Core::Device& device) override
        {
            keys.push_back(device.GetKey());
            return Core::OperationReturn();
        }
        std::vector<std::string> keys;
    };
    Common::shared_ptr<Core::Device> first = addController("1");
    first->AddDevice(device(new Drive(1)));
    first->AddDevice(device(new Drive(2)));
    addController("2");
    KeyRecorder recorder;
    m_root->Traverse(recorder);
    // Traverse is post-order: each controller's drives come before the controller, and the root
    // comes last.
    EXPECT_EQ((std::vector<std::string>{"AC:1,PD:1", "AC:1,PD:2", "AC:1", "AC:2", "MR:0"}), recorder.keys);
}

TEST_F(DeviceTest, CompositeChildListsKeepDuplicatesAndRemoveTheFirst)
{
    // Goes directly to DeviceComposite, whose AddChild keeps duplicates, unlike AddDevice, which
    // merges them.
    Core::DeviceComposite& root = dynamic_cast<Core::DeviceComposite&>(*m_root);
    Common::shared_ptr<Core::Device> drive = device(new Drive(1));
    Common::shared_ptr<Core::Device> other = device(new Drive(2));
    root.AddChild(drive);
    root.AddChild(other);
    root.AddChild(drive);
    // From [drive, other, drive], removing drive takes out the first one and returns an iterator
    // to the next element, other, which leaves [other, drive].
    Core::DeviceList::iterator after = root.RemoveChild(drive);
    EXPECT_EQ(other.get(), after->get());
    EXPECT_EQ(2u, childKeys(root).size());
    EXPECT_EQ(drive.get(), child(root, 1).get());
}

TEST_F(DeviceTest, DestroyingATreeDropsTheAssociationsInside)
{
    Common::shared_ptr<Core::Device> a = addController("1");
    Common::shared_ptr<Core::Device> b = addController("2");
    a->AddAssociation(association("ASSOCIATION_A", {b}));
    // a and b point at each other through associations, which forms a shared-pointer cycle inside
    // the tree.
    b->AddAssociation(association("ASSOCIATION_A", {a}));
    Common::shared_ptr<Core::Device> outsider = device(new Drive(5));
    // The outsider keeps a alive through its own association, which lies outside the tree.
    outsider->AddAssociation(association("ASSOCIATION_A", {a}));
    a = Common::shared_ptr<Core::Device>();
    b = Common::shared_ptr<Core::Device>();
    m_root = Common::shared_ptr<Core::Device>();
    m_holder = Common::shared_ptr<Core::Device>(); // the leak checker sees the cycle broken
    Common::shared_ptr<Core::DeviceAssociation> kept = outsider->GetAssociation("ASSOCIATION_A");
    ASSERT_TRUE(kept);
    // a survives because the outsider holds it, but its associations were dropped when the tree
    // was destroyed, which breaks the cycle.
    EXPECT_EQ(kept->DevicesBegin()->get()->AssociationsBegin(), kept->DevicesBegin()->get()->AssociationsEnd());
}
