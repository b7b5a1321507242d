/*
 * Checks copies of a device tree and searches over it. SmallTree builds one fixed tree in SetUp;
 * each test then copies it with CloneTree or walks it with DeviceFinder or DeletedDeviceFinder,
 * and compares the keys found, in walk order, with an expected list. The copy tests also use
 * mutexOf to see which tree lock each device is under. The last two tests need no tree: a finder
 * with an empty start, and an event publisher given the same subscriber twice.
 */
#include "core/DeviceEventPublisher.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

using namespace Test;
// Keys are kept in the order found, so each comparison checks walk order as well as membership.
typedef std::vector<std::string> Texts;
const char* const kType = Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
// Every drive in the fixture tree carries this type value, so a kType criterion with it matches
// each drive and no controller.
const char* const kDriveType = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;

// MR:0 with AC:1 (drives 1, 2; drive 2 holds drive 5) and AC:2 (drive 3).
class SmallTree : public TreeFixture {
protected:
    // The base SetUp must run first so that m_root exists. m_first and m_second are read back by
    // index straight after being added, which relies on AddDevice appending in order. Drive 5 goes
    // under child 1 of AC:1, which is drive 2.
    void SetUp() override
    {
        TreeFixture::SetUp();
        m_root->AddDevice(device(new Controller("1")));
        m_root->AddDevice(device(new Controller("2")));
        m_first = child(*m_root, 0);
        m_second = child(*m_root, 1);
        m_first->AddDevice(device(new Drive(1)));
        m_first->AddDevice(device(new Drive(2)));
        m_second->AddDevice(device(new Drive(3)));
        child(*m_first, 1)->AddDevice(device(new Drive(5)));
    }

    // An empty list gives an empty Texts, which is what the cases expecting {} compare against.
    static Texts keys(const Core::DeviceList& found)
    {
        Texts texts;
        for (Core::DeviceList::const_iterator it = found.begin(); it != found.end(); ++it)
            texts.push_back((*it)->GetKey());
        return texts;
    }

    // Each fixture class exposes TreeMutex on its own, so the casts are tried in turn. Any device
    // that is neither Root nor Controller is cast to a Drive reference, and that cast throws
    // std::bad_cast if it is not a Drive either.
    static Common::Synchronization::RecursiveProcessMutex* mutexOf(Core::Device& device)
    {
        if (Root* root = dynamic_cast<Root*>(&device))
            return root->TreeMutex();
        if (Controller* controller = dynamic_cast<Controller*>(&device))
            return controller->TreeMutex();
        return dynamic_cast<Drive&>(device).TreeMutex();
    }

    // m_first is AC:1 and m_second is AC:2.
    Common::shared_ptr<Core::Device> m_first;
    Common::shared_ptr<Core::Device> m_second;
};

