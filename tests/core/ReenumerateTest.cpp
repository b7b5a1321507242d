/*
 * Drives Device::Reenumerate, Refresh, Reset and the predicates that steer them, using scripted
 * operations registered per device kind. A reenumeration runs discover, read, association and
 * write operations across the tree in passes, adds and merges the devices that discovery
 * publishes, and detaches those that are not published again. m_log records each run as NAME@KEY,
 * and results end with an OPERATION_DEVICE_INTERFACE record. The fixture's discovery bodies
 * publish whatever m_inventory holds when they run, so a test edits the inventory between passes
 * to add or remove devices.
 */
#include "core/DefaultReenumeratePredicate.h"
#include "core/DeviceEventSubscriber.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "core/vocabulary/ZOLTMod.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace Test;
using Core::DeviceOperation;
namespace Names = Interface::ZOLTMod::OperationReturn;

namespace {

typedef std::vector<std::string> Texts;

// What the discovery of each parent publishes, by the parent's key.
struct Inventory {
    // Controller ids that the root's discovery adds.
    std::vector<std::string> controllers;
    // Drive indexes per controller key, for example "AC:1" to {1, 2}.
    std::map<std::string, std::vector<int> > drives;
};

} // namespace

class ReenumerateTest : public TreeFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because the root and the operation registry come from
        // it.
        TreeFixture::SetUp();
        // The lambdas capture this reference, so each run reads the inventory as it stands at that
        // moment, not as it was in SetUp.
        Inventory& inventory = m_inventory;
        m_discoverControllers = enable<Root>("OPERATION_DISCOVER_CONTROLLERS", DeviceOperation::TYPE_DISCOVER,
                DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        m_discoverControllers->m_body = [&inventory](Core::Device& root) {
            for (const std::string& id : inventory.controllers)
                root.AddDevice(device(new Controller(id)));
            return Core::OperationReturn();
        };
        m_discoverDrives = enable<Controller>("OPERATION_DISCOVER_DRIVES", DeviceOperation::TYPE_DISCOVER,
                DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        m_discoverDrives->m_body = [&inventory](Core::Device& controller) {
            // operator[] inserts an empty list for a controller with no entry, so that controller
            // discovers no drives.
            for (int index : inventory.drives[controller.GetKey()])
                controller.AddDevice(device(new Drive(index)));
            return Core::OperationReturn();
        };
    }

    Core::OperationReturnList reenumerate()
    {
        // The base predicate, which lets every device and operation take part.
        Core::Device::ReenumeratePredicate everything;
        return m_root->Reenumerate(everything);
    }

    // Lists each controller key followed by its drives' keys, for example AC:1, AC:1,PD:1, AC:2.
    Texts treeKeys()
    {
        Texts keys;
        for (const std::string& controller : childKeys(*m_root)) {
            keys.push_back(controller);
            // Looks the controller up by key among the root's children, because childKeys gives
            // only keys.
            for (Core::DeviceList::iterator it = m_root->ChildrenBegin(); it != m_root->ChildrenEnd(); ++it) {
                if ((*it)->GetKey() == controller) {
                    for (const std::string& drive : childKeys(**it))
                        keys.push_back(drive);
                }
            }
        }
        return keys;
    }

    Inventory m_inventory;
    Common::shared_ptr<ScriptedOperation> m_discoverControllers;
    Common::shared_ptr<ScriptedOperation> m_discoverDrives;
};

