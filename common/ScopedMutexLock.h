#pragma once

#include "common/NonCopyable.h"

namespace Common {
namespace Synchronization {

// Holds a lock for the lifetime of a scope.
template <typename M>
class ScopedMutexLock : private Common::NonCopyable {
public:
    explicit ScopedMutexLock(M* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    ~ScopedMutexLock() override { m_mutex->unlock(); }

private:
    M* m_mutex;
};

} // namespace Synchronization
} // namespace Common
