/*
 * Gives every device kind its base behaviour. Each accessor takes the tree's recursive mutex, so
 * the accessors can call one another on one thread. A base device holds no children: its child
 * iterators point into one shared empty list, so walks over them end at once unless a kind
 * overrides them. Operations and unavailable-operation records are looked up by name after
 * EnsureWriteOperations brings in pending write operations, associations are kept one per name,
 * and the copy constructor joins a copied tree's mutex through a per-thread pointer set by
 * CopySubtree.
 */
#include "core/Device.h"

#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Core {

namespace {

// The one position of a device without children, created before anybody reads it.
struct NoChildren {
    NoChildren() { list.end(); }
    DeviceList list;
};

// Every device without children of its own returns iterators into this list, so ChildrenBegin
// equals ChildrenEnd and loops over children end before their first step.
DeviceList& noChildren()
{
    static NoChildren none;
    return none.list;
}

} // namespace

// A new device has its own mutex, no parent and no deleted mark; m_shareParentMutex starts true,
// so a tree it later joins may hand it that tree's mutex.
Device::Device()
    : m_mutex(new Common::Synchronization::RecursiveProcessMutex()), m_shareParentMutex(true), m_parent(nullptr),
      m_writeOperationsPending(false), m_deleted(false), m_listedBy(nullptr), m_listedEntries(0)
{
}

thread_local const Device::MutexPtr* Device::sm_copyTreeMutex = nullptr;

// The copy joins the mutex CopySubtree published only when the source shares its parent's mutex
// and that pointer is set; otherwise it gets a new mutex.
Device::Device(const Device& other)
    : AttributePublisher(other), AttributeSource(other), DeviceSubscriber(other), DeviceAssociationSubscriber(other),
      OperationSource(other),
      m_mutex(other.m_shareParentMutex && sm_copyTreeMutex ? *sm_copyTreeMutex
                                                           : MutexPtr(new Common::Synchronization::RecursiveProcessMutex())),
      m_shareParentMutex(other.m_shareParentMutex), m_parent(nullptr), m_writeOperationsPending(false),
      m_deleted(false), m_listedBy(nullptr), m_listedEntries(0)
{
    sm_copyTreeMutex = nullptr; // for this copy only, not for any device it may copy in turn
}

Device::~Device()
{
    // Always removes the front entry, so the loop ends once RemoveAssociation has erased each
    // entry in turn.
    while (!m_associations.empty())
        RemoveAssociation(*m_associations.begin());
    ClearUnavailableOperations();
}

bool Device::IsPresent()
{
    // The recursive lock lets one accessor call another on the same thread, as HasOperation calls
    // GetOperation.
    TreeLock lock(m_mutex.get());
    return !m_deleted;
}

bool Device::HasParent()
{
    TreeLock lock(m_mutex.get());
    return m_parent != nullptr;
}

Common::shared_ptr<Device> Device::GetParent()
{
    TreeLock lock(m_mutex.get());
    // m_parent does not own the parent; the caller gets the parent's shared pointer through
    // GetSharedThis, which is empty if the parent cannot find its own.
    return m_parent ? m_parent->GetSharedThis() : Common::shared_ptr<Device>();
}

DeviceList::iterator Device::ChildrenBegin()
{
    TreeLock lock(m_mutex.get());
    return noChildren().begin();
}

DeviceList::iterator Device::ChildrenEnd()
{
    TreeLock lock(m_mutex.get());
    return noChildren().end();
}

bool Device::HoldsChildren() { return ChildrenBegin() != ChildrenEnd(); }

void Device::Traverse(VisitorDevice& visitor)
{
    TreeLock lock(m_mutex.get());
    for (DeviceList::iterator it = ChildrenBegin(); it != ChildrenEnd(); ++it)
        (*it)->Traverse(visitor);
    visitor.visit(*this);
}

bool Device::HasChild(Common::shared_ptr<Device> device)
{
    TreeLock lock(m_mutex.get());
    // FindSameChild asks the searched device, not each child, whether the two are the same.
    return FindSameChild(device.get()) != ChildrenEnd();
}

std::string Device::GetKey()
{
    TreeLock lock(m_mutex.get());
    return BuildKey();
}

bool Device::IsSameDevice(const Device*)
{
    TreeLock lock(m_mutex.get());
    return true;
}

bool Device::GetSameDeviceIdentity(std::string&) const { return false; }

Common::shared_ptr<Device> Device::GetSharedThis()
{
    TreeLock lock(m_mutex.get());
    // The top of a copied tree answers with the pointer stored in m_self, which is empty if none
    // was set.
    if (!m_parent)
        return m_self.Get();
    // The cached pointer is used only if this same parent recorded it with at least one entry;
    // otherwise the parent's children are walked and compared by address.
    if (m_listedBy == m_parent && m_listedEntries != 0)
        return m_listed.Get();
    for (DeviceList::iterator it = m_parent->ChildrenBegin(); it != m_parent->ChildrenEnd(); ++it) {
        if (it->get() == this)
            return *it;
    }
    return Common::shared_ptr<Device>();
}

UnavailableOperationList::iterator Device::UnavailableOperationsBegin()
{
    TreeLock lock(m_mutex.get());
    // Begin brings pending write operations into the list before a walk starts; End does not call
    // EnsureWriteOperations.
    EnsureWriteOperations();
    return m_unavailableOperations.begin();
}

UnavailableOperationList::iterator Device::UnavailableOperationsEnd()
{
    TreeLock lock(m_mutex.get());
    return m_unavailableOperations.end();
}

bool Device::HasUnavailableOperation(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    return GetUnavailableOperation(name).get() != nullptr;
}

