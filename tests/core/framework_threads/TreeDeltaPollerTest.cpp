/*
 * Tests the tree-delta event source. Subscribing to a root is expected to start a poller thread
 * that rediscovers a private copy of the tree and reports new and deleted devices as events; the
 * last unsubscribe stops it. The fixture installs a fake clock, registers DiscoverTestDrives as
 * ModRoot's only operation, shows drive 1 and enumerates a root so the root starts with one child.
 * Subscribers record events under a mutex, and the test thread waits on a condition variable until
 * the event it expects arrives.
 */
#include "core/EventSourceRegistry.h"
#include "core/Module.h"
#include "core/TreeDeltaEventSource.h"
#include "core/vocabulary/Framework.h"

#include "common/Clock.h"
#include "framework/TestKinds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace ZOLT = Interface::ZOLTMod;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Collects events from the poller thread; the test thread waits for the one it expects.
class RecordingSubscriber : public Core::EventSubscriber {
public:
    // Runs on the poller thread; each event is stored as "qualifier key", the format newDevice and
    // deletedDevice build, and all waiters are woken.
    void OnEvent(Core::AttributeSource& event) override
    {
        std::lock_guard<std::mutex> held(m_lock);
        m_events.push_back(event.GetAttributeString(ZOLT::Event::ATTR_NAME_EVENT_QUALIFIER) + " "
                           + event.GetAttributeString(ZOLT::Event::ATTR_NAME_UNIQUE_ID));
        m_arrived.notify_all();
    }

    // A generous bound that only a broken poller ever reaches.
    bool waitFor(const std::string& event)
    {
        std::unique_lock<std::mutex> held(m_lock);
        // The predicate is checked again after each wakeup, so the result is false only after 20
        // seconds pass without the event.
        return m_arrived.wait_for(held, std::chrono::seconds(20), [&] { return count(event) > 0; });
    }

    int countOf(const std::string& event)
    {
        std::lock_guard<std::mutex> held(m_lock);
        return count(event);
    }

private:
    // The caller must hold m_lock; each exact match adds 1 through the bool-to-int conversion.
    int count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& seen : m_events)
            n += seen == event;
        return n;
    }

    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_events;
};

// Builds a source map with a single tree-delta entry; a null interval leaves out the poll-interval
// attribute altogether.
EventSubscription::SourceMap treeDelta(const char* interval)
{
    EventSubscription::SourceMap sources;
    Core::EventSourceAttributes& attributes
        = sources[ZOLT::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA];
    if (interval != nullptr)
        attributes[ZOLT::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY]
            = Core::AttributeValue(interval);
    return sources;
}

std::string newDevice(const std::string& key)
{
    return std::string(ZOLT::Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE) + " " + key;
}

std::string deletedDevice(const std::string& key)
{
    return std::string(ZOLT::Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE) + " " + key;
}

int childCount(Core::Device& device)
{
    int n = 0;
    // Counts direct children only, by walking the child iterator range.
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        ++n;
    return n;
}

class TreeDeltaPollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Initialisation registers the tree-delta source entry that the subscriptions look up.
        initializeDeviceModule(false, false);
        // Cleared first so discovery on ModRoot runs only DiscoverTestDrives, whatever an earlier
        // test left in the static list.
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.push_back(
            Common::shared_ptr<Core::DeviceOperation>(new FrameworkTest::DiscoverTestDrives()));
        FrameworkTest::Hardware::show(1);
        root = (new Schema::ModRoot())->GetSharedThis();
        Core::Device::ReenumeratePredicate everything;
        // Enumerating now gives the root drive 1 as its only child before any subscription.
        root->Reenumerate(everything);
    }
    void TearDown() override
    {
        // Hides both indexes so the static hardware set is empty for the next test.
        FrameworkTest::Hardware::hide(1);
        FrameworkTest::Hardware::hide(2);
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
    }

    Common::FakeClock clock;
    // Declared after clock, so it is built after the fake clock and destroyed before it.
    Common::ScopedClock installed{clock};
    DevicePtr root;
    Common::shared_ptr<Core::EventContext> context{new Core::EventContext()};
};

} // namespace

TEST_F(TreeDeltaPollerTest, DeliversChangesOfThePrivateCopyAndStopsWithTheLastSubscriber)
{
    RecordingSubscriber* recorder = new RecordingSubscriber();
    Common::shared_ptr<Core::EventSubscriber> subscriber(recorder);
    const std::string driveOne = root->GetKey() + ",TD:1";
    const std::string driveTwo = root->GetKey() + ",TD:2";
    ASSERT_EQ(1, childCount(*root));
    {
        // The subscription lives only in this block, so releasing it at the closing brace is the
        // last unsubscribe.
        Common::shared_ptr<EventSubscription> subscription = EventSubscription::Create(treeDelta("1000"));
        ASSERT_TRUE(subscription->Accepts(root));
        subscription->Subscribe(root, subscriber, context);

        // Showing drive 2 and then hiding drive 1 are expected to arrive as one new-device event
        // and one deleted-device event.
        FrameworkTest::Hardware::show(2);
        EXPECT_TRUE(recorder->waitFor(newDevice(driveTwo)));
        FrameworkTest::Hardware::hide(1);
        EXPECT_TRUE(recorder->waitFor(deletedDevice(driveOne)));
    }
    // Stopped: nothing more arrives, and the application's own tree was never polled.
    const int seen = recorder->countOf(newDevice(driveTwo));
    EXPECT_EQ(1, seen);
    // The root still has only drive 1, because the poller works on its own copy.
    EXPECT_EQ(1, childCount(*root));
    // The poller sleeps through the installed fake clock, whose count of sleeps is read here.
    EXPECT_GE(clock.sleepCount(), 2u);
}

