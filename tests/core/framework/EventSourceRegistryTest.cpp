/*
 * Tests EventSourceRegistry and EventSubscription: creators registered by source name, one source
 * instance shared and counted across subscriptions, and calls routed only to devices the source
 * accepts. It also checks what the tree-delta source accepts. CountingSource records each call in
 * a static list and counts live instances in its constructor and destructor. Tests can therefore
 * see when the registry creates and destroys the shared instance. The fixture registers two
 * creators under one name and resets the statics before each test.
 */
#include "core/EventSourceRegistry.h"

#include "core/TreeDeltaEventSource.h"
#include "TestKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Remembers every call; accepts devices whose type is "ATTR_VALUE_TYPE_TEST_DRIVE".
class CountingSource : public Core::DeviceEventSource {
public:
    CountingSource() { ++sm_alive; }
    ~CountingSource() override { --sm_alive; }

    bool Accepts(DevicePtr device) override
    {
        // A null device is rejected before it is used. sm_refusing lets a test make the source
        // reject devices it accepted earlier.
        return device && device->GetAttributeString("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_TEST_DRIVE"
               && !sm_refusing;
    }
    void Subscribe(Core::EventSourceAttributes& attributes, DevicePtr device,
                   Common::shared_ptr<Core::EventSubscriber>, Common::shared_ptr<Core::EventContext>) override
    {
        // Records "subscribe <index> <setting>", the setting coming from this source's attributes
        // in the subscription.
        sm_calls.push_back("subscribe " + device->GetAttributeString("ATTR_NAME_INDEX") + " "
                           + attributes["ATTR_NAME_SETTING"].GetText());
    }
    void Unsubscribe(DevicePtr device, Common::shared_ptr<Core::EventSubscriber>) override
    {
        sm_calls.push_back("unsubscribe " + device->GetAttributeString("ATTR_NAME_INDEX"));
    }

    static int sm_alive;
    static bool sm_refusing;
    // These statics outlive every instance and test, so SetUp clears the calls and the refusing
    // flag.
    static std::vector<std::string> sm_calls;
};

int CountingSource::sm_alive = 0;
bool CountingSource::sm_refusing = false;
std::vector<std::string> CountingSource::sm_calls;

// A distinct type only so a test can tell which creator built an instance.
class OtherSource : public CountingSource {};

class NullSubscriber : public Core::EventSubscriber {
public:
    void OnEvent(Core::AttributeSource&) override {}
};

EventSubscription::SourceMap sourcesNamed(const std::vector<std::string>& names)
{
    EventSubscription::SourceMap sources;
    for (const std::string& name : names)
        sources["EVENT_SOURCE_" + name]["ATTR_NAME_SETTING"] = Core::AttributeValue(name);
    return sources;
}

DevicePtr drive(unsigned index)
{
    return DevicePtr(new FrameworkTest::TestDrive(index));
}

class EventSourceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventSourceRegistry::RegisterCreator(
            "EVENT_SOURCE_COUNTING",
            Common::shared_ptr<EventSourceCreatorBase>(new EventSourceCreator<CountingSource>()));
        // Same name again; the first test shows the first creator is kept.
        EventSourceRegistry::RegisterCreator(
            "EVENT_SOURCE_COUNTING",
            Common::shared_ptr<EventSourceCreatorBase>(new EventSourceCreator<OtherSource>()));
        CountingSource::sm_calls.clear();
        CountingSource::sm_refusing = false;
    }

    ScopedEventSourceRegistry m_registry;

    Common::shared_ptr<Core::EventSubscriber> subscriber{new NullSubscriber()};
    Common::shared_ptr<Core::EventContext> context{new Core::EventContext()};
};

} // namespace

TEST_F(EventSourceRegistryTest, FirstCreatorStaysAndNamesMatchExactly)
{
    EventSourceRegistry::Entry* entry = EventSourceRegistry::FindEntry("EVENT_SOURCE_COUNTING");
    ASSERT_TRUE(entry != nullptr);
    Core::EventSource* made = entry->creator->Create();
    // The instance is not an OtherSource, so the second registration did not replace the first.
    EXPECT_TRUE(dynamic_cast<OtherSource*>(made) == nullptr);
    // Create hands back a raw pointer the caller must delete.
    delete made;
    // Lookup by name is case-sensitive.
    EXPECT_TRUE(EventSourceRegistry::FindEntry("event_source_counting") == nullptr);
}

