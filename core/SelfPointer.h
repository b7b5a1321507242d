#pragma once

#include "common/SharedPtr.h"

#include <cstring>

namespace Core {

// An object's record of the pointer its owners hold, kept without a share of the count
// (a shared pointer cannot hold a count of 0): the object can hand out pointers that
// share its owners' count without keeping itself alive. The record is valid as long as
// the object is, since the last owner frees both the object and the count.
template <typename T>
class SelfPointer {
public:
    SelfPointer() : m_set(false) {}
    // A copy of the object has owners of its own.
    SelfPointer(const SelfPointer&) : m_set(false) {}
    SelfPointer& operator=(const SelfPointer&) { return *this; }

    void Remember(const Common::shared_ptr<T>& owners)
    {
        std::memcpy(m_bytes, static_cast<const void*>(&owners), sizeof(m_bytes));
        m_set = owners.get() != nullptr;
    }

    // A new share of the owners' count; empty when nothing was remembered.
    Common::shared_ptr<T> Get() const
    {
        return m_set ? *reinterpret_cast<const Common::shared_ptr<T>*>(m_bytes) : Common::shared_ptr<T>();
    }

private:
    alignas(Common::shared_ptr<T>) unsigned char m_bytes[sizeof(Common::shared_ptr<T>)];
    bool m_set;
};

} // namespace Core
