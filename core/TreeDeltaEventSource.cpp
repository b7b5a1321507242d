/*
 * Watches subscribed device trees for changes by polling. Subscribe groups subscribers by device
 * and starts one EventPollerThread per device. That thread clones the tree once, then at each
 * interval snapshots its copy of the device, re-enumerates the copy and hands the differences to
 * every subscriber. Subscription state and every poll are guarded by one lock shared by all
 * sources. The interval is an atomic that every poller of a source reads, and after it is first
 * set it only shrinks. Unsubscribe and the destructor take subscriptions out under the lock and
 * stop their threads after releasing it.
 */
#include "core/TreeDeltaEventSource.h"

#include "common/Clock.h"
#include "common/NumberParsing.h"
#include "common/ScopedMutexLock.h"
#include "common/Timer.h"
#include "core/DeviceFinder.h"
#include "core/OperationRegistry.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/ModRoot.h"

#include <pthread.h>

// Recursive, so a subscriber that unsubscribes from within its delivery, while poll holds the lock
// on the same thread, takes it again instead of blocking.
typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex>
    SourceLock;

namespace {

// The wait sleeps in steps of this size and checks the running flag after each one, so a stop is
// noticed within about one step.
const unsigned int POLL_STEP_MILLISECONDS = 500;

// Polls rebuild what they find and write nothing: no associations, and write
// operations only when first asked for.
class EventRefreshPredicate : public Core::Device::ReenumeratePredicate {
public:
    bool RunAssociationOperation(Common::shared_ptr<Core::Device>&, std::string&) override
    {
        return false;
    }
    bool DeferWriteOperations() override { return true; }
};

// Hands events on to a subscriber that someone else owns.
class ForwardingSubscriber : public Core::EventSubscriber {
public:
    // Holds only a reference, so the target must outlive the forwarder; poll makes a fresh one for
    // each subscriber in each poll.
    explicit ForwardingSubscriber(Core::EventSubscriber& target) : m_target(target) {}
    void OnEvent(Core::AttributeSource& event) override { m_target.OnEvent(event); }

private:
    Core::EventSubscriber& m_target;
};

bool isModRoot(Core::Device& device)
{
    // Decides by the device's dynamic type, whereas the poller decides by the type attribute.
    return dynamic_cast<Schema::ModRoot*>(&device) != nullptr;
}

} // namespace

// Runs on the subscribing thread while Subscribe holds the source lock. Any failed step leaves
// m_liveCopy empty: no module root found, no clone made, or no device of the same unique id in the
// clone. The poller then ends at once.
EventPollerThread::EventPollerThread(const Common::shared_ptr<std::atomic<bool> >& runningFlag,
                                     const std::atomic<std::uint32_t>* pollInterval,
                                     const Common::shared_ptr<Core::Device>& device,
                                     const Common::shared_ptr<TreeDeltaSubscriberList>& subscribers)
    : running(runningFlag), m_pollInterval(pollInterval), m_device(device),
      m_deviceIsModRoot(device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE)
                        == Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT),
      m_subscribers(subscribers)
{
    Core::DeviceFinder rootFinder(m_device);
    rootFinder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                            Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    Common::shared_ptr<Core::Device> root = rootFinder.FindFirst(1);
    if (!root)
        return;
    m_privateRoot = Core::Device::CloneTree(*root);
    if (!m_privateRoot)
        return;
    Core::DeviceFinder copyFinder(m_privateRoot);
    copyFinder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID,
                            m_device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID));
    m_liveCopy = copyFinder.FindFirst(2);
}

EventPollerThread::~EventPollerThread() = default;

void EventPollerThread::operator()()
{
    // Without a copy of the subscribed device there is nothing to poll.
    while (m_liveCopy && *running && !deviceLeftItsTree()) {
        // The tree test is repeated after the wait, because the device may have been detached
        // while the poller slept.
        if (!waitForInterval() || deviceLeftItsTree())
            break;
        poll();
    }
    // The private trees are reset and dropped on the poller's own thread, however the loop ended.
    if (m_privateRoot)
        m_privateRoot->Reset();
    m_liveCopy = Common::shared_ptr<Core::Device>();
    m_privateRoot = Common::shared_ptr<Core::Device>();
}

