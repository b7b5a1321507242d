/*
 * Creates named event sources lazily and counts how many subscriptions use each one.
 * RegisterCreator adds an entry holding a creator and no instance. An EventSubscription builds the
 * instance when the first subscription names it. Subscribe forwards devices to the sources that
 * accept them and records each pair, so that the destructor can unsubscribe them and delete a
 * source once its count drops to zero. One recursive lock guards every step, and a
 * ScopedEventSourceRegistry can swap in an empty entry list.
 */
#include "core/EventSourceRegistry.h"

#include "common/ScopedMutexLock.h"

typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex>
    RegistryLock;

namespace {

// Gives null both for an unknown name and for an instance that is missing or is not a device
// source, because dynamic_cast of a null pointer yields null.
Core::DeviceEventSource* deviceSourceOf(const EventSourceRegistry::Entry* entry)
{
    if (entry == nullptr)
        return nullptr;
    return dynamic_cast<Core::DeviceEventSource*>(entry->instance);
}

} // namespace

Common::list<EventSourceRegistry::Entry>* EventSourceRegistry::sm_installed = nullptr;

Common::list<EventSourceRegistry::Entry>& EventSourceRegistry::entries()
{
    // This is the list that registrations made before any scoped registry was installed go into.
    static Common::list<Entry> registered;
    return sm_installed ? *sm_installed : registered;
}

ScopedEventSourceRegistry::ScopedEventSourceRegistry()
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    // Keeping the previous list lets nested scopes unwind in reverse order, each one putting back
    // what was installed before it.
    m_previous = EventSourceRegistry::sm_installed;
    EventSourceRegistry::sm_installed = &m_entries;
}

ScopedEventSourceRegistry::~ScopedEventSourceRegistry()
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    EventSourceRegistry::sm_installed = m_previous;
}

const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& EventSourceRegistry::Lock()
{
    // Created on first use and never released.
    static Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> lock(
        new Common::Synchronization::RecursiveProcessMutex());
    return lock;
}

void EventSourceRegistry::RegisterCreator(const std::string& name,
                                          Common::shared_ptr<EventSourceCreatorBase> creator)
{
    RegistryLock held(Lock().get());
    // A duplicate name is dropped silently, so the first creator registered under a name stays.
    if (FindEntry(name) != nullptr)
        return;
    Entry entry;
    entry.name = name;
    entry.creator = creator;
    entry.instance = nullptr;
    entry.useCount = 0;
    entries().push_back(entry);
}

EventSourceRegistry::Entry* EventSourceRegistry::FindEntry(const std::string& name)
{
    Common::list<Entry>& all = entries();
    for (Common::list<Entry>::iterator it = all.begin(); it != all.end(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

Common::shared_ptr<EventSubscription> EventSubscription::Create(const SourceMap& sources)
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    // The lock is recursive, so the constructor can take it again on this same thread.
    return Common::shared_ptr<EventSubscription>(new EventSubscription(sources));
}

EventSubscription::EventSubscription(const SourceMap& sources) : m_sources(sources)
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    for (SourceMap::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        EventSourceRegistry::Entry* entry = EventSourceRegistry::FindEntry(it->first);
        // Names that are not registered are skipped here and again in the destructor, which keeps
        // the counts balanced as long as no names are registered in between.
        if (entry == nullptr)
            continue;
        // Only the first subscription builds the instance. For example, two subscriptions naming X
        // take its count from 0 to 1 (building it) and then to 2. An entry without a creator is
        // still counted, but its instance stays null.
        if (entry->useCount == 0 && entry->creator)
            entry->instance = entry->creator->Create();
        ++entry->useCount;
    }
}

EventSubscription::~EventSubscription()
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    for (SourceMap::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        EventSourceRegistry::Entry* entry = EventSourceRegistry::FindEntry(it->first);
        if (entry == nullptr)
            continue;
        if (Core::DeviceEventSource* source = deviceSourceOf(entry)) {
            // Every recorded device/subscriber pair is unsubscribed from each source of this
            // subscription that accepts the device.
            for (Common::list<Record>::iterator record = m_records.begin();
                 record != m_records.end(); ++record) {
                if (source->Accepts(record->first))
                    source->Unsubscribe(record->first, record->second);
            }
        }
        // The last subscription to leave deletes the source, so a later subscription builds a
        // fresh one.
        if (--entry->useCount == 0) {
            delete entry->instance;
            entry->instance = nullptr;
        }
    }
}

bool EventSubscription::Accepts(Common::shared_ptr<Core::Device> device)
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    for (SourceMap::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        Core::DeviceEventSource* source = deviceSourceOf(EventSourceRegistry::FindEntry(it->first));
        // True as soon as any named device source accepts the device.
        if (source != nullptr && source->Accepts(device))
            return true;
    }
    return false;
}

void EventSubscription::Subscribe(Common::shared_ptr<Core::Device> device,
                                  Common::shared_ptr<Core::EventSubscriber> subscriber,
                                  Common::shared_ptr<Core::EventContext> context)
{
    RegistryLock held(EventSourceRegistry::Lock().get());
    for (SourceMap::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        Core::DeviceEventSource* source = deviceSourceOf(EventSourceRegistry::FindEntry(it->first));
        if (source == nullptr || !source->Accepts(device))
            continue;
        // One record is added for each accepting source, and the source receives its own
        // attributes from the map.
        m_records.push_back(Record(device, subscriber));
        source->Subscribe(it->second, device, subscriber, context);
    }
}
