#pragma once

#include "common/NonCopyable.h"

#include <pthread.h>

namespace Common {
namespace Synchronization {

// A mutex the owning thread may take again; it is free once the owner's unlocks match
// its locks. Waiting threads are woken one at a time.
class RecursiveProcessMutex : private Common::NonCopyable {
public:
    RecursiveProcessMutex();
    ~RecursiveProcessMutex() override;

    void lock();
    // An unlock by a thread that does not hold the lock changes nothing.
    int unlock();
    // Lets go of every level the calling thread holds and says how many there were (0 when it
    // holds none); relock takes the mutex back to that depth. For a thread that must wait for
    // another lock which is taken before this one, so the two are never waited for in the
    // wrong order.
    int unlockAll();
    void relock(int depth);

private:
    // Held in the object itself: every device of a copied tree makes one, so a mutex is one
    // allocation, not four.
    pthread_mutex_t m_mutex; // guards the fields below
    int m_count;
    pthread_cond_t m_released;
    pthread_t m_owner;
    bool m_locked;
};

} // namespace Synchronization
} // namespace Common