TEST_F(EventSourceRegistryTest, UnregisteredSourcesMakeNothing)
{
    Common::shared_ptr<EventSubscription> subscription = EventSubscription::Create(sourcesNamed({"MISSING"}));
    EXPECT_FALSE(subscription->Accepts(drive(1)));
    subscription->Subscribe(drive(1), subscriber, context);
    // No source is built for an unknown name, and Subscribe records no calls.
    EXPECT_EQ(0, CountingSource::sm_alive);
    EXPECT_TRUE(CountingSource::sm_calls.empty());
}

TEST_F(EventSourceRegistryTest, SubscriptionsShareOneSourceWhileAnyNamesIt)
{
    Common::shared_ptr<EventSubscription> first
        = EventSubscription::Create(sourcesNamed({"COUNTING", "MISSING"}));
    Common::shared_ptr<EventSubscription> second = EventSubscription::Create(sourcesNamed({"COUNTING"}));
    EXPECT_EQ(1, CountingSource::sm_alive);
    // The unknown "MISSING" name in the first subscription does not stop it from sharing the one
    // COUNTING instance.
    EXPECT_EQ(2, EventSourceRegistry::FindEntry("EVENT_SOURCE_COUNTING")->useCount);

    first = Common::shared_ptr<EventSubscription>();
    // The instance survives while the second subscription still names it.
    EXPECT_EQ(1, CountingSource::sm_alive);
    second = Common::shared_ptr<EventSubscription>();
    EXPECT_EQ(0, CountingSource::sm_alive);
    // The last release destroys the instance and clears the entry's pointer, but the entry itself
    // stays registered.
    EXPECT_TRUE(EventSourceRegistry::FindEntry("EVENT_SOURCE_COUNTING")->instance == nullptr);
}

TEST_F(EventSourceRegistryTest, SubscribesAcceptedDevicesAndUnsubscribesThoseStillAccepted)
{
    {
        Common::shared_ptr<EventSubscription> subscription
            = EventSubscription::Create(sourcesNamed({"COUNTING"}));
        DevicePtr root = (new Schema::ModRoot())->GetSharedThis();
        // The module root is not a test drive, so subscribing it records nothing.
        EXPECT_FALSE(subscription->Accepts(root));
        subscription->Subscribe(root, subscriber, context);
        EXPECT_TRUE(subscription->Accepts(drive(1)));
        subscription->Subscribe(drive(1), subscriber, context);
        subscription->Subscribe(drive(2), subscriber, context);
        EXPECT_EQ((std::vector<std::string>{"subscribe 1 COUNTING", "subscribe 2 COUNTING"}),
                  CountingSource::sm_calls);
        CountingSource::sm_calls.clear();
    }
    // Destroying the subscription at the end of the scope unsubscribes drives 1 and 2 in the order
    // they were subscribed.
    EXPECT_EQ((std::vector<std::string>{"unsubscribe 1", "unsubscribe 2"}), CountingSource::sm_calls);

    CountingSource::sm_calls.clear();
    {
        Common::shared_ptr<EventSubscription> subscription
            = EventSubscription::Create(sourcesNamed({"COUNTING"}));
        subscription->Subscribe(drive(3), subscriber, context);
        // Once the source refuses, drive 3 gets no unsubscribe when the subscription ends: only
        // devices still accepted are unsubscribed.
        CountingSource::sm_refusing = true;
    }
    EXPECT_EQ((std::vector<std::string>{"subscribe 3 COUNTING"}), CountingSource::sm_calls);
}

TEST(TreeDeltaSourceTest, AcceptsOnlyModuleRoots)
{
    EventSourceZOLTModTreeDelta source;
    // The poll interval is atomic and starts as INTERVAL_NOT_SET.
    EXPECT_EQ(static_cast<std::uint32_t>(EventSourceZOLTModTreeDelta::INTERVAL_NOT_SET),
              source.pollInterval.load());
    EXPECT_FALSE(source.Accepts(DevicePtr()));
    EXPECT_FALSE(source.Accepts(drive(1)));
    EXPECT_TRUE(source.Accepts((new Schema::ModRoot())->GetSharedThis()));
}