bool EventPollerThread::deviceLeftItsTree() const
{
    // A module root has no parent to begin with, so only other devices count as gone when they
    // lose theirs.
    return !m_deviceIsModRoot && !m_device->HasParent();
}

bool EventPollerThread::waitForInterval()
{
    Common::Clock& clock = Common::Clock::current();
    const time_t start = clock.now();
    // Read once per wait, so a smaller interval from a later subscriber applies from the next
    // wait. Elapsed clock time is multiplied by 1000: with 1500 the loop ends once the clock has
    // advanced by 2, and with 0 it never sleeps.
    const std::uint32_t interval = m_pollInterval->load();
    while (interval > static_cast<unsigned long long>(clock.now() - start) * 1000ULL) {
        SleepMilliseconds(POLL_STEP_MILLISECONDS);
        if (!*running)
            return false;
    }
    return true;
}

void EventPollerThread::poll()
{
    // Held for the whole poll, so Subscribe and Unsubscribe cannot change the subscriber list
    // while it is read, and the pollers of the process poll one at a time.
    SourceLock held(EventSourceZOLTModTreeDelta::Lock().get());
    // The snapshot is the before-state, taken before the re-enumeration changes the copy; each
    // subscriber is then given the comparison of the two.
    Common::shared_ptr<Core::Device> snapshot = Core::Device::CloneTree(*m_liveCopy);
    EventRefreshPredicate predicate;
    m_liveCopy->Reenumerate(predicate);
    // The subscribers' own pointers are shared with the application's threads and their
    // counts are plain integers, so the poller delivers through pointers of its own.
    // Taken first, so that a subscriber leaving from within its delivery ends no walk.
    Common::list<Core::EventSubscriber*> subscribers;
    for (TreeDeltaSubscriberList::iterator it = m_subscribers->begin(); it != m_subscribers->end(); ++it)
        subscribers.push_back(it->first.get());
    for (Common::list<Core::EventSubscriber*>::iterator it = subscribers.begin(); it != subscribers.end();
         ++it) {
        Common::shared_ptr<Core::EventSubscriber> forwarder(new ForwardingSubscriber(**it));
        compareDeviceTrees(forwarder, snapshot, m_liveCopy);
    }
    if (snapshot)
        snapshot->Reset();
}

// The interval starts at INTERVAL_NOT_SET, so the first subscription's value is stored whatever it
// is.
EventSourceZOLTModTreeDelta::EventSourceZOLTModTreeDelta() : pollInterval(INTERVAL_NOT_SET)
{
}

EventSourceZOLTModTreeDelta::~EventSourceZOLTModTreeDelta()
{
    // The registry destroys a source only after every subscription is gone; pollers
    // that remain all the same are stopped here, since they read this source's interval.
    Common::list<Subscription> remaining;
    {
        SourceLock held(Lock().get());
        remaining = m_subscriptions;
        m_subscriptions.clear();
    }
    // Stopped only after the lock is released, for the reason given in Unsubscribe.
    for (Common::list<Subscription>::iterator it = remaining.begin(); it != remaining.end(); ++it)
        stop(*it);
}

const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& EventSourceZOLTModTreeDelta::Lock()
{
    // Made on the first call and kept for the process, so every source shares this one lock.
    static Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> lock(
        new Common::Synchronization::RecursiveProcessMutex());
    return lock;
}

bool EventSourceZOLTModTreeDelta::Accepts(Common::shared_ptr<Core::Device> device)
{
    SourceLock held(Lock().get());
    return device && isModRoot(*device);
}

void EventSourceZOLTModTreeDelta::updateInterval(Core::EventSourceAttributes& attributes)
{
    std::uint32_t wished = 0;
    ParseDecimal(wished, attributes[Interface::ZOLTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY]
                             .GetText());
    const std::uint32_t current = pollInterval.load();
    // Starting from INTERVAL_NOT_SET, values of 5000, 10000 and 2000 store 5000, keep it, then
    // store 2000; after the first store, a 0 changes nothing.
    if (current == INTERVAL_NOT_SET || (wished != 0 && wished < current))
        pollInterval.store(wished);
}