TEST_F(ReenumerateTest, ChildrenAreKeptAddedAndRemovedAcrossTwoPasses)
{
    m_inventory.controllers = {"1", "2"};
    m_inventory.drives["AC:1"] = {1, 2};
    m_inventory.drives["AC:2"] = {1};
    reenumerate();
    EXPECT_EQ((Texts{"AC:1", "AC:1,PD:1", "AC:1,PD:2", "AC:2", "AC:2,PD:1"}), treeKeys());
    Common::shared_ptr<Core::Device> keptController = child(*m_root, 0);
    Common::shared_ptr<Core::Device> keptDrive = child(*keptController, 1);
    Common::shared_ptr<Core::Device> goneController = child(*m_root, 1);
    Common::shared_ptr<Core::Device> goneDrive = child(*goneController, 0);

    m_inventory.controllers = {"1", "3"};
    m_inventory.drives["AC:1"] = {2, 3};
    m_inventory.drives["AC:3"] = {4};
    // Controller 2 and drive 1 are no longer published, while controller 3 and drive 3 are new.
    reenumerate();
    EXPECT_EQ((Texts{"AC:1", "AC:1,PD:2", "AC:1,PD:3", "AC:3", "AC:3,PD:4"}), treeKeys());
    // Devices that are published again keep their objects; the kept drive PD:2 moves from index 1
    // to index 0.
    EXPECT_EQ(keptController.get(), child(*m_root, 0).get());
    EXPECT_EQ(keptDrive.get(), child(*keptController, 0).get());
    EXPECT_TRUE(keptDrive->IsPresent());
    // The vanished controller is detached, and its drive is marked absent.
    EXPECT_FALSE(goneController->HasParent());
    EXPECT_FALSE(goneDrive->IsPresent());
}

TEST_F(ReenumerateTest, PassesRunInTheirOrderAndEndWithAClosingRecord)
{
    m_inventory.controllers = {"1"};
    m_inventory.drives["AC:1"] = {1};
    enable<Root>("OPERATION_READ_ROOT", DeviceOperation::TYPE_READ, DeviceOperation::MASK_EVERY_PASS);
    enable<Drive>("OPERATION_READ_DRIVE", DeviceOperation::TYPE_READ, DeviceOperation::MASK_EVERY_PASS);
    enable<Drive>("OPERATION_READ_NEVER", DeviceOperation::TYPE_READ, DeviceOperation::MASK_NO_PASS);
    enable<Controller>("OPERATION_ASSOCIATE", DeviceOperation::TYPE_ASSOCIATION,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    enable<Controller>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE, DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);

    Core::OperationReturnList results = reenumerate();
    // Discovery runs top-down, then the association pass, then a second run of MASK_EVERY_PASS
    // reads, marked with a trailing ^. READ_NEVER and WRITE never run.
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_CONTROLLERS@MR:0", "OPERATION_READ_ROOT@MR:0", "OPERATION_DISCOVER_DRIVES@AC:1",
                     "OPERATION_READ_DRIVE@AC:1,PD:1", "OPERATION_ASSOCIATE@AC:1", "OPERATION_READ_DRIVE@AC:1,PD:1^",
                     "OPERATION_READ_ROOT@MR:0^"}),
              m_log);
    Texts expected = m_log;
    for (std::string& entry : expected) {
        // Results carry the same names as the log without the ^ marker.
        if (entry.back() == '^')
            entry.pop_back();
    }
    // Every reenumeration ends with a closing OPERATION_DEVICE_INTERFACE record for the starting
    // device.
    expected.push_back("OPERATION_DEVICE_INTERFACE@MR:0");
    EXPECT_EQ(expected, resultNames(results));
    EXPECT_TRUE(results.begin()->IsSuccess());

    Common::shared_ptr<Core::Device> drive = child(*child(*m_root, 0), 0);
    // Operations stay registered whether or not they ran, and only discovery and write remain on
    // the controller.
    EXPECT_EQ((Texts{"OPERATION_READ_DRIVE", "OPERATION_READ_NEVER"}), operationNames(*drive));
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_DRIVES", "OPERATION_WRITE"}), operationNames(*child(*m_root, 0)));
}

