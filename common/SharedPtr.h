#pragma once

namespace Common {

// Reference-counted pointer with a separately allocated count. The count is a
// plain int: objects shared between threads rely on their owners' locks.
template <typename T>
class shared_ptr {
public:
    // Even a null pointer owns a count block.
    shared_ptr() : m_object(nullptr), m_count(new int(1)) {}
    explicit shared_ptr(T* object) : m_object(object), m_count(new int(1)) {}

    shared_ptr(const shared_ptr& other) : m_object(other.m_object), m_count(other.m_count)
    {
        ++*m_count;
    }

    // A pointer to a derived kind shares its count with the base pointer.
    template <typename U>
    shared_ptr(const shared_ptr<U>& other) : m_object(other.m_object), m_count(other.m_count)
    {
        ++*m_count;
    }

    ~shared_ptr() { release(); }

    shared_ptr& operator=(const shared_ptr& other)
    {
        share(other.m_object, other.m_count);
        return *this;
    }

    template <typename U>
    shared_ptr& operator=(const shared_ptr<U>& other)
    {
        share(other.m_object, other.m_count);
        return *this;
    }

    void swap(shared_ptr& other)
    {
        shared_ptr held(*this);
        *this = other;
        other = held;
    }

    T* get() const { return m_object; }
    int use_count() const { return *m_count; }

    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator!() const { return m_object == nullptr; }

private:
    template <typename U>
    friend class shared_ptr;

// GCC 12 reports the count as used after free once several releases are inlined
// into one caller; the count is freed only by the release that brings it to 0.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    // The source's count is raised before this pointer lets go, so assigning
    // from a pointer owned by the object being released stays valid.
    void share(T* object, int* count)
    {
        if (count == m_count)
            return;
        ++*count;
        release();
        m_object = object;
        m_count = count;
    }

    void release()
    {
        if (--*m_count != 0)
            return;
        delete m_object;
        delete m_count;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

    T* m_object;
    int* m_count;
};

template <typename T, typename U>
bool operator==(const shared_ptr<T>& a, const shared_ptr<U>& b)
{
    return a.get() == b.get();
}

template <typename T, typename U>
bool operator!=(const shared_ptr<T>& a, const shared_ptr<U>& b)
{
    return a.get() != b.get();
}

} // namespace Common