TEST_F(TreeDeltaPollerTest, SubscribersOfOneRootShareOnePollerAndEveryEvent)
{
    RecordingSubscriber* first = new RecordingSubscriber();
    RecordingSubscriber* second = new RecordingSubscriber();
    Common::shared_ptr<Core::EventSubscriber> firstSubscriber(first);
    Common::shared_ptr<Core::EventSubscriber> secondSubscriber(second);
    const std::string driveTwo = root->GetKey() + ",TD:2";

    Common::shared_ptr<EventSubscription> one = EventSubscription::Create(treeDelta("5000"));
    Common::shared_ptr<EventSubscription> two = EventSubscription::Create(treeDelta("2000"));
    one->Subscribe(root, firstSubscriber, context);
    two->Subscribe(root, secondSubscriber, context);
    // Both subscriptions share the one source instance held in the registry, and its interval is
    // the lower wish, 2000 rather than 5000.
    EventSourceZOLTModTreeDelta* source = dynamic_cast<EventSourceZOLTModTreeDelta*>(
        EventSourceRegistry::FindEntry(ZOLT::EventSourceTreeDelta::EVENT_SOURCE_ZOLTMOD_TREE_DELTA)
            ->instance);
    ASSERT_TRUE(source != nullptr);
    EXPECT_EQ(2000u, source->pollInterval.load());

    FrameworkTest::Hardware::show(2);
    EXPECT_TRUE(first->waitFor(newDevice(driveTwo)));
    EXPECT_TRUE(second->waitFor(newDevice(driveTwo)));

    // Releasing the first subscription removes only its subscriber, so only the second hears of
    // the deletion.
    one = Common::shared_ptr<EventSubscription>(); // the poller goes on for the second
    FrameworkTest::Hardware::hide(2);
    EXPECT_TRUE(second->waitFor(deletedDevice(driveTwo)));
    EXPECT_EQ(0, first->countOf(deletedDevice(driveTwo)));
}

TEST_F(TreeDeltaPollerTest, IntervalIsSetByTheFirstSubscriptionAndOnlyLowered)
{
    struct Case {
        std::vector<const char*> wishes;
        std::uint32_t interval;
    };
    // The first wish sets the interval and later wishes can only lower it: a missing interval
    // gives 0 and 2000 does not lower that; 5000, 2000, 8000 ends at 2000; "+1500ms" is read as
    // 1500; "soon" gives 0 and 700 does not lower it.
    const Case cases[] = {
        {{nullptr, "2000"}, 0},
        {{"5000", "2000", "8000"}, 2000},
        {{"+1500ms"}, 1500},
        {{"soon", "700"}, 0},
    };
    for (const Case& c : cases) {
        // Each case uses a source of its own outside the registry, so the cases cannot affect one
        // another.
        EventSourceZOLTModTreeDelta source;
        RecordingSubscriber* recorder = new RecordingSubscriber();
        Common::shared_ptr<Core::EventSubscriber> subscriber(recorder);
        for (const char* wish : c.wishes)
            source.Subscribe(treeDelta(wish).begin()->second, root, subscriber, context);
        EXPECT_EQ(c.interval, source.pollInterval.load());
        // Unsubscribing stops this case's poller before the next source is built.
        source.Unsubscribe(root, subscriber);
    }
}

TEST_F(TreeDeltaPollerTest, UnknownSubscriberStopsNothing)
{
    EventSourceZOLTModTreeDelta source;
    RecordingSubscriber* recorder = new RecordingSubscriber();
    Common::shared_ptr<Core::EventSubscriber> subscriber(recorder);
    Common::shared_ptr<Core::EventSubscriber> stranger(new RecordingSubscriber());
    const std::string driveTwo = root->GetKey() + ",TD:2";

    // Interval "0", and the same attributes are used for both subscriptions, which make two
    // entries for one subscriber.
    Core::EventSourceAttributes attributes = treeDelta("0").begin()->second;
    source.Subscribe(attributes, root, subscriber, context);
    source.Subscribe(attributes, root, subscriber, context);
    // A subscriber never subscribed matches no entry, so the poller keeps running.
    source.Unsubscribe(root, stranger);
    FrameworkTest::Hardware::show(2);
    EXPECT_TRUE(recorder->waitFor(newDevice(driveTwo)));
    // One unsubscribe removes both entries and waits for the poller to end.
    source.Unsubscribe(root, subscriber);
    // Subscribed twice, so every event came twice.
    EXPECT_EQ(2, recorder->countOf(newDevice(driveTwo)));
}