TEST_F(ReenumerateTest, OperationsSeeTheReenumerationContextOnlyWhileTheyRun)
{
    m_inventory.controllers = {"1"};
    Common::shared_ptr<ScriptedOperation> read = enable<Controller>("OPERATION_READ", DeviceOperation::TYPE_READ,
            DeviceOperation::MASK_EVERY_PASS);
    Common::shared_ptr<Core::OperationContext> topDown;
    // Stores the context of the first run only, so a later run cannot overwrite it.
    read->m_body = [&read, &topDown](Core::Device&) {
        if (!topDown)
            topDown = read->context();
        return Core::OperationReturn();
    };
    reenumerate();
    ASSERT_TRUE(topDown);
    EXPECT_EQ("MR:0", topDown->getAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID));
    ASSERT_TRUE(read->m_contextSeen);
    EXPECT_TRUE(read->m_contextSeen->isBottomUp());
    // The bottom-up run sees the same context object as the top-down run, now marked as bottom-up.
    EXPECT_EQ(topDown.get(), read->m_contextSeen.get());
    ASSERT_TRUE(read->context());
    // After the reenumeration the operation holds a fresh context with no source device id.
    EXPECT_NE(topDown.get(), read->context().get());
    EXPECT_FALSE(read->context()->isBottomUp());
    EXPECT_FALSE(read->context()->hasAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID));
}

TEST_F(ReenumerateTest, RefusedOperationsLeaveRecordsInsteadOfRunning)
{
    m_inventory.controllers = {"1"};
    Common::shared_ptr<ScriptedOperation> read = enable<Controller>("OPERATION_READ", DeviceOperation::TYPE_READ,
            DeviceOperation::MASK_EVERY_PASS);
    // A filter that returns false keeps the read from running and from being registered.
    read->m_accepts = [](Core::Device&) { return false; };
    Common::shared_ptr<ScriptedOperation> write = enable<Controller>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    write->m_accepts = [](Core::Device&) { return false; };
    reenumerate();

    Common::shared_ptr<Core::Device> controller = child(*m_root, 0);
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_CONTROLLERS@MR:0", "OPERATION_DISCOVER_DRIVES@AC:1"}), m_log);
    EXPECT_EQ(Texts{"OPERATION_DISCOVER_DRIVES"}, operationNames(*controller));
    EXPECT_FALSE(controller->GetOperation("OPERATION_WRITE"));
    // A refused write is recorded as unavailable instead of registered.
    EXPECT_TRUE(controller->HasUnavailableOperation("OPERATION_WRITE"));
    Common::shared_ptr<Core::AttributeSource> record = controller->GetUnavailableOperation("OPERATION_READ");
    ASSERT_TRUE(record);
    // A refused operation leaves a record with the not-applicable reason.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              record->GetAttributeString(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
}

