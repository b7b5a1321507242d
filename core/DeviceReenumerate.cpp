// Re-enumeration: rediscover the children, run the read operations, create the
// associations, run the bottom-up reads, then register the write operations.
#include "core/Device.h"

#include "common/DebugLog.h"
#include "common/OutputStreamToFile.h"
#include "common/TextFormat.h"
#include "common/Timer.h"
#include "core/AssociationPass.h"
#include "core/DeviceEventPublisher.h"
#include "core/DeviceFactory.h"
#include "core/DeviceOperation.h"
#include "core/Module.h"
#include "core/OperationRegistry.h"
#include "core/VisitorDebugXML.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Core {

namespace {

// Takes the process-wide re-enumeration lock, which is taken before a tree lock. A thread that
// already holds the tree lock (an operation performed on a device of the tree re-enumerates)
// must not wait for it while holding that lock: the holder of the re-enumeration lock may be
// waiting for the tree lock. So when the lock is busy, the tree lock is let go for the wait and
// taken back to the same depth afterwards; other threads may change the tree meanwhile.
class ReenumerationLock {
public:
    // The non-blocking try comes first. When the lock is free, the tree lock stays held the whole
    // time, so no other thread can change the tree before this pass starts. Only when the lock is
    // contended is the full recursion depth released and restored. For example, a caller two
    // TreeLocks deep gets depth 2 back, so its two TreeLock destructors still balance.
    ReenumerationLock(Common::Synchronization::ProcessMutex& reenumeration,
                      Common::Synchronization::RecursiveProcessMutex& tree)
        : m_reenumeration(reenumeration)
    {
        if (m_reenumeration.tryLock())
            return;
        const int depth = tree.unlockAll();
        m_reenumeration.lock();
        tree.relock(depth);
    }
    // In Reenumerate this guard is declared before the TreeLock. Locals are destroyed in reverse
    // order, so the tree lock is released before the re-enumeration lock.
    ~ReenumerationLock() { m_reenumeration.unlock(); }
    // Copying is forbidden so that exactly one object unlocks the mutex this constructor locked.
    ReenumerationLock(const ReenumerationLock&) = delete;
    ReenumerationLock& operator=(const ReenumerationLock&) = delete;

private:
    // This is a reference, so the mutex must outlive the guard. The static reenumMutex does.
    Common::Synchronization::ProcessMutex& m_reenumeration;
};

// An operation without this bit is still listed by the top-down pass, but it is not performed
// there.
bool inTopDownPass(const DeviceOperation& operation) { return (operation.mask() & DeviceOperation::MASK_TOP_DOWN) != 0; }

} // namespace

// The operations come from the device's kind registry, not from its current lists. A device whose
// dynamic type is not an OperationRegistry visits nothing, because KindOperations then returns
// null.
template <typename Visit>
void Device::ForEachKindOperation(Visit visit)
{
    OperationRegistry* registry = KindOperations();
    if (!registry)
        return;
    for (OperationRegistry::iterator it = registry->begin(); it != registry->end(); ++it)
        visit(*it);
}

// Every device shares this context. Each pass sets its own per-run context on an operation only
// while performing it, then puts this one back, so calls made outside a pass never see a stale
// pass context.
Common::shared_ptr<OperationContext> Device::sm_defaultContext(new OperationContext(OperationContext::MODE_TOP_DOWN));
Common::shared_ptr<DeviceEventPublisher> Device::sm_deviceEventPublisher(new DeviceEventPublisher());
// A single process-wide mutex, so re-enumerations of different trees are also serialized.
Common::shared_ptr<Common::Synchronization::ProcessMutex> Device::reenumMutex(
    new Common::Synchronization::ProcessMutex());

// The defaults run every operation, descend everywhere, mark children deleted before discovery,
// and register write operations immediately. Refresh and Reset narrow this by overriding
// individual answers.
bool Device::ReenumeratePredicate::RunAssociationOperation(Common::shared_ptr<Device>&, std::string&) { return true; }
bool Device::ReenumeratePredicate::RunDiscoverOperation(Common::shared_ptr<Device>&, std::string&) { return true; }
bool Device::ReenumeratePredicate::RunReadOperation(Common::shared_ptr<Device>&, std::string&) { return true; }
bool Device::ReenumeratePredicate::DescendInto(Common::shared_ptr<Device>&, bool) { return true; }
bool Device::ReenumeratePredicate::DeferWriteOperations() { return false; }
bool Device::ReenumeratePredicate::RegisterWriteOperation(Common::shared_ptr<Device>&, std::string&) { return true; }
bool Device::ReenumeratePredicate::MarkChildrenDeleted(Common::shared_ptr<Device>&) { return true; }

