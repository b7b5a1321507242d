/*
 * Predicates that steer a device re-enumeration. The top-level ones decline every association
 * operation and defer write operations. The callback variants hand each device of a processing
 * phase to an optional function, and always descend.
 */
#include "core/TopLevelReenumeratePredicate.h"

namespace YLMCOMMON {

namespace {

void tell(ReenumerateCallback callback, const Common::shared_ptr<Core::Device>& device, bool processing)
{
    // Only processing calls reach the callback, and a null callback is skipped; the callback gets
    // its own copy of the device pointer.
    if (processing && callback)
        callback(device);
}

} // namespace

TopLevelReenumeratePredicate::TopLevelReenumeratePredicate(Common::shared_ptr<Core::Device> start)
    : DefaultReenumeratePredicate(start)
{
}

bool TopLevelReenumeratePredicate::RunAssociationOperation(Common::shared_ptr<Core::Device>&, std::string&)
{
    // Declining here means no association operation runs during the walk.
    return false;
}

bool TopLevelReenumeratePredicate::DeferWriteOperations() { return true; }

TopLevelReenumeratePredicateWithCallback::TopLevelReenumeratePredicateWithCallback(
    Common::shared_ptr<Core::Device> start, ReenumerateCallback callback)
    : TopLevelReenumeratePredicate(start), m_callback(callback)
{
}

bool TopLevelReenumeratePredicateWithCallback::DescendInto(Common::shared_ptr<Core::Device>& device, bool processing)
{
    tell(m_callback, device, processing);
    // Returning true lets the walk go on into every device.
    return true;
}

ReenumeratePredicateWithCallback::ReenumeratePredicateWithCallback(ReenumerateCallback callback) : m_callback(callback)
{
}

bool ReenumeratePredicateWithCallback::DescendInto(Common::shared_ptr<Core::Device>& device, bool processing)
{
    tell(m_callback, device, processing);
    return true;
}

bool ReenumeratePredicateWithCallback::DeferWriteOperations() { return true; }

} // namespace YLMCOMMON
