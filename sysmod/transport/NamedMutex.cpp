/*
 * Holds a lock by being the process that created a named semaphore. tryCreate opens or creates it
 * and records Created or Opened, while release unlinks it only when created here and then marks it
 * Closed. The destructor releases before freeing the handle slot.
 */
#include "sysmod/transport/NamedMutex.h"

#include "sysmod/transport/NamedSemaphore.h"

namespace Common {
namespace Synchronization {

Mutex::Mutex(const std::string& name) : m_state(Closed), m_name(name), m_handle(new sem_t*(nullptr))
{
}

Mutex::~Mutex()
{
    release();
    delete m_handle;
}

bool Mutex::tryCreate()
{
    if (m_state != Created) {
        bool existed = false;
        *m_handle = openOrCreateSemaphore(m_name.c_str(), existed);
        m_state = existed ? Opened : Created;
    }
    return m_state == Created;
}

bool Mutex::release()
{
    if (m_state == Opened)
        return false;
    if (m_state == Created) {
        removeSemaphore(m_name.c_str());
        *m_handle = nullptr;
        m_state = Closed;
    }
    return true;
}

int Mutex::releaseAndWait()
{
    release();
    return waitSemaphore(m_name.c_str());
}

} // namespace Synchronization
} // namespace Common
