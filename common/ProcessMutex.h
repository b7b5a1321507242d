#pragma once

#include "common/NonCopyable.h"

#include <pthread.h>

namespace Common {
namespace Synchronization {

// A plain, non-recursive mutex between the threads of this process.
class ProcessMutex : private Common::NonCopyable {
public:
    ProcessMutex();
    ~ProcessMutex() override;

    int lock();
    // Takes the mutex only when it is free; true when taken.
    bool tryLock();
    int unlock();

private:
    pthread_mutex_t* m_mutex;
};

} // namespace Synchronization
} // namespace Common