// Refresh and Reset go through Reenumerate, so they take the re-enumeration lock before
// the tree lock like every other re-enumeration and can never deadlock with one.
OperationReturnList Device::Refresh()
{
    // Refresh re-runs reads, associations and write registration on this device alone. With no
    // discovery, no descent and no deletion marking, its children are neither visited nor removed.
    class RefreshPredicate : public ReenumeratePredicate {
    public:
        bool RunDiscoverOperation(Common::shared_ptr<Device>&, std::string&) override { return false; }
        bool DescendInto(Common::shared_ptr<Device>&, bool) override { return false; }
        bool MarkChildrenDeleted(Common::shared_ptr<Device>&) override { return false; }
    };
    RefreshPredicate predicate;
    return Reenumerate(predicate);
}

OperationReturnList Device::Reset()
{
    // Reset performs no operations at all, yet still descends, clears associations, rebuilds the
    // lists and marks deletable children deleted. Because no discovery runs, nothing in the pass
    // re-publishes those children, so they are removed. The write pass clears the pending flag
    // without admitting any write, so EnsureWriteOperations adds none afterwards;
    // ResetWriteOperations does.
    class ResetPredicate : public ReenumeratePredicate {
    public:
        bool RunAssociationOperation(Common::shared_ptr<Device>&, std::string&) override { return false; }
        bool RunDiscoverOperation(Common::shared_ptr<Device>&, std::string&) override { return false; }
        bool RunReadOperation(Common::shared_ptr<Device>&, std::string&) override { return false; }
        bool RegisterWriteOperation(Common::shared_ptr<Device>&, std::string&) override { return false; }
    };
    ResetPredicate predicate;
    return Reenumerate(predicate);
}

// Notification happens with both locks held, so subscribers see the tree before the pass changes
// anything.
OperationReturnList Device::Reenumerate(ReenumeratePredicate& predicate)
{
    ReenumerationLock reenumeration(*reenumMutex, *m_mutex);
    TreeLock lock(m_mutex.get());
    NotifyBeforeReenumerate();
    return DoReenumerate(predicate);
}

// The tree lock is taken again here; it is recursive, so this only adds depth. The passes run in a
// fixed order. Associations are cleared before discovery. Top-down reads and discovery prune the
// tree. Associations are created over the children that survive. Bottom-up reads run each device
// after all its descendants. Write operations are filtered last, against the finished tree.
OperationReturnList Device::DoReenumerate(ReenumeratePredicate& predicate)
{
    namespace Names = Interface::ZOLTMod::OperationReturn;
    TreeLock lock(m_mutex.get());
    DebugLogPrintf(LOG_REENUMERATE, "Reenumerate Start");
    Timer timer;
    OperationReturnList results;

    // A fresh context for each run carries the source device's unique ID to every operation
    // performed in the passes. The same object is switched from top-down to bottom-up mode between
    // the passes.
    Common::shared_ptr<OperationContext> context(new OperationContext(OperationContext::MODE_TOP_DOWN));
    context->setAttribute(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID,
                          GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID));

    // A device outside any tree has no pointer of its own to walk from.
    Common::shared_ptr<Device> self = GetSharedThis();
    // Without a shared pointer no pass runs at all, but a closing success record is still
    // returned.
    if (self) {
        PrepareReenumerate(self, predicate);
        DebugLogPrintf(LOG_REENUMERATE, "Top-Down Reenumerate");
        TopDownReenumerate(self, predicate, context, results);
        DebugLogPrintf(LOG_REENUMERATE, "CreateAssociations");
        {
            // The pass object lives exactly as long as the association walk and is destroyed
            // before bottom-up reads begin.
            AssociationPass pass;
            CreateAssociations(self, predicate, results);
        }
        DebugLogPrintf(LOG_REENUMERATE, "Bottom-Up Reenumerate");
        context->setMode(OperationContext::MODE_BOTTOM_UP);
        BottomUpReenumerate(self, predicate, context, results);
        DebugLogPrintf(LOG_REENUMERATE, "RegisterWriteOperations");
        RegisterWriteOperations(self, predicate, results);
    }
    if (Interface::ZOLTMod::isDebugXMLFileEnabled())
        DumpDebugXML();

    // The closing record always reports success, whatever the individual results, and is appended
    // last. For example, a device with two top-down reads returns [read1, read2, closing].
    OperationReturn closing(Names::ATTR_VALUE_STATUS_SUCCESS);
    const std::string key = GetKey();
    if (!key.empty())
        closing.SetAttribute(Attribute(Names::ATTR_NAME_UNIQUE_ID, AttributeValue(key)));
    closing.SetAttribute(Attribute(Names::ATTR_NAME_OPERATION_NAME,
                                   AttributeValue(Interface::ZOLTMod::Device::OPERATION_DEVICE_INTERFACE)));
    if (Interface::ZOLTMod::isProfilingEnabled())
        closing.SetAttribute(Attribute(Names::ATTR_NAME_PERFORM_TIME, AttributeValue(ElapsedText(timer))));
    results.push_back(closing);
    DebugLogPrintf(LOG_REENUMERATE, "Reenumerate Complete");
    return results;
}