void EventSourceZOLTModTreeDelta::Subscribe(Core::EventSourceAttributes& attributes,
                                            Common::shared_ptr<Core::Device> device,
                                            Common::shared_ptr<Core::EventSubscriber> subscriber,
                                            Common::shared_ptr<Core::EventContext> context)
{
    SourceLock held(Lock().get());
    // The interval is updated before the device check, so even a call without a device can lower
    // it.
    updateInterval(attributes);
    if (!device)
        return;

    for (Common::list<Subscription>::iterator it = m_subscriptions.begin();
         it != m_subscriptions.end(); ++it) {
        // Subscribers of the same device share one poller and one list; a subscriber that is
        // already there is appended again.
        if (it->device->IsSameDevice(device.get())) {
            it->subscribers->push_back(TreeDeltaSubscriber(subscriber, context));
            return;
        }
    }

    Subscription subscription;
    // The flag and the list are shared pointers because the poller keeps copies of them, and the
    // source also passes its own interval.
    subscription.running = Common::shared_ptr<std::atomic<bool> >(new std::atomic<bool>(true));
    subscription.device = device;
    subscription.subscribers = Common::shared_ptr<TreeDeltaSubscriberList>(new TreeDeltaSubscriberList());
    subscription.subscribers->push_back(TreeDeltaSubscriber(subscriber, context));
    // The poller, and with it the private tree copy, is built before the thread starts.
    subscription.poller = new EventPollerThread(subscription.running, &pollInterval, device,
                                                subscription.subscribers);
    subscription.thread = new Common::Synchronization::ThreadHandle(nullptr);
    Common::Synchronization::startThread(*subscription.thread, subscription.poller);
    m_subscriptions.push_back(subscription);
}

void EventSourceZOLTModTreeDelta::Unsubscribe(Common::shared_ptr<Core::Device> device,
                                              Common::shared_ptr<Core::EventSubscriber> subscriber)
{
    Subscription stopping;
    {
        SourceLock held(Lock().get());
        Common::list<Subscription>::iterator it = m_subscriptions.begin();
        // A null device matches no subscription, so the call returns without doing anything.
        while (it != m_subscriptions.end() && !(device && it->device->IsSameDevice(device.get())))
            ++it;
        if (it == m_subscriptions.end())
            return;
        TreeDeltaSubscriberList& subscribers = *it->subscribers;
        for (TreeDeltaSubscriberList::iterator entry = subscribers.begin(); entry != subscribers.end();) {
            // Every entry for this subscriber is removed, so one call undoes repeated
            // subscriptions.
            if (entry->first.get() == subscriber.get())
                entry = subscribers.erase(entry);
            else
                ++entry;
        }
        // While other subscribers remain, the poller keeps running for them.
        if (!subscribers.empty())
            return;
        stopping = *it;
        m_subscriptions.erase(it);
    }
    // The poller takes the source lock for every poll: wait for it only once the lock
    // is free, or the two would wait for each other.
    stop(stopping);
}

void EventSourceZOLTModTreeDelta::stop(Subscription& subscription)
{
    *subscription.running = false;
    // Clearing the flag first makes the poller leave its wait or its loop. The thread is then
    // either detached, when stop runs on the poller's own thread, or joined.
    if (subscription.thread != nullptr && *subscription.thread != nullptr
        && pthread_equal(**subscription.thread, pthread_self())) {
        // Asked from the poller's own delivery: it ends by itself and cannot be waited for.
        Common::Synchronization::detachThread(*subscription.thread);
        delete subscription.thread;
        subscription.thread = nullptr;
        return;
    }
    if (subscription.thread != nullptr) {
        // Joined before the poller is deleted, because the thread is running the poller's
        // operator().
        Common::Synchronization::joinThread(*subscription.thread);
        Common::Synchronization::detachThread(*subscription.thread);
        delete subscription.thread;
    }
    delete subscription.poller;
}