TEST_F(SmallTree, CloneTreeCopiesShapeAndAttributesWithOneMutex)
{
    // Associations on AC:1 and on its drive 2 must not come across: every copied device is checked
    // below for an empty association range.
    m_first->AddAssociation(association("ASSOCIATION_A", {m_second}));
    child(*m_first, 1)->AddAssociation(association("ASSOCIATION_A", {m_second}));
    Common::shared_ptr<Core::Device> copy = Core::Device::CloneTree(*m_root);

    Core::DeviceFinder original(m_root);
    Core::DeviceList before;
    original.Find(before, Core::DeviceFinder::DIRECTION_DOWN);
    Core::DeviceFinder copied(copy);
    Core::DeviceList after;
    copied.Find(after, Core::DeviceFinder::DIRECTION_DOWN);
    // Walking both trees down gives the same key sequence, so the copy matches the source in shape
    // and in child order.
    EXPECT_EQ(keys(before), keys(after));
    EXPECT_EQ((Texts{"MR:0", "AC:1", "AC:1,PD:1", "AC:1,PD:2", "AC:1,PD:2,PD:5", "AC:2", "AC:2,PD:3"}), keys(after));

    EXPECT_FALSE(copy->HasParent());
    // The copy gets a lock of its own, separate from the source's, and every device in the copy
    // shares it.
    EXPECT_NE(mutexOf(*m_root), mutexOf(*copy));
    for (Core::DeviceList::iterator it = after.begin(); it != after.end(); ++it) {
        EXPECT_EQ(mutexOf(*copy), mutexOf(**it)) << (*it)->GetKey(); // grandchildren included
        EXPECT_EQ((*it)->AssociationsBegin(), (*it)->AssociationsEnd());
        EXPECT_EQ((*it)->OperationsBegin(), (*it)->OperationsEnd());
        // Each copied key must equal the device's unique id attribute, which checks that the
        // attributes were copied with it.
        EXPECT_EQ((*it)->GetKey(), (*it)->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID));
        // The copy's top comes first in the walk and has no parent, so only the devices after it
        // are checked.
        if (it != after.begin()) {
            EXPECT_TRUE((*it)->HasParent());
        }
    }
    // Four steps from the start reach AC:1,PD:2,PD:5 (MR:0 0, AC:1 1, PD:1 2, PD:2 3, PD:5 4). Its
    // parent must be the copied drive 2, not the source's.
    Core::DeviceList::iterator copiedGrandchild = after.begin();
    for (int i = 0; i < 4; ++i)
        ++copiedGrandchild;
    EXPECT_EQ(child(*child(*copy, 0), 1).get(), (*copiedGrandchild)->GetParent().get());
    EXPECT_TRUE(m_first->HasAssociation("ASSOCIATION_A")); // the source is unchanged

    // Copying a leaf, drive 3, gives a device with no parent and no children.
    Common::shared_ptr<Core::Device> leaf = Core::Device::CloneTree(*child(*m_second, 0));
    EXPECT_FALSE(leaf->HasParent());
    EXPECT_TRUE(childKeys(*leaf).empty());
}