// The whole tree of the factory, whichever device was re-enumerated. Before the factory
// has a root, asking it for one would refresh a new root under the re-enumeration lock
// this thread already holds; the device's own tree is written instead.
void Device::DumpDebugXML()
{
    // The file is named after the application plus ".xml", so every re-enumeration writes to the
    // same file name.
    Common::shared_ptr<Common::OutputStream> output(
        new Common::OutputStreamToFile((GetApplicationName() + ".xml").c_str(), false));
    VisitorDebugXML visitor(output);
    Common::shared_ptr<Device> root = DeviceFactory::ExistingRoot();
    if (root)
        visitor.visit(*root);
    else
        visitor.visit(*this);
}

// Clearing walks pre-order and ignores the results. It passes false to DescendInto where the other
// walks pass true, so a predicate can tell the clearing walk apart from the operation passes.
void Device::PrepareReenumerate(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate)
{
    TreeLock lock(d->m_mutex.get());
    OperationReturnList ignored;
    d->ClearAssociations(ignored, false);
    if (!predicate.DescendInto(d, false))
        return;
    for (DeviceList::iterator it = d->ChildrenBegin(); it != d->ChildrenEnd(); ++it)
        PrepareReenumerate(*it, predicate);
}

void Device::TopDownReenumerate(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                const Common::shared_ptr<OperationContext>& context, OperationReturnList& results)
{
    TreeLock lock(d->m_mutex.get());
    DebugLogPrintf(LOG_REENUMERATE, "Processing device: %s", d->GetKey().c_str());
    // Both lists are rebuilt from scratch, so any operation or refusal record that is not
    // re-admitted in this pass disappears.
    d->m_operations.clear();
    d->m_unavailableOperations.clear();

    // Children are marked before discovery runs. Discovery re-publishes the children still present
    // through AddDevice, which clears the mark, and the loop below removes the rest. For example,
    // with deletable children A and B, where only A is rediscovered, B is removed. Children that
    // are not deletable are always kept.
    if (predicate.MarkChildrenDeleted(d)) {
        for (DeviceList::iterator it = d->ChildrenBegin(); it != d->ChildrenEnd(); ++it) {
            if ((*it)->IsDeletable())
                (*it)->m_deleted = true;
        }
    }

    d->RunTopDownOperations(predicate, context, results);

    // RemoveDevice returns the iterator after the removed child, so the loop advances by hand only
    // when it keeps a child.
    DeviceList::iterator child = d->ChildrenBegin();
    while (child != d->ChildrenEnd()) {
        if ((*child)->m_deleted)
            child = d->RemoveDevice(*child);
        else
            ++child;
    }

    // Descent happens after pruning, so removed children are never visited.
    if (!predicate.DescendInto(d, true))
        return;
    for (DeviceList::iterator it = d->ChildrenBegin(); it != d->ChildrenEnd(); ++it)
        TopDownReenumerate(*it, predicate, context, results);
}

void Device::RunTopDownOperations(ReenumeratePredicate& predicate, const Common::shared_ptr<OperationContext>& context,
                                  OperationReturnList& results)
{
    Common::shared_ptr<Device> d = GetSharedThis();
    // Only read and discover operations are considered here. An admitted operation is always
    // listed, even if it is not performed because it lacks the top-down bit or the predicate
    // declines it. A refused one leaves only its record.
    ForEachKindOperation([&](const Common::shared_ptr<DeviceOperation> operation) {
        const int type = operation->type();
        if (type != DeviceOperation::TYPE_READ && type != DeviceOperation::TYPE_DISCOVER)
            return;
        std::string name = operation->name();
        if (!Admits(d, *operation, name))
            return;
        if (inTopDownPass(*operation)) {
            const bool run = type == DeviceOperation::TYPE_READ ? predicate.RunReadOperation(d, name)
                                                                : predicate.RunDiscoverOperation(d, name);
            if (run)
                RunInPass(operation, context, results);
        }
        // The default context is put back after RunInPass, so later calls outside the pass do not
        // carry this run's context.
        operation->setContext(sm_defaultContext);
        m_operations.push_back(operation);
    });
}

