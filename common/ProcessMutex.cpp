/*
 * Keeps a heap-allocated pthread mutex with default attributes; lock and unlock return the pthread
 * error code, and tryLock reports only whether it got the mutex.
 */
#include "common/ProcessMutex.h"

namespace Common {
namespace Synchronization {

ProcessMutex::ProcessMutex() : m_mutex(new pthread_mutex_t)
{
    pthread_mutex_init(m_mutex, nullptr);
}

ProcessMutex::~ProcessMutex()
{
    pthread_mutex_destroy(m_mutex);
    delete m_mutex;
}

int ProcessMutex::lock()
{
    return pthread_mutex_lock(m_mutex);
}

bool ProcessMutex::tryLock()
{
    return pthread_mutex_trylock(m_mutex) == 0;
}

int ProcessMutex::unlock()
{
    return pthread_mutex_unlock(m_mutex);
}

} // namespace Synchronization
} // namespace Common
