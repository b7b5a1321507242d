#pragma once

#include "common/NonCopyable.h"
#include "common/SharedPtr.h"

namespace Core {

class Device;

// Hands out the one live root of the process: a module root, created and refreshed on
// the first call; later calls return the same root.
class DeviceFactory {
public:
    virtual Common::shared_ptr<Device> GetRoot();
    // The root if one was created, else null; never creates (nor refreshes) one, so it is
    // safe while a re-enumeration holds the process-wide lock.
    static Common::shared_ptr<Device> ExistingRoot();
    virtual ~DeviceFactory() {}
};

// Gives the process no factory root for the lifetime of a scope, with module roots
// numbered from 0 again, as in a fresh process; the root and the numbering of before come
// back at its end. Install and restore on a thread that no re-enumeration runs beside.
class ScopedDeviceFactoryRoot : private Common::NonCopyable {
public:
    ScopedDeviceFactoryRoot();
    ~ScopedDeviceFactoryRoot() override;

private:
    Common::shared_ptr<Device> m_previousRoot;
    unsigned int m_previousKeyCounter;
};

} // namespace Core