void Device::CreateAssociations(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                OperationReturnList& results)
{
    TreeLock lock(d->m_mutex.get());
    // Pre-order, so a parent's associations are created before its children's.
    d->PerformAssociationOperations(results, predicate);
    if (!predicate.DescendInto(d, true))
        return;
    for (DeviceList::iterator it = d->ChildrenBegin(); it != d->ChildrenEnd(); ++it)
        CreateAssociations(*it, predicate, results);
}

void Device::PerformAssociationOperations(OperationReturnList& results, ReenumeratePredicate& predicate)
{
    TreeLock lock(m_mutex.get());
    Common::shared_ptr<Device> d = GetSharedThis();
    ForEachKindOperation([&](const Common::shared_ptr<DeviceOperation> operation) {
        // An operation needs both the association type and the association mask bit. The predicate
        // is asked before the filter, so a declined operation leaves no unavailable record.
        if (operation->type() != DeviceOperation::TYPE_ASSOCIATION ||
            (operation->mask() & DeviceOperation::MASK_ASSOCIATION) == 0)
            return;
        std::string name = operation->name();
        if (predicate.RunAssociationOperation(d, name) && Admits(d, *operation, name))
            results.push_back(PerformOperation(operation));
    });
}

void Device::BottomUpReenumerate(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                 const Common::shared_ptr<OperationContext>& context, OperationReturnList& results)
{
    // Post-order: children are done first, so a device's bottom-up reads run after those of all
    // its descendants.
    TreeLock lock(d->m_mutex.get());
    if (predicate.DescendInto(d, true)) {
        for (DeviceList::iterator it = d->ChildrenBegin(); it != d->ChildrenEnd(); ++it)
            BottomUpReenumerate(*it, predicate, context, results);
    }
    // A read the filter holds back left its record in the top-down pass.
    d->ForEachKindOperation([&](const Common::shared_ptr<DeviceOperation> operation) {
        if (operation->type() != DeviceOperation::TYPE_READ || !operation->filter()->apply(d).available)
            return;
        std::string name = operation->name();
        // Reads that pass the filter are not listed again, because the top-down pass already
        // listed them. Those without the bottom-up bit only have their context reset.
        if ((operation->mask() & DeviceOperation::MASK_BOTTOM_UP) != 0 && predicate.RunReadOperation(d, name))
            d->RunInPass(operation, context, results);
        operation->setContext(sm_defaultContext);
    });
}

void Device::RegisterWriteOperations(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                     OperationReturnList& results)
{
    TreeLock lock(d->m_mutex.get());
    // The flag is set on every device visited. If the predicate defers writes, the flag stays set
    // and EnsureWriteOperations registers them on first need.
    d->m_writeOperationsPending = true;
    if (!predicate.DeferWriteOperations())
        d->RegisterWriteOperationsNow(results, predicate);
    if (!predicate.DescendInto(d, true))
        return;
    for (DeviceList::iterator it = d->ChildrenBegin(); it != d->ChildrenEnd(); ++it)
        RegisterWriteOperations(*it, predicate, results);
}

void Device::RegisterWriteOperationsNow(OperationReturnList&, ReenumeratePredicate& predicate)
{
    TreeLock lock(m_mutex.get());
    // Returning early when nothing is pending keeps repeated calls from listing write operations
    // twice.
    if (!m_writeOperationsPending)
        return;
    // Cleared first: the filters below may read this device's lists again.
    m_writeOperationsPending = false;
    Common::shared_ptr<Device> d = GetSharedThis();
    ForEachKindOperation([&](const Common::shared_ptr<DeviceOperation> operation) {
        std::string name = operation->name();
        // The predicate is asked before the filter, so a declined write leaves no unavailable
        // record.
        if (operation->type() != DeviceOperation::TYPE_WRITE || !predicate.RegisterWriteOperation(d, name))
            return;
        DebugLogPrintf(LOG_REENUMERATE | 0x1000, "Apply filter for operation: %s", name.c_str());
        if (!Admits(d, *operation, name))
            return;
        // Arguments are cleared so that a listed write starts without values left over from an
        // earlier use.
        operation->clearArguments();
        operation->setContext(sm_defaultContext);
        m_operations.push_back(operation);
    });
}

