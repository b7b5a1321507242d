/*
 * Builds recursion from a plain inner mutex and a condition variable. The inner mutex guards only
 * the owner, depth and locked flag, and is held just long enough to read or change them. Waiters
 * block on the condition until the owner's depth reaches zero.
 */
#include "common/RecursiveProcessMutex.h"

namespace Common {
namespace Synchronization {

RecursiveProcessMutex::RecursiveProcessMutex()
    : m_mutex(), m_count(0), m_released(), m_owner(), m_locked(false)
{
    // Default attributes: recursion is counted in m_count, not done by the inner mutex.
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    pthread_cond_init(&m_released, nullptr);
}

RecursiveProcessMutex::~RecursiveProcessMutex()
{
    pthread_mutex_destroy(&m_mutex);
    pthread_cond_destroy(&m_released);
}

void RecursiveProcessMutex::lock()
{
    pthread_mutex_lock(&m_mutex);
    const pthread_t caller = pthread_self();
    if (m_locked && pthread_equal(m_owner, caller)) {
        ++m_count;
        pthread_mutex_unlock(&m_mutex);
        return;
    }
    // A loop, because a wakeup may be spurious or another waiter may take the lock first.
    while (m_locked)
        pthread_cond_wait(&m_released, &m_mutex);
    m_owner = caller;
    m_locked = true;
    m_count = 1;
    pthread_mutex_unlock(&m_mutex);
}

int RecursiveProcessMutex::unlock()
{
    pthread_mutex_lock(&m_mutex);
    if (m_locked && pthread_equal(m_owner, pthread_self())) {
        if (--m_count == 0) {
            m_locked = false;
            // Wakes one waiter only.
            pthread_cond_signal(&m_released);
        }
    }
    return pthread_mutex_unlock(&m_mutex);
}

int RecursiveProcessMutex::unlockAll()
{
    pthread_mutex_lock(&m_mutex);
    int depth = 0;
    if (m_locked && pthread_equal(m_owner, pthread_self())) {
        depth = m_count;
        m_count = 0;
        m_locked = false;
        pthread_cond_signal(&m_released);
    }
    pthread_mutex_unlock(&m_mutex);
    return depth;
}

void RecursiveProcessMutex::relock(int depth)
{
    if (depth <= 0)
        return;
    lock();
    // lock() set the depth to 1; this raises it to the saved depth, e.g. 3 after unlockAll
    // returned 3.
    pthread_mutex_lock(&m_mutex);
    m_count = depth;
    pthread_mutex_unlock(&m_mutex);
}

} // namespace Synchronization
} // namespace Common
