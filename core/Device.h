#pragma once

#include "common/ProcessMutex.h"
#include "common/RecursiveProcessMutex.h"
#include "common/ScopedMutexLock.h"
#include "common/SharedPtr.h"
#include "core/AttributePublisher.h"
#include "core/AttributeSource.h"
#include "core/DeviceAssociationSubscriber.h"
#include "core/DeviceSubscriber.h"
#include "core/FilterReturn.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/OperationSource.h"
#include "core/SelfPointer.h"

#include <string>

class Timer;

namespace Core {

class DeviceEventPublisher;
class DeviceEventSubscriber;
class ScopedDeviceEventPublisher;
class OperationRegistry;

typedef Common::list<Common::shared_ptr<AttributeSource> > UnavailableOperationList;

// A node of the device tree: its attributes, a non-owning link to its parent, the
// operations available on it now, a record of each operation of its kind that is not,
// its associations, a deleted mark and the one recursive mutex of its tree.
//
// Every operation that reads or changes the tree holds the tree mutex for its whole run;
// re-enumeration first takes the process-wide reenumMutex, then the tree mutex. A thread that
// re-enumerates while it holds the tree mutex (from inside an operation) never waits for
// reenumMutex with the tree mutex held: it lets the tree go for that wait, so the tree may
// change under it at that point.
//
// Each device kind is also its kind's Core::OperationRegistry (a cross cast from the
// device reaches the kind's enabled operations); a device that is not one offers none.
class Device : public AttributePublisher,
               public AttributeSource,
               public DeviceSubscriber,
               public DeviceAssociationSubscriber,
               public OperationSource {
public:
    // The policy a caller hands to re-enumeration: what runs where and how far the walk
    // goes. The base lets everything run and registers write operations at once.
    class ReenumeratePredicate {
    public:
        virtual ~ReenumeratePredicate() {}
        virtual bool RunAssociationOperation(Common::shared_ptr<Device>& device, std::string& name);
        virtual bool RunDiscoverOperation(Common::shared_ptr<Device>& device, std::string& name);
        virtual bool RunReadOperation(Common::shared_ptr<Device>& device, std::string& name);
        // processing is false only in the preparation walk.
        virtual bool DescendInto(Common::shared_ptr<Device>& device, bool processing);
        virtual bool DeferWriteOperations();
        virtual bool RegisterWriteOperation(Common::shared_ptr<Device>& device, std::string& name);
        virtual bool MarkChildrenDeleted(Common::shared_ptr<Device>& device);
    };

    // One re-enumeration at a time in the process.
    static Common::shared_ptr<Common::Synchronization::ProcessMutex> reenumMutex;

    Device();
    // The attributes only: a copy has a mutex of its own and no parent, operations,
    // records or associations.
    Device(const Device& other);
    ~Device() override;

    virtual bool IsPresent();
    virtual bool HasParent();
    virtual Common::shared_ptr<Device> GetParent(); // empty without a parent
    virtual DeviceList::iterator ChildrenBegin();
    virtual DeviceList::iterator ChildrenEnd();
    // Children first, in order, then this device; the visitor's results are dropped.
    virtual void Traverse(VisitorDevice& visitor);
    virtual bool HasChild(Common::shared_ptr<Device> device);
    virtual std::string GetKey();
    // Whether other stands for the same device: kinds compare their identifying data.
    virtual bool IsSameDevice(const Device* other);
    // A kind whose IsSameDevice compares one identifying value that never changes may
    // give it here as a text tagged with the kind: two devices are then the same device
    // exactly when both give the same text, and a parent finds the equal child of a
    // published device without asking all its children. The default gives none (false).
    virtual bool GetSameDeviceIdentity(std::string& identity) const;
    // The pointer the parent's child list holds. Without a parent: the owners' pointer of
    // the top of a copied tree, else empty.
    virtual Common::shared_ptr<Device> GetSharedThis();

    virtual UnavailableOperationList::iterator UnavailableOperationsBegin();
    virtual UnavailableOperationList::iterator UnavailableOperationsEnd();
    virtual bool HasUnavailableOperation(const std::string& name);
    virtual Common::shared_ptr<AttributeSource> GetUnavailableOperation(const std::string& name);

    OperationList::iterator OperationsBegin() override;
    OperationList::iterator OperationsEnd() override;
    bool HasOperation(const std::string& name) override;
    Common::shared_ptr<DeviceOperation> GetOperation(const std::string& name) override;

    virtual AssociationList::iterator AssociationsBegin();
    virtual AssociationList::iterator AssociationsEnd();
    virtual bool HasAssociation(const std::string& name);

    // Runs one operation on this device; a deleted device does not run it. The
    // operation's arguments are cleared afterwards in every case.
    virtual OperationReturn PerformOperation(const Common::shared_ptr<DeviceOperation>& operation);

    // This device's own read and association operations and its write registration.
    virtual OperationReturnList Refresh();
    virtual void ResetWriteOperations();
    // Drops the subtree and the associations below; runs nothing.
    virtual OperationReturnList Reset();
    virtual OperationReturnList Reenumerate(ReenumeratePredicate& predicate);
    // Takes the kind's private data from a newly found device equal to this one.
    virtual void UpdateFrom(Common::shared_ptr<Device> found);
    virtual OperationReturnList DoReenumerate(ReenumeratePredicate& predicate);

    // A discovery publishes a device it found below this one: a new child, or an update
    // of the equal child already there (then false).
    bool AddDevice(Common::shared_ptr<Device> device) override;
    // Removes the child and takes its subtree apart; the child position after it.
    DeviceList::iterator RemoveDevice(Common::shared_ptr<Device> child) override;
    // Replaces an association of the same name; an empty one is not kept (false).
    bool AddAssociation(Common::shared_ptr<DeviceAssociation> association) override;
    AssociationList::iterator RemoveAssociation(Common::shared_ptr<DeviceAssociation> association) override;

    virtual std::string BuildKey() = 0;
    virtual Common::shared_ptr<Device> Clone() const = 0;
    virtual bool IsDeletable();
    virtual bool AddChild(Common::shared_ptr<Device> child);
    virtual DeviceList::iterator RemoveChild(Common::shared_ptr<Device> child);

    Common::shared_ptr<DeviceAssociation> GetAssociation(const std::string& name);
    void RemoveAssociationByName(const std::string& name);
    // The first position whose device d reports as the same device.
    DeviceList::iterator FindChild(DeviceList::iterator first, DeviceList::iterator last, Device* d);
    // The same answer over this device's children; kinds that hold children may look it up.
    virtual DeviceList::iterator FindSameChild(Device* d);
    void ClearAssociations(OperationReturnList& results, bool recursive);
    void ClearUnavailableOperations();
    void RemoveSubtree(Common::shared_ptr<Device> child);
    void EnsureWriteOperations();
    void RegisterWriteOperationsNow(OperationReturnList& results, ReenumeratePredicate& predicate);
    void PerformAssociationOperations(OperationReturnList& results, ReenumeratePredicate& predicate);
    void NotifyBeforeReenumerate();

    // A deep copy of the subtree: same shape, order and attributes, one new mutex, no
    // parent, associations, operations, records or deleted marks.
    static Common::shared_ptr<Device> CloneTree(Device& source);
    static Common::shared_ptr<Device> CloneTree(const Common::shared_ptr<Device>& source); // empty for empty
    static bool SubscribeDeviceEvent(const std::string& eventType,
                                     const Common::shared_ptr<DeviceEventSubscriber>& subscriber);

protected:
    typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> TreeLock;

    // The recursive tree mutex, for the scoped locks of this device's kinds.
    Common::Synchronization::RecursiveProcessMutex* TreeMutex() const { return m_mutex.get(); }
    // Whether the device holds children now; unlike a walk over them, it makes no list.
    virtual bool HoldsChildren();

private:
    friend class ScopedDeviceEventPublisher;
    friend class DeviceComposite;

    typedef Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> MutexPtr;

    // CloneTree for one device and its subtree; treeMutex is the mutex of the copied tree
    // the copy joins when it shares its parent's, null for the top of the copy.
    static Common::shared_ptr<Device> CopySubtree(Device& source, const MutexPtr* treeMutex);
    static void PrepareReenumerate(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate);
    static void TopDownReenumerate(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                   const Common::shared_ptr<OperationContext>& context, OperationReturnList& results);
    static void CreateAssociations(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                   OperationReturnList& results);
    static void BottomUpReenumerate(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                    const Common::shared_ptr<OperationContext>& context, OperationReturnList& results);
    static void RegisterWriteOperations(Common::shared_ptr<Device> d, ReenumeratePredicate& predicate,
                                        OperationReturnList& results);

    // Filters the kind's read and discover operations into this device's lists and runs
    // those the predicate lets run.
    void RunTopDownOperations(ReenumeratePredicate& predicate, const Common::shared_ptr<OperationContext>& context,
                              OperationReturnList& results);
    void KeepReadAndDiscoverOperations();
    // Runs an operation in a re-enumeration pass and hands it the default context after.
    void RunInPass(const Common::shared_ptr<DeviceOperation>& operation,
                   const Common::shared_ptr<OperationContext>& context, OperationReturnList& results);
    void AddUnavailableRecord(const FilterReturn& refusal, const std::string& operationName);
    // Calls visit with each operation of this device's kind, in registration order.
    template <typename Visit>
    void ForEachKindOperation(Visit visit);
    // Whether the operation's filter lets it run on this device (d, the device's own pointer);
    // one it holds back leaves its unavailable record under the name.
    bool Admits(const Common::shared_ptr<Device>& d, DeviceOperation& operation, const std::string& name);
    // This device and every descendant that shares its parent's mutex take the given one.
    void ShareMutex(const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& mutex);
    OperationRegistry* KindOperations();
    void DumpDebugXML();
    static std::string ElapsedText(const Timer& timer);

    static Common::shared_ptr<OperationContext> sm_defaultContext;
    // Set by CopySubtree while it copies a device into a tree: the copy constructor takes that
    // tree's mutex at once instead of making one only for it to be replaced.
    static thread_local const MutexPtr* sm_copyTreeMutex;
    static Common::shared_ptr<DeviceEventPublisher> sm_deviceEventPublisher;

    Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> m_mutex;
    bool m_shareParentMutex;
    Device* m_parent;
    OperationList m_operations;
    bool m_writeOperationsPending;
    AssociationList m_associations;
    UnavailableOperationList m_unavailableOperations;
    bool m_deleted;
    // Set on the top of a copied tree, which has no parent to find its pointer through,
    // so that its children can still reach it (their keys and searches go through it).
    SelfPointer<Device> m_self;
    // The pointer a composite's child list holds, and how many of that composite's entries
    // are known to hold this device: with the parent's entries known, GetSharedThis needs no
    // walk over the siblings (a walk that made every child's GetParent cost a family's size).
    SelfPointer<Device> m_listed;
    const Device* m_listedBy;
    unsigned m_listedEntries;
};

} // namespace Core