void Device::EnsureWriteOperations()
{
    TreeLock lock(m_mutex.get());
    if (!m_writeOperationsPending)
        return;
    // The default predicate accepts every write, so this registers every write operation the
    // filters admit.
    ReenumeratePredicate everything;
    OperationReturnList ignored;
    RegisterWriteOperationsNow(ignored, everything);
}

void Device::ResetWriteOperations()
{
    TreeLock lock(m_mutex.get());
    // If writes were already registered, they are stripped and the flag is set again, so
    // EnsureWriteOperations re-filters them against the current state. For example, lists [R, W]
    // shrink to [R], and W is filtered and re-added.
    if (!m_writeOperationsPending) {
        KeepReadAndDiscoverOperations();
        m_writeOperationsPending = true;
    }
    EnsureWriteOperations();
}

// Drops the write operations and their records from this device's lists.
void Device::KeepReadAndDiscoverOperations()
{
    // The lists are rebuilt in registry order. A read or discover operation is kept if it is
    // listed, and otherwise its unavailable record is kept. Records whose name matches no such
    // operation are dropped.
    OperationList operations;
    UnavailableOperationList records;
    ForEachKindOperation([&](const Common::shared_ptr<DeviceOperation> operation) {
        const int type = operation->type();
        if (type != DeviceOperation::TYPE_READ && type != DeviceOperation::TYPE_DISCOVER)
            return;
        const std::string name = operation->name();
        if (HasOperation(name))
            operations.push_back(operation);
        else if (HasUnavailableOperation(name))
            records.push_back(GetUnavailableOperation(name));
    });
    m_operations = operations;
    m_unavailableOperations = records;
}

void Device::RunInPass(const Common::shared_ptr<DeviceOperation>& operation,
                       const Common::shared_ptr<OperationContext>& context, OperationReturnList& results)
{
    // The pass context stays set after this call, and each caller restores the default context
    // itself.
    operation->setContext(context);
    results.push_back(PerformOperation(operation));
}

bool Device::Admits(const Common::shared_ptr<Device>& d, DeviceOperation& operation, const std::string& name)
{
    // Each refusal appends a new record, so the lists should be cleared before filtering again, as
    // TopDownReenumerate does.
    const FilterReturn verdict = operation.filter()->apply(d);
    if (!verdict.available)
        AddUnavailableRecord(verdict, name);
    return verdict.available;
}

void Device::AddUnavailableRecord(const FilterReturn& refusal, const std::string& operationName)
{
    // The record starts from the filter's return; the operation name is added only when it is
    // non-empty.
    Common::shared_ptr<AttributeSource> record(new AttributeSource(refusal));
    if (!operationName.empty())
        record->SetAttribute(Attribute(Interface::ZOLTMod::OperationReturn::ATTR_NAME_OPERATION_NAME,
                                       AttributeValue(operationName)));
    m_unavailableOperations.push_back(record);
}

std::string Device::ElapsedText(const Timer& timer)
{
    // Elapsed seconds are converted to text through AttributeValue's double formatting.
    return AttributeValue(static_cast<double>(timer.elapsedSeconds())).GetText(); // "%f"
}

OperationRegistry* Device::KindOperations() { return dynamic_cast<OperationRegistry*>(this); }

// A device outside any tree has no pointer to hand out: subscribers only ever hear of
// devices they can use.
void Device::NotifyBeforeReenumerate()
{
    // Subscribers are only ever handed a device that has a shared pointer.
    const Common::shared_ptr<Device> self = GetSharedThis();
    if (sm_deviceEventPublisher && self)
        sm_deviceEventPublisher->Publish(self);
}

bool Device::SubscribeDeviceEvent(const std::string& eventType,
                                  const Common::shared_ptr<DeviceEventSubscriber>& subscriber)
{
    // Other event types are refused with false, and the subscriber is not added.
    if (eventType != Interface::ZOLTMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE)
        return false;
    // The publisher is recreated only if it was reset to null.
    if (!sm_deviceEventPublisher)
        sm_deviceEventPublisher = Common::shared_ptr<DeviceEventPublisher>(new DeviceEventPublisher());
    sm_deviceEventPublisher->AddSubscriber(subscriber);
    return true;
}

} // namespace Core
