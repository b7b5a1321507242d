/*
 * Holds the process's factory root in one function-local static. GetRoot creates it lazily, and
 * ScopedDeviceFactoryRoot swaps it out and restores it together with the module-root key counter.
 */
#include "core/DeviceFactory.h"

#include "core/ModRoot.h"

namespace Core {

namespace {

Common::shared_ptr<Device>& theRoot()
{
    static Common::shared_ptr<Device> root;
    return root;
}

} // namespace

Common::shared_ptr<Device> DeviceFactory::GetRoot()
{
    Common::shared_ptr<Device>& root = theRoot();
    if (!root) {
        // The root is kept as the shared pointer that GetSharedThis returns for the new object.
        root = (new Schema::ModRoot())->GetSharedThis();
        root->Refresh();
    }
    return root;
}

Common::shared_ptr<Device> DeviceFactory::ExistingRoot()
{
    return theRoot();
}

ScopedDeviceFactoryRoot::ScopedDeviceFactoryRoot()
    : m_previousRoot(theRoot()), m_previousKeyCounter(Schema::ModRoot::sm_keyCounter)
{
    theRoot() = Common::shared_ptr<Device>();
    Schema::ModRoot::sm_keyCounter = 0;
}

ScopedDeviceFactoryRoot::~ScopedDeviceFactoryRoot()
{
    theRoot() = m_previousRoot;
    Schema::ModRoot::sm_keyCounter = m_previousKeyCounter;
}

} // namespace Core
