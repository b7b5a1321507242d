#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "common/NonCopyable.h"
#include "common/Pair.h"
#include "common/RecursiveProcessMutex.h"
#include "common/SharedPtr.h"
#include "core/EventSource.h"

#include <string>

// The process-wide map from event-source names to their creators. A source exists
// only while some subscription names it.
class EventSourceRegistry {
public:
    struct Entry {
        std::string name;
        Common::shared_ptr<EventSourceCreatorBase> creator;
        Core::EventSource* instance; // owned; null while no subscription names the source
        int useCount;                // live subscriptions that name the source
    };

    // The first creator registered under a name stays.
    static void RegisterCreator(const std::string& name,
                                Common::shared_ptr<EventSourceCreatorBase> creator);
    // Null when the name is not registered. Call with the lock held.
    static Entry* FindEntry(const std::string& name);
    // Guards the entries and every subscription; taken before any source's own lock.
    // Handed out by reference: copying the pointer from several threads would race on
    // its count.
    static const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& Lock();

private:
    friend class ScopedEventSourceRegistry;

    static Common::list<Entry>& entries();
    static Common::list<Entry>* sm_installed; // null: the entries built before main
};

// Gives the process a registry without entries for the lifetime of a scope, then brings
// the entries of before back. Every subscription made in the scope must end inside it.
class ScopedEventSourceRegistry : private Common::NonCopyable {
public:
    ScopedEventSourceRegistry();
    ~ScopedEventSourceRegistry() override;

private:
    Common::list<EventSourceRegistry::Entry>* m_previous;
    Common::list<EventSourceRegistry::Entry> m_entries;
};

// A client's subscription of devices to several named sources at once. Destroying it
// unsubscribes everything it subscribed and releases the sources it counted into.
class EventSubscription {
public:
    typedef Common::map<std::string, Core::EventSourceAttributes> SourceMap;

    static Common::shared_ptr<EventSubscription> Create(const SourceMap& sources);

    explicit EventSubscription(const SourceMap& sources);
    ~EventSubscription();

    bool Accepts(Common::shared_ptr<Core::Device> device);
    void Subscribe(Common::shared_ptr<Core::Device> device,
                   Common::shared_ptr<Core::EventSubscriber> subscriber,
                   Common::shared_ptr<Core::EventContext> context);

private:
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    typedef Common::pair<Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::EventSubscriber> >
        Record;

    SourceMap m_sources;
    Common::list<Record> m_records;
};