Common::shared_ptr<AttributeSource> Device::GetUnavailableOperation(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    EnsureWriteOperations();
    for (UnavailableOperationList::iterator it = m_unavailableOperations.begin(); it != m_unavailableOperations.end();
         ++it) {
        // Records are matched by their operation-name attribute; the first match is returned, and
        // an empty pointer if there is none.
        if ((*it)->GetAttributeString(Interface::ZOLTMod::OperationReturn::ATTR_NAME_OPERATION_NAME) == name)
            return *it;
    }
    return Common::shared_ptr<AttributeSource>();
}

OperationList::iterator Device::OperationsBegin()
{
    TreeLock lock(m_mutex.get());
    EnsureWriteOperations();
    return m_operations.begin();
}

OperationList::iterator Device::OperationsEnd()
{
    TreeLock lock(m_mutex.get());
    return m_operations.end();
}

bool Device::HasOperation(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    return GetOperation(name).get() != nullptr;
}

Common::shared_ptr<DeviceOperation> Device::GetOperation(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    EnsureWriteOperations();
    for (OperationList::iterator it = m_operations.begin(); it != m_operations.end(); ++it) {
        if ((*it)->name() == name)
            return *it;
    }
    return Common::shared_ptr<DeviceOperation>();
}

AssociationList::iterator Device::AssociationsBegin()
{
    TreeLock lock(m_mutex.get());
    return m_associations.begin();
}

AssociationList::iterator Device::AssociationsEnd()
{
    TreeLock lock(m_mutex.get());
    return m_associations.end();
}

bool Device::HasAssociation(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    return GetAssociation(name).get() != nullptr;
}

Common::shared_ptr<DeviceAssociation> Device::GetAssociation(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    for (AssociationList::iterator it = m_associations.begin(); it != m_associations.end(); ++it) {
        if ((*it)->GetName() == name)
            return *it;
    }
    return Common::shared_ptr<DeviceAssociation>();
}

void Device::RemoveAssociationByName(const std::string& name)
{
    TreeLock lock(m_mutex.get());
    // Only the first association with that name is removed.
    if (HasAssociation(name))
        RemoveAssociation(GetAssociation(name));
}

bool Device::AddAssociation(Common::shared_ptr<DeviceAssociation> association)
{
    TreeLock lock(m_mutex.get());
    // The old association of that name is removed before the empty check, so adding an empty one
    // still drops it.
    RemoveAssociationByName(association->GetName());
    if (association->DeviceCount() == 0)
        return false;
    m_associations.push_back(association);
    return true;
}

AssociationList::iterator Device::RemoveAssociation(Common::shared_ptr<DeviceAssociation> association)
{
    TreeLock lock(m_mutex.get());
    for (AssociationList::iterator it = m_associations.begin(); it != m_associations.end(); ++it) {
        // Matched by pointer identity; returns the position after the erased entry, or end when
        // the association is absent.
        if (it->get() == association.get())
            return m_associations.erase(it);
    }
    return m_associations.end();
}

void Device::ClearAssociations(OperationReturnList& results, bool recursive)
{
    TreeLock lock(m_mutex.get());
    while (!m_associations.empty())
        RemoveAssociation(*m_associations.begin());
    // A base device holds no children, so the recursion only runs for kinds that do.
    if (!recursive || !HoldsChildren())
        return;
    for (DeviceList::iterator it = ChildrenBegin(); it != ChildrenEnd(); ++it)
        (*it)->ClearAssociations(results, true);
}

void Device::ClearUnavailableOperations() { m_unavailableOperations.clear(); }

void Device::UpdateFrom(Common::shared_ptr<Device>) {}

bool Device::IsDeletable() { return true; }

// A base device accepts no child and has none to remove; RemoveChild returns the end of the shared
// empty list.
bool Device::AddChild(Common::shared_ptr<Device>) { return false; }

DeviceList::iterator Device::RemoveChild(Common::shared_ptr<Device>) { return noChildren().end(); }

DeviceList::iterator Device::FindChild(DeviceList::iterator first, DeviceList::iterator last, Device* d)
{
    // A linear scan in which d judges each candidate; last is returned when none matches.
    while (first != last && !d->IsSameDevice(first->get()))
        ++first;
    return first;
}

DeviceList::iterator Device::FindSameChild(Device* d) { return FindChild(ChildrenBegin(), ChildrenEnd(), d); }

// The visitor's default visit is the device's half of the double dispatch: it lives with the
// device, which the visitor's header only names.
OperationReturn VisitorDevice::visit(Device& device)
{
    OperationSource& source = device;
    return source.Accept(*this);
}

// An association holds devices, and its list can only be destroyed where a device is a
// complete type: its members are defined here, with the device's.
DeviceAssociation::DeviceAssociation(const std::string& name) : m_name(name) {}

DeviceAssociation::~DeviceAssociation() {}

std::string DeviceAssociation::GetName() const { return m_name; }

bool DeviceAssociation::AddDevice(Common::shared_ptr<Device> device)
{
    // Appends without a duplicate check, so a device may be listed twice; the result is always
    // true.
    m_devices.push_back(device);
    return true;
}

DeviceList::iterator DeviceAssociation::RemoveDevice(Common::shared_ptr<Device> device)
{
    for (DeviceList::iterator it = m_devices.begin(); it != m_devices.end(); ++it) {
        // Only the first entry at the same address is erased; the result is the position after it,
        // or end.
        if (it->get() == device.get())
            return m_devices.erase(it);
    }
    return m_devices.end();
}

DeviceList::iterator DeviceAssociation::DevicesBegin() { return m_devices.begin(); }

DeviceList::iterator DeviceAssociation::DevicesEnd() { return m_devices.end(); }

int DeviceAssociation::DeviceCount() const { return static_cast<int>(m_devices.size()); }

} // namespace Core
