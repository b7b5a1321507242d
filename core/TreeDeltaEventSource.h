#pragma once

#include "common/List.h"
#include "common/Pair.h"
#include "common/RecursiveProcessMutex.h"
#include "common/SharedPtr.h"
#include "common/Thread.h"
#include "core/Device.h"
#include "core/EventDelta.h"
#include "core/EventSource.h"

#include <atomic>
#include <cstdint>

typedef Common::pair<Common::shared_ptr<Core::EventSubscriber>, Common::shared_ptr<Core::EventContext> >
    TreeDeltaSubscriber;
typedef Common::list<TreeDeltaSubscriber> TreeDeltaSubscriberList;

// Re-enumerates a private copy of one subscribed device's tree at the poll interval
// and delivers the differences to the device's subscribers. The private copy is made
// on the subscribing thread before the poller starts, so the poller never copies a
// pointer of the application's tree.
class EventPollerThread : public Common::Synchronization::Threadable,
                          public EventDelta,
                          public Core::CloneConsumer {
public:
    EventPollerThread(const Common::shared_ptr<std::atomic<bool> >& runningFlag,
                      const std::atomic<std::uint32_t>* pollInterval,
                      const Common::shared_ptr<Core::Device>& device,
                      const Common::shared_ptr<TreeDeltaSubscriberList>& subscribers);
    ~EventPollerThread() override;

    void operator()() override;

private:
    bool deviceLeftItsTree() const;
    // False when the poller was stopped during the wait.
    bool waitForInterval();
    void poll();

    Common::shared_ptr<std::atomic<bool> > running;
    const std::atomic<std::uint32_t>* m_pollInterval;
    Common::shared_ptr<Core::Device> m_device;
    bool m_deviceIsModRoot; // a device's type never changes
    Common::shared_ptr<TreeDeltaSubscriberList> m_subscribers;
    Common::shared_ptr<Core::Device> m_privateRoot; // the private copy of the whole tree
    Common::shared_ptr<Core::Device> m_liveCopy;    // the subscribed device inside it
};

// The tree-delta event source: one poller per subscribed module root.
class EventSourceZOLTModTreeDelta : public Core::DeviceEventSource {
public:
    enum { INTERVAL_NOT_SET = 300001 };

    EventSourceZOLTModTreeDelta();
    ~EventSourceZOLTModTreeDelta() override;

    bool Accepts(Common::shared_ptr<Core::Device> device) override;
    void Subscribe(Core::EventSourceAttributes& attributes, Common::shared_ptr<Core::Device> device,
                   Common::shared_ptr<Core::EventSubscriber> subscriber,
                   Common::shared_ptr<Core::EventContext> context) override;
    void Unsubscribe(Common::shared_ptr<Core::Device> device,
                     Common::shared_ptr<Core::EventSubscriber> subscriber) override;

    // Milliseconds; read by the pollers outside the lock.
    std::atomic<std::uint32_t> pollInterval;

    // Shared by every instance; taken after the registry lock.
    static const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& Lock();

    struct Subscription {
        EventPollerThread* poller; // owned
        Common::Synchronization::ThreadHandle* thread; // owned cell
        Common::shared_ptr<std::atomic<bool> > running;
        Common::shared_ptr<Core::Device> device;
        Common::shared_ptr<TreeDeltaSubscriberList> subscribers;
    };

private:
    EventSourceZOLTModTreeDelta(const EventSourceZOLTModTreeDelta&) = delete;
    EventSourceZOLTModTreeDelta& operator=(const EventSourceZOLTModTreeDelta&) = delete;

    void updateInterval(Core::EventSourceAttributes& attributes);
    static void stop(Subscription& subscription);

    Common::list<Subscription> m_subscriptions;
};
