#pragma once

#include "common/SharedPtr.h"

#include <semaphore.h>

#include <string>

namespace YLMCOMMON {

template <typename T>
using shared_ptr = Common::shared_ptr<T>;

// One named POSIX semaphore used as a lock between processes: whoever created the name holds
// the lock, and the name's existence is what other processes see.
class GlobalLock {
public:
    explicit GlobalLock(const std::string& name);
    virtual ~GlobalLock();
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;

    // Creates the semaphore only if the name does not exist yet; with take, holds it at once.
    bool Create(bool take);
    // Opens an existing semaphore of the name, never creating one.
    bool Open();
    bool TryAcquire(bool takeOwnership);
    // Whether anybody holds the semaphore now, without keeping it.
    bool IsLocked();
    void Release(bool dropOwnership);
    void Close();
    // Closes, then removes the name when this object owns it or force is set.
    void CloseAndUnlink(bool force);
    std::string GetName() const { return m_name; }

private:
    std::string m_name;
    bool m_opened;
    bool m_owner;
    bool m_held;
    sem_t* m_semaphore;
};

} // namespace YLMCOMMON
