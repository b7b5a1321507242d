#pragma once

#include <cstddef>

namespace Common {

// A heap array shared by counting, handed between the readers of a reply and
// the writers that fill it. Like shared_ptr, the count is a plain int: users
// that share one across threads lock around it.
template <typename T>
class shared_array {
public:
    shared_array() : m_data(nullptr), m_count(nullptr), m_length(0) {}

    // Zero-filled, so bytes the caller does not fill never read as garbage.
    explicit shared_array(std::size_t length)
        : m_data(new T[length]()), m_count(new int(1)), m_length(length)
    {
    }

    shared_array(const shared_array& other)
        : m_data(other.m_data), m_count(other.m_count), m_length(other.m_length)
    {
        if (m_count != nullptr)
            ++*m_count;
    }

    shared_array& operator=(const shared_array& other)
    {
        if (m_count == other.m_count)
            return *this;
        if (other.m_count != nullptr)
            ++*other.m_count;
        release();
        m_data = other.m_data;
        m_count = other.m_count;
        m_length = other.m_length;
        return *this;
    }

    ~shared_array() { release(); }

// GCC 12 reports the count as used after free once several releases are inlined
// into one caller; the count is freed only by the release that brings it to 0.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    // Drops this holder's reference; the last one frees the array. The holder
    // is empty afterwards, so a later release or destruction does nothing.
    void release()
    {
        if (m_count != nullptr && --*m_count == 0) {
            delete[] m_data;
            delete m_count;
        }
        m_data = nullptr;
        m_count = nullptr;
        m_length = 0;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

    T* get() const { return m_data; }
    T& operator[](std::size_t index) const { return m_data[index]; }
    std::size_t length() const { return m_length; }
    int use_count() const { return m_count != nullptr ? *m_count : 0; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    T* m_data;
    int* m_count;
    std::size_t m_length;
};

} // namespace Common