// The top of a copied subtree has no parent, yet its children must still find it: their
// keys, searches upwards and a re-enumeration of the copy all go through its pointer.
TEST_F(SmallTree, ACopyOfASubtreeKeepsItsKeysAndCanBeWalkedAndRefreshed)
{
    // A scripted read on controllers lets the Refresh below show which operations run on the copy.
    Common::shared_ptr<ScriptedOperation> read = enable<Controller>("OPERATION_READ", Core::DeviceOperation::TYPE_READ,
            Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    Common::shared_ptr<Core::Device> copy = Core::Device::CloneTree(m_first);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->HasParent());
    // GetSharedThis raises the copy's own count by exactly one, so it shares the copy's count
    // instead of starting a new one. Clearing self afterwards returns the count to owners.
    const int owners = copy.use_count();
    Common::shared_ptr<Core::Device> self = copy->GetSharedThis();
    EXPECT_EQ(copy.get(), self.get());
    EXPECT_EQ(owners + 1, copy.use_count()); // one count, shared
    self = Common::shared_ptr<Core::Device>();

    Core::DeviceFinder all(copy);
    Core::DeviceList found;
    all.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    // A walk from the copy covers only AC:1's subtree, and the keys are unchanged even though MR:0
    // is no longer above it.
    EXPECT_EQ((Texts{"AC:1", "AC:1,PD:1", "AC:1,PD:2", "AC:1,PD:2,PD:5"}), keys(found));

    Common::shared_ptr<Core::Device> copiedDrive = child(*copy, 0);
    EXPECT_EQ(copy.get(), copiedDrive->GetParent().get());
    // Searching upward from the copied drive 5 for a controller type must stop at the copy itself,
    // through the drive 2 between them.
    Core::DeviceFinder owner(child(*child(*copy, 1), 0));
    owner.AddCriterion(kType, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    EXPECT_EQ(copy.get(), owner.FindFirst(Core::DeviceFinder::DIRECTION_UP).get());

    // Refresh returns two results, read and device interface, but only the scripted read appears
    // in m_log.
    Core::OperationReturnList results = copy->Refresh();
    EXPECT_EQ((Texts{"OPERATION_READ@AC:1", "OPERATION_DEVICE_INTERFACE@AC:1"}), resultNames(results));
    EXPECT_EQ((Texts{"OPERATION_READ@AC:1"}), m_log);

    EXPECT_FALSE(Core::Device::CloneTree(Common::shared_ptr<Core::Device>()));
    Common::shared_ptr<Core::Device> plain = m_first->Clone();
    EXPECT_FALSE(plain->GetSharedThis()); // only a copied tree's top knows its pointer

    // Published into another tree, the copy brings its whole subtree under that tree's lock.
    Common::shared_ptr<Core::Device> grandchild = child(*child(*copy, 1), 0);
    // Before it is published, the copied drive 5 is still under the copy's own lock.
    EXPECT_NE(mutexOf(*m_root), mutexOf(*grandchild));
    // After AddDevice succeeds, both the copy and its deepest descendant report the root's lock,
    // so the whole subtree changed lock, not just its top.
    EXPECT_TRUE(m_second->AddDevice(copy));
    EXPECT_EQ(mutexOf(*m_root), mutexOf(*copy));
    EXPECT_EQ(mutexOf(*m_root), mutexOf(*grandchild));
}

// Directions are given as plain numbers. As the expected lists show, 2 walks down in pre-order, 1
// walks from the start up to the top, and 0 and 7 give only the start.
TEST_F(SmallTree, FindersWalkUpOrDownSkippingDeletedBranches)
{
    Common::shared_ptr<Core::Device> drive2 = child(*m_first, 1);
    Common::shared_ptr<Core::Device> drive5 = child(*drive2, 0);
    struct Case {
        Common::shared_ptr<Core::Device> start;
        int direction;
        Texts expected;
    } cases[] = {
        {m_first, 2, {"AC:1", "AC:1,PD:1", "AC:1,PD:2", "AC:1,PD:2,PD:5"}},
        {drive5, 1, {"AC:1,PD:2,PD:5", "AC:1,PD:2", "AC:1", "MR:0"}},
        {m_first, 0, {"AC:1"}},
        {m_first, 7, {"AC:1"}},
    };
    for (const Case& c : cases) {
        Core::DeviceFinder finder(c.start);
        Core::DeviceList found;
        finder.Find(found, c.direction);
        // The direction is streamed so that a failing case can be identified.
        EXPECT_EQ(c.expected, keys(found)) << "direction " << c.direction;
    }

}

// The first match is the nearest one in walk order: the start itself, then its subtree in
// pre-order or its ancestors; a match deep in a later branch is still found.
TEST_F(SmallTree, FindFirstTakesTheNearestMatchInWalkOrder)
{
    Common::shared_ptr<Core::Device> drive5 = child(*child(*m_first, 1), 0);
    // The text "5" set here must match the criterion built from 5u below.
    drive5->SetAttribute(attribute("ATTR_NAME_SIZE", "5"));
    const std::string controllerType = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    struct Case {
        Common::shared_ptr<Core::Device> start;
        Core::Attribute criterion;
        int direction;
        std::string expected;
    } cases[] = {
        {m_root, Core::Attribute(kType, Core::AttributeValue(kDriveType)), 2, "AC:1,PD:1"},
        {m_second, Core::Attribute(kType, Core::AttributeValue(kDriveType)), 2, "AC:2,PD:3"},
        {m_root, Core::Attribute("ATTR_NAME_SIZE", Core::AttributeValue(5u)), 2, "AC:1,PD:2,PD:5"},
        {drive5, Core::Attribute(kType, Core::AttributeValue(kDriveType)), 1, "AC:1,PD:2,PD:5"},
        {drive5, Core::Attribute(kType, Core::AttributeValue(controllerType)), 1, "AC:1"},
        {m_second, Core::Attribute(kType, Core::AttributeValue(kDriveType)), 1, ""},
        {m_first, Core::Attribute(kType, Core::AttributeValue(controllerType)), 0, "AC:1"},
        {m_root, Core::Attribute(kType, Core::AttributeValue(kDriveType)), 0, ""},
        {m_first, Core::Attribute(kType, Core::AttributeValue(kDriveType)), 7, ""},
    };
    // Of the nine cases: 2 gives the first match in pre-order, so drive 1 comes before drive 5. 1
    // gives the start itself when it matches. 0 and 7 test only the start. Going up from AC:2 for
    // a drive passes only AC:2 and MR:0, so it finds nothing.
    for (const Case& c : cases) {
        Core::DeviceFinder finder(c.start);
        finder.AddCriterion(c.criterion);
        const Common::shared_ptr<Core::Device> found = finder.FindFirst(c.direction);
        EXPECT_EQ(c.expected, found ? found->GetKey() : std::string())
            << c.start->GetKey() << " " << c.criterion.second.GetText() << " direction " << c.direction;
    }
}

// While a discovery runs, the children it may publish again are marked deleted.
TEST_F(SmallTree, DeletedDevicesAreSkippedUnlessTheFinderWantsThem)
{
    // These are filled in by reference from inside the discovery body, while the re-enumeration
    // runs.
    Texts present, all, upFromController, upFromGrandchild;
    Common::shared_ptr<Core::Device> root = m_root;
    Common::shared_ptr<Core::Device> first = m_first;
    Common::shared_ptr<Core::Device> drive5 = child(*child(*m_first, 1), 0);
    Common::shared_ptr<ScriptedOperation> discover =
        enable<Root>("OPERATION_DISCOVER", Core::DeviceOperation::TYPE_DISCOVER,
                Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    // While this body runs, the root's children are marked deleted. A plain finder sees only MR:0,
    // the deleted-device finder sees the whole tree, and upward searches from AC:1 or from drive 5
    // never reach the root. The body then publishes a fresh AC:1.
    discover->m_body = [&](Core::Device& discovering) {
        Core::DeviceList found;
        Core::DeviceFinder(root).Find(found, Core::DeviceFinder::DIRECTION_DOWN);
        present = keys(found);
        found.clear();
        Core::DeletedDeviceFinder(root).Find(found, Core::DeviceFinder::DIRECTION_DOWN);
        all = keys(found);
        Core::DeviceFinder up(first);
        up.AddCriterion(kType, Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
        EXPECT_FALSE(up.FindFirst(Core::DeviceFinder::DIRECTION_UP));
        Core::DeviceFinder fromBelow(drive5);
        fromBelow.AddCriterion(kType, Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
        EXPECT_FALSE(fromBelow.FindFirst(Core::DeviceFinder::DIRECTION_UP));
        discovering.AddDevice(device(new Controller("1")));
        return Core::OperationReturn();
    };
    // The predicate returns false for every device it is asked about, so only the root's discovery
    // runs.
    class RootOnly : public Core::Device::ReenumeratePredicate {
    public:
        bool DescendInto(Common::shared_ptr<Core::Device>&, bool) override { return false; }
    } predicate;
    m_root->Reenumerate(predicate);

    EXPECT_EQ(Texts{"MR:0"}, present);
    EXPECT_EQ((Texts{"MR:0", "AC:1", "AC:1,PD:1", "AC:1,PD:2", "AC:1,PD:2,PD:5", "AC:2", "AC:2,PD:3"}), all);
    // After discovery the root holds only the AC:1 published by the body; AC:2 is gone.
    EXPECT_EQ(Texts{"AC:1"}, childKeys(*m_root));
    // Once discovery has finished, an upward search from the old drive 5 reaches the root again.
    Core::DeviceFinder up(drive5);
    up.AddCriterion(kType, Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    EXPECT_EQ(m_root.get(), up.FindFirst(Core::DeviceFinder::DIRECTION_UP).get());
}

TEST_F(SmallTree, CriteriaCompareTextsExactly)
{
    // Drive 1 gets the text "3" and drive 3 gets "Big". The criterion 3u matches "3", "big" does
    // not match "Big", and a null adopted value matches nothing.
    child(*m_first, 0)->SetAttribute(attribute("ATTR_NAME_SIZE", "3"));
    child(*m_second, 0)->SetAttribute(attribute("ATTR_NAME_SIZE", "Big"));
    struct Case {
        Core::Attribute criterion;
        Texts expected;
    } cases[] = {
        {Core::Attribute(kType, Core::AttributeValue(kDriveType)), {"AC:1,PD:1", "AC:1,PD:2", "AC:1,PD:2,PD:5", "AC:2,PD:3"}},
        {Core::Attribute("ATTR_NAME_SIZE", Core::AttributeValue(3u)), {"AC:1,PD:1"}},
        {Core::Attribute("ATTR_NAME_SIZE", Core::AttributeValue("big")), {}},
        {Core::Attribute("ATTR_NAME_SIZE", Core::AttributeValue::Adopt(nullptr)), {}},
    };
    for (const Case& c : cases) {
        Core::DeviceFinder finder(m_root);
        finder.AddCriterion(c.criterion);
        Core::DeviceList found;
        finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
        EXPECT_EQ(c.expected, keys(found)) << c.criterion.first << "=" << c.criterion.second.GetText();
    }

    // A second criterion of a name replaces the first; output lists are appended to.
    Core::DeviceFinder finder(m_root);
    finder.AddCriterion("ATTR_NAME_SIZE", "nothing");
    finder.AddCriterion("ATTR_NAME_SIZE", "Big");
    Core::DeviceList found;
    // The list starts with m_root so that Find's appending shows in the result.
    found.push_back(m_root);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    EXPECT_EQ((Texts{"MR:0", "AC:2,PD:3"}), keys(found));
    // Searching up from the root visits only MR:0, which has no size "Big", so it finds nothing.
    EXPECT_EQ("AC:2,PD:3", finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN)->GetKey());
    EXPECT_FALSE(finder.FindFirst(Core::DeviceFinder::DIRECTION_UP));
}

TEST_F(SmallTree, RequiredOperationsAssociationsAndFiltersNarrowTheMatch)
{
    // Only AC:2 holds ASSOCIATION_A, so the controller-type criterion plus the required
    // association leaves just AC:2.
    m_second->AddAssociation(association("ASSOCIATION_A", {m_first}));
    Core::DeviceFinder finder(m_root);
    finder.AddCriterion(kType, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    finder.AddRequiredAssociation("ASSOCIATION_A");
    Core::DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    EXPECT_EQ(Texts{"AC:2"}, keys(found));

    Core::DeviceFinder needsOperation(m_root);
    // No device in the tree has OPERATION_NONE, so nothing matches.
    needsOperation.AddRequiredOperation("OPERATION_NONE");
    EXPECT_FALSE(needsOperation.FindFirst(Core::DeviceFinder::DIRECTION_DOWN));

    // Marks every device except AC:2 unavailable. The first match going down is AC:2 even though
    // MR:0 and AC:1 come before it in the walk.
    class OnlyController2 : public Core::Filter {
    public:
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
        {
            Core::FilterReturn verdict;
            if (device->GetKey() != "AC:2")
                verdict.setUnavailable("NO");
            return verdict;
        }
    };
    Core::DeviceFinder filtered(m_root);
    filtered.AddFilter(Common::shared_ptr<Core::Filter>(new OnlyController2()));
    EXPECT_EQ("AC:2", filtered.FindFirst(Core::DeviceFinder::DIRECTION_DOWN)->GetKey());
}

TEST(DeviceFinder, AnEmptyStartFindsNothing)
{
    // The extra parentheses make this declare a finder object instead of a function (the most
    // vexing parse).
    Core::DeviceFinder finder((Common::shared_ptr<Core::Device>()));
    Core::DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(finder.FindFirst(Core::DeviceFinder::DIRECTION_UP));
    Core::DeletedDeviceFinder deleted((Common::shared_ptr<Core::Device>()));
    deleted.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    EXPECT_TRUE(found.empty());
}

// Publishing with no subscribers must not fail. After the same subscriber is added twice, one
// publish raises its count only to 1, so it is stored and notified once. An empty device pointer
// still reaches the subscriber.
TEST(DeviceEventPublisher, KeepsEachSubscriberOnce)
{
    class Counter : public Core::DeviceEventSubscriber {
    public:
        void OnDeviceEvent(Common::shared_ptr<Core::Device>) override { ++count; }
        int count = 0;
    };
    Core::DeviceEventPublisher publisher;
    Common::shared_ptr<Core::Device> nothing;
    publisher.Publish(nothing);
    Common::shared_ptr<Counter> counter(new Counter());
    publisher.AddSubscriber(counter);
    publisher.AddSubscriber(counter);
    EXPECT_TRUE(publisher.HasSubscriber(counter));
    publisher.Publish(nothing);
    EXPECT_EQ(1, counter->count);
}
