#pragma once

#include "common/NonCopyable.h"

#include <semaphore.h>

#include <string>

namespace Common {
namespace Synchronization {

// A lock between processes over a named semaphore: whoever creates the semaphore holds
// the lock, and releasing it unlinks the semaphore so that the next creator wins.
class Mutex : private Common::NonCopyable {
public:
    explicit Mutex(const std::string& name);
    ~Mutex() override;

    // True when this object created the semaphore (it now holds the lock).
    bool tryCreate();
    // Unlinks the semaphore when this object created it; true when closed afterwards.
    bool release();
    int releaseAndWait();

    // The open semaphore, or null while closed.
    sem_t* handle() const { return *m_handle; }

private:
    enum State { Created = 0, Opened = 1, Closed = 2 };

    int m_state;
    std::string m_name;
    sem_t** m_handle;
};

} // namespace Synchronization
} // namespace Common
