#pragma once

#include "common/LargeBufferCache.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace Common {

// Owner of a command's payload: one zero-filled structure, or a byte buffer
// that may be longer (or shorter) than the structure. Copies copy the bytes.
template <typename T>
class copy_ptr {
    static_assert(std::is_trivially_copyable<T>::value, "payloads are copied as bytes");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "payload needs over-alignment");

public:
    copy_ptr() : m_data(nullptr), m_count(1), m_isArray(false), m_byteSize(sizeof(T))
    {
        m_data = allocate(m_byteSize);
    }

    explicit copy_ptr(unsigned int byteSize)
        : m_data(nullptr), m_count(1), m_isArray(true), m_byteSize(byteSize)
    {
        m_data = allocate(m_byteSize);
    }

    copy_ptr(const copy_ptr& other)
        : m_data(nullptr), m_count(other.m_count), m_isArray(other.m_isArray),
          m_byteSize(other.m_byteSize)
    {
        m_data = duplicate(other);
    }

    ~copy_ptr() { release(m_data, m_byteSize); }

    copy_ptr& operator=(const copy_ptr& other)
    {
        if (this == &other)
            return *this;
        T* data = duplicate(other);
        release(m_data, m_byteSize);
        m_data = data;
        m_count = other.m_count;
        m_isArray = other.m_isArray;
        m_byteSize = other.m_byteSize;
        return *this;
    }

    T* get() const { return m_data; }
    T& operator*() const { return *m_data; }
    T* operator->() const { return m_data; }

    // Meaningful bytes at get(); the buffer always holds at least sizeof(T).
    unsigned int byteSize() const { return m_byteSize; }
    bool isArray() const { return m_isArray; }

private:
    // Every buffer holds at least one whole T (a reply may be longer than the
    // structure, a byte buffer shorter), zero-filled, so reading the structure
    // or the recorded bytes never leaves the allocation.
    static std::size_t held(unsigned int byteSize) { return byteSize > sizeof(T) ? byteSize : sizeof(T); }

    static T* allocate(unsigned int byteSize)
    {
        const std::size_t length = held(byteSize);
        if (length < LargeBufferCache::SMALLEST)
            return reinterpret_cast<T*>(new unsigned char[length]());
        unsigned char* data = LargeBufferCache::take(length);
        std::memset(data, 0, length);
        return reinterpret_cast<T*>(data);
    }

    static T* duplicate(const copy_ptr& source)
    {
        if (source.m_data == nullptr)
            return nullptr;
        T* data = allocate(source.m_byteSize);
        std::memcpy(data, source.m_data, source.m_byteSize);
        return data;
    }

    static void release(T* data, unsigned int byteSize)
    {
        if (data != nullptr && held(byteSize) >= LargeBufferCache::SMALLEST)
            LargeBufferCache::give(reinterpret_cast<unsigned char*>(data), held(byteSize));
        else
            delete[] reinterpret_cast<unsigned char*>(data);
    }

    T* m_data;
    unsigned int m_count;
    bool m_isArray;
    unsigned int m_byteSize;
};

} // namespace Common