TEST_F(ReenumerateTest, TopLevelPredicateFromTheRootLeavesControllersBare)
{
    m_inventory.controllers = {"1"};
    m_inventory.drives["AC:1"] = {1};
    reenumerate();
    ASSERT_EQ(1u, childKeys(*child(*m_root, 0)).size());
    m_log.clear();
    enable<Controller>("OPERATION_ASSOCIATE", DeviceOperation::TYPE_ASSOCIATION,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    enable<Controller>("OPERATION_READ", DeviceOperation::TYPE_READ, DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    Common::shared_ptr<ScriptedOperation> write = enable<Controller>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    int filterRuns = 0;
    // Always accepts, and counts how many times the filter ran.
    write->m_accepts = [&filterRuns](Core::Device&) { return ++filterRuns > 0; };

    YLMCOMMON::TopLevelReenumeratePredicate topLevel(m_root);
    m_root->Reenumerate(topLevel);
    Common::shared_ptr<Core::Device> controller = child(*m_root, 0);
    // From the root, the top-level predicate discovers controllers but not drives, and it still
    // runs the controller's read.
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_CONTROLLERS@MR:0", "OPERATION_READ@AC:1"}), m_log);
    // The controller's drive was not published again, so it is removed.
    EXPECT_TRUE(childKeys(*controller).empty());
    EXPECT_EQ(0, filterRuns); // write registration waits for the first read of the lists
    EXPECT_TRUE(controller->HasOperation("OPERATION_WRITE"));
    // The first query of the write operation runs its filter once; later queries reuse that
    // result.
    EXPECT_EQ(1, filterRuns);
    controller->HasOperation("OPERATION_WRITE");
    EXPECT_EQ(1, filterRuns);

    // The same predicate started at a controller discovers below it.
    m_log.clear();
    YLMCOMMON::TopLevelReenumeratePredicate fromController(controller);
    controller->Reenumerate(fromController);
    // Started at the controller, the same predicate runs drive discovery below it.
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_DRIVES@AC:1", "OPERATION_READ@AC:1"}), m_log);
    EXPECT_EQ(Texts{"AC:1,PD:1"}, childKeys(*controller));
}

TEST_F(ReenumerateTest, RefreshRunsTheDevicesOwnReadsAndAssociationsOnly)
{
    m_inventory.controllers = {"1"};
    m_inventory.drives["AC:1"] = {1};
    reenumerate();
    m_log.clear();
    // The inventory is emptied, so any discovery would remove devices; the unchanged tree
    // afterwards shows that Refresh runs no discovery.
    m_inventory.controllers.clear();
    enable<Root>("OPERATION_READ_TOP", DeviceOperation::TYPE_READ, DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    enable<Root>("OPERATION_READ_BOTH", DeviceOperation::TYPE_READ, DeviceOperation::MASK_EVERY_PASS);
    enable<Root>("OPERATION_ASSOCIATE", DeviceOperation::TYPE_ASSOCIATION,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    enable<Root>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE, DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    enable<Drive>("OPERATION_READ_DRIVE", DeviceOperation::TYPE_READ, DeviceOperation::MASK_EVERY_PASS);

    Core::OperationReturnList results = m_root->Refresh();
    // Only the root's reads and associations run, with the every-pass read repeated; writes and
    // the drive's reads do not run.
    EXPECT_EQ((Texts{"OPERATION_READ_TOP@MR:0", "OPERATION_READ_BOTH@MR:0", "OPERATION_ASSOCIATE@MR:0",
                     "OPERATION_READ_BOTH@MR:0^"}),
              m_log);
    EXPECT_EQ("OPERATION_DEVICE_INTERFACE@MR:0", resultNames(results).back());
    EXPECT_EQ(Texts{"AC:1"}, childKeys(*m_root));
    EXPECT_EQ(Texts{"AC:1,PD:1"}, childKeys(*child(*m_root, 0)));
    EXPECT_TRUE(m_root->HasOperation("OPERATION_WRITE"));
}

TEST_F(ReenumerateTest, ResetDropsTheSubtreeAndRunsNothing)
{
    m_inventory.controllers = {"1"};
    m_inventory.drives["AC:1"] = {1};
    reenumerate();
    Common::shared_ptr<Core::Device> controller = child(*m_root, 0);
    m_root->AddAssociation(association("ASSOCIATION_A", {controller}));
    controller->AddAssociation(association("ASSOCIATION_A", {m_root}));
    enable<Root>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE, DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    m_log.clear();

    Core::OperationReturnList results = m_root->Reset();
    // Reset runs no operation and returns only the closing record.
    EXPECT_EQ(Texts{"OPERATION_DEVICE_INTERFACE@MR:0"}, resultNames(results));
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(childKeys(*m_root).empty());
    // The associations on both ends are cleared, along with the children.
    EXPECT_EQ(m_root->AssociationsBegin(), m_root->AssociationsEnd());
    EXPECT_EQ(controller->AssociationsBegin(), controller->AssociationsEnd());
    // Only the discovery registration survives a Reset.
    EXPECT_EQ(Texts{"OPERATION_DISCOVER_CONTROLLERS"}, operationNames(*m_root));
}

TEST_F(ReenumerateTest, ResetWriteOperationsFiltersTheWritesAgain)
{
    m_inventory.controllers = {"1"};
    Common::shared_ptr<ScriptedOperation> write = enable<Controller>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    bool accept = true;
    write->m_accepts = [&accept](Core::Device&) { return accept; };
    reenumerate();
    Common::shared_ptr<Core::Device> controller = child(*m_root, 0);
    EXPECT_TRUE(controller->HasOperation("OPERATION_WRITE"));

    accept = false;
    // Runs the write filter again; a refusal moves the write from registered to unavailable.
    controller->ResetWriteOperations();
    EXPECT_EQ(Texts{"OPERATION_DISCOVER_DRIVES"}, operationNames(*controller));
    EXPECT_TRUE(controller->HasUnavailableOperation("OPERATION_WRITE"));
    accept = true;
    // Once accepted again, the write returns to the list and its unavailable record is cleared.
    controller->ResetWriteOperations();
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_DRIVES", "OPERATION_WRITE"}), operationNames(*controller));
    EXPECT_FALSE(controller->HasUnavailableOperation("OPERATION_WRITE"));
}

TEST_F(ReenumerateTest, PredicatesDecidePerDeviceAndPerOperation)
{
    class NoDrivesNoDescent : public Core::Device::ReenumeratePredicate {
    public:
        // Skips discovery for AC:2 only.
        bool RunDiscoverOperation(Common::shared_ptr<Core::Device>& device, std::string&) override
        {
            return device->GetKey() != "AC:2";
        }
        bool DescendInto(Common::shared_ptr<Core::Device>& device, bool processing) override
        {
            // Records each call; "?" marks calls with processing set to false.
            descents.insert(device->GetKey() + (processing ? "" : "?"));
            return device->GetKey() != "AC:1";
        }
        // AC:2 marks none of its children deleted, so its drive is kept although it is not
        // published again.
        bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>& device) override { return device->GetKey() != "AC:2"; }
        std::set<std::string> descents;
    };
    m_inventory.controllers = {"1", "2"};
    m_inventory.drives["AC:1"] = {1};
    m_inventory.drives["AC:2"] = {1};
    reenumerate();
    m_inventory.drives["AC:1"] = {};
    m_inventory.drives["AC:2"] = {};
    m_log.clear();

    NoDrivesNoDescent predicate;
    m_root->Reenumerate(predicate);
    // AC:2 runs no discovery and marks nothing, so its drive stays; AC:1's goes.
    EXPECT_EQ((Texts{"OPERATION_DISCOVER_CONTROLLERS@MR:0", "OPERATION_DISCOVER_DRIVES@AC:1"}), m_log);
    EXPECT_TRUE(childKeys(*child(*m_root, 0)).empty());
    EXPECT_EQ(Texts{"AC:2,PD:1"}, childKeys(*child(*m_root, 1)));
    // Every device still in the tree, including AC:2's drive, is asked in both modes; AC:1's drive
    // has been removed by then and is never asked.
    EXPECT_EQ((std::set<std::string>{"MR:0?", "AC:1?", "AC:2?", "AC:2,PD:1?", "MR:0", "AC:1", "AC:2", "AC:2,PD:1"}),
              predicate.descents);
}

namespace {

// Global because the callback is a plain function with no captured state.
Texts g_called;

void remember(Common::shared_ptr<Core::Device> device) { g_called.push_back(device->GetKey()); }

} // namespace

TEST_F(ReenumerateTest, CallbackPredicatesHearOfEveryProcessedDevice)
{
    m_inventory.controllers = {"1"};
    m_inventory.drives["AC:1"] = {1};
    g_called.clear();
    YLMCOMMON::ReenumeratePredicateWithCallback everything(remember);
    m_root->Reenumerate(everything);
    // Four processing phases reach each device; the preparation walk does not count.
    EXPECT_EQ(4, std::count(g_called.begin(), g_called.end(), "AC:1,PD:1"));
    EXPECT_EQ(4, std::count(g_called.begin(), g_called.end(), "MR:0"));

    g_called.clear();
    YLMCOMMON::TopLevelReenumeratePredicateWithCallback topLevel(m_root, remember);
    m_root->Reenumerate(topLevel);
    // The top-level predicate processes the controller but never its drive.
    EXPECT_EQ(4, std::count(g_called.begin(), g_called.end(), "AC:1"));
    EXPECT_EQ(0, std::count(g_called.begin(), g_called.end(), "AC:1,PD:1"));

    // A null callback has to be tolerated without any call being made.
    YLMCOMMON::ReenumeratePredicateWithCallback silent(nullptr);
    m_root->Reenumerate(silent);
}

TEST(DefaultReenumeratePredicate, DiscoversBelowControllersOnlyWhenNotStartedAtTheRoot)
{
    Common::shared_ptr<Core::Device> root = device(new Root());
    Common::shared_ptr<Core::Device> controller = device(new Controller("1"));
    Common::shared_ptr<Core::Device> drive = device(new Drive(1));
    Common::shared_ptr<Core::Device> none;
    std::string name = "OPERATION_ANY";

    Interface::StorageMod::DefaultReenumeratePredicate fromRoot(root);
    EXPECT_TRUE(fromRoot.RunDiscoverOperation(root, name));
    // From the root, controllers skip discovery while the root and drives run it; a null device
    // never runs it.
    EXPECT_FALSE(fromRoot.RunDiscoverOperation(controller, name));
    EXPECT_TRUE(fromRoot.RunDiscoverOperation(drive, name));
    EXPECT_FALSE(fromRoot.RunDiscoverOperation(none, name));

    Interface::StorageMod::DefaultReenumeratePredicate fromController(controller);
    EXPECT_TRUE(fromController.RunDiscoverOperation(controller, name));
    EXPECT_FALSE(fromController.RunDiscoverOperation(none, name));
    Interface::StorageMod::DefaultReenumeratePredicate fromNothing(none);
    // With no starting device, a controller runs discovery.
    EXPECT_TRUE(fromNothing.RunDiscoverOperation(controller, name));
}

namespace {

class Recorder : public Core::DeviceEventSubscriber {
public:
    // Records each device handed to the subscriber, or "(null)" for an empty pointer.
    void OnDeviceEvent(Common::shared_ptr<Core::Device> device) override
    {
        keys.push_back(device ? device->GetKey() : "(null)");
    }
    Texts keys;
};

} // namespace

TEST_F(ReenumerateTest, SubscribersHearOfAReenumerationBeforeItStarts)
{
    Common::shared_ptr<Recorder> recorder(new Recorder());
    // Only the before-reenumerate event type is accepted; any other type is refused.
    EXPECT_FALSE(Core::Device::SubscribeDeviceEvent("OTHER_EVENT", recorder));
    EXPECT_TRUE(Core::Device::SubscribeDeviceEvent(
        Interface::ZOLTMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE, recorder));
    // Subscribing the same recorder twice is accepted, yet it hears each event once.
    EXPECT_TRUE(Core::Device::SubscribeDeviceEvent(
        Interface::ZOLTMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE, recorder));
    m_root->Refresh();
    // The event fires once, for the device where the Refresh starts, before any operation runs.
    EXPECT_EQ(Texts{"MR:0"}, recorder->keys);
}

TEST_F(ReenumerateTest, ADeviceOutsideAnyTreeOnlyGetsItsClosingRecord)
{
    Common::shared_ptr<Core::Device> loose = device(new Controller("9"));
    enable<Controller>("OPERATION_READ", DeviceOperation::TYPE_READ, DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    Common::shared_ptr<Recorder> recorder(new Recorder());
    Core::Device::SubscribeDeviceEvent(Interface::ZOLTMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE,
                                       recorder);
    // A device with no tree around it runs nothing and produces only the closing record.
    Core::OperationReturnList results = loose->Refresh();
    EXPECT_EQ(Texts{"OPERATION_DEVICE_INTERFACE@AC:9"}, resultNames(results));
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(recorder->keys.empty()); // it has no pointer to hand out
}

// Subscribers made in a scope are gone after it; the publisher before it is back.
TEST_F(ReenumerateTest, ScopedPublisherRestoresTheSubscribersBeforeIt)
{
    const char* const beforeReenumerate = Interface::ZOLTMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE;
    Common::shared_ptr<Recorder> outer(new Recorder());
    Common::shared_ptr<Recorder> inner(new Recorder());
    Core::Device::SubscribeDeviceEvent(beforeReenumerate, outer);
    {
        // While scoped exists, new subscriptions go to a fresh publisher, and the earlier one is
        // restored when scoped goes out of scope.
        Core::ScopedDeviceEventPublisher scoped;
        Core::Device::SubscribeDeviceEvent(beforeReenumerate, inner);
        m_root->Refresh();
    }
    m_root->Refresh();
    // Inside the scope only inner hears the event; after the scope only outer does, so each
    // records a single key.
    EXPECT_EQ(Texts{"MR:0"}, outer->keys);
    EXPECT_EQ(Texts{"MR:0"}, inner->keys);
}
