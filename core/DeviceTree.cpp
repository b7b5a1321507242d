// The tree side of Core::Device: publishing and removing children, running operations,
// and deep copies of a subtree.
#include "core/Device.h"

#include "common/DebugLog.h"
#include "common/Timer.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceEventPublisher.h"
#include "core/DeviceOperation.h"
#include "core/Module.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Core {

namespace {

// Sets the attribute only when the text is non-empty.
void setUnlessEmpty(AttributeSource& target, const char* name, const std::string& text)
{
    if (!text.empty())
        target.SetAttribute(Attribute(name, AttributeValue(text)));
}

// A blank line follows each result to separate it from the next in the log.
void logResult(const OperationReturn& result)
{
    for (AttributeMap::const_iterator it = result.AttributesBegin(); it != result.AttributesEnd(); ++it)
        DebugLogPrintf(LOG_GENERAL, "%s = %s", it->first.c_str(), it->second.GetText().c_str());
    DebugLogPrintf(LOG_GENERAL, "%s", "");
}

} // namespace

// A deleted device does not run the operation; its result keeps the DEVICE_DELETED status.
// Arguments are cleared either way. Failures are always logged, and successes are logged only
// while profiling.
OperationReturn Device::PerformOperation(const Common::shared_ptr<DeviceOperation>& operation)
{
    namespace Names = Interface::ZOLTMod::OperationReturn;
    TreeLock lock(m_mutex.get());
    Timer timer;
    OperationReturn result(Names::ATTR_VALUE_STATUS_DEVICE_DELETED);
    if (!m_deleted) {
        DebugLogPrintf(LOG_GENERAL, "%s %s", "Performing Operation: ", operation->name().c_str());
        result = operation->visit(*this);
    }
    operation->clearArguments();
    setUnlessEmpty(result, Names::ATTR_NAME_UNIQUE_ID, GetKey());
    setUnlessEmpty(result, Names::ATTR_NAME_OPERATION_NAME, operation->name());
    const bool profiling = Interface::ZOLTMod::isProfilingEnabled();
    if (profiling)
        setUnlessEmpty(result, Names::ATTR_NAME_PERFORM_TIME, ElapsedText(timer));
    if (!result.IsSuccess() || profiling)
        logResult(result);
    return result;
}

// A child that FindSameChild matches is updated in place and un-deleted, and the call returns
// false, so the passed object is not inserted. This un-deleting is what lets a rediscovered child
// survive re-enumeration.
bool Device::AddDevice(Common::shared_ptr<Device> device)
{
    TreeLock lock(m_mutex.get());
    DeviceList::iterator found = FindSameChild(device.get());
    if (found == ChildrenEnd()) {
        if (device->m_shareParentMutex)
            device->ShareMutex(m_mutex); // a device published with children brings them along
        device->m_deleted = false;
        const bool added = AddChild(device);
        device->m_parent = this;
        device->SetAttribute(Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, device->GetKey()));
        return added;
    }
    Common::shared_ptr<Device> child = *found;
    TreeLock childLock(child->m_mutex.get());
    child->m_deleted = false;
    child->UpdateFrom(device);
    child->MergeAttributes(*device);
    child->SetAttribute(Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, child->GetKey()));
    return false;
}

// The child's lock is taken under the parent's. Descendants are removed before the child itself is
// detached, and the iterator after the child is returned for loops that erase while iterating.
DeviceList::iterator Device::RemoveDevice(Common::shared_ptr<Device> child)
{
    TreeLock lock(m_mutex.get());
    TreeLock childLock(child->m_mutex.get());
    RemoveSubtree(child);
    child->m_parent = nullptr;
    return RemoveChild(child);
}

void Device::RemoveSubtree(Common::shared_ptr<Device> child)
{
    TreeLock childLock(child->m_mutex.get());
    DeviceList::iterator it = child->ChildrenBegin();
    while (it != child->ChildrenEnd()) {
        (*it)->m_deleted = true;
        it = child->RemoveDevice(*it);
    }
}

Common::shared_ptr<Device> Device::CloneTree(Device& source)
{
    return CopySubtree(source, nullptr);
}

// sm_copyTreeMutex is set only around Clone and reset straight after. Children that Clone copied
// are dropped and rebuilt from the source's children, each child receiving the copy's mutex. The
// root call passes null, so the root keeps its own mutex. Children that fail to clone are skipped.
Common::shared_ptr<Device> Device::CopySubtree(Device& source, const MutexPtr* treeMutex)
{
    TreeLock lock(source.m_mutex.get());
    sm_copyTreeMutex = treeMutex;
    Common::shared_ptr<Device> copy = source.Clone();
    sm_copyTreeMutex = nullptr;
    if (!copy)
        return copy;
    copy->m_parent = nullptr;
    copy->m_self.Remember(copy);
    copy->m_associations.clear();
    if (treeMutex && copy->m_shareParentMutex && copy->m_mutex != *treeMutex)
        copy->m_mutex = *treeMutex; // a kind that copies without the copy constructor
    if (copy->HoldsChildren()) {
        DeviceList::iterator it = copy->ChildrenBegin();
        while (it != copy->ChildrenEnd())
            it = copy->RemoveChild(*it);
    }
    for (DeviceList::iterator child = source.ChildrenBegin(); child != source.ChildrenEnd(); ++child) {
        Common::shared_ptr<Device> childCopy = CopySubtree(**child, &copy->m_mutex);
        if (!childCopy)
            continue;
        childCopy->m_parent = copy.get();
        copy->AddChild(childCopy);
    }
    return copy;
}

Common::shared_ptr<Device> Device::CloneTree(const Common::shared_ptr<Device>& source)
{
    return source ? CloneTree(*source) : Common::shared_ptr<Device>();
}

// A subtree joining a tree (a copy being built, or a device published with children)
// comes under that tree's one mutex.
void Device::ShareMutex(const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& mutex)
{
    // Recursion stops at a child that does not share its parent's mutex, so that child's subtree
    // keeps its own.
    m_mutex = mutex;
    for (DeviceList::iterator it = ChildrenBegin(); it != ChildrenEnd(); ++it) {
        if ((*it)->m_shareParentMutex)
            (*it)->ShareMutex(mutex);
    }
}

} // namespace Core
