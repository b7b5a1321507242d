#pragma once

#include <new>
#include <utility>

namespace Common {

// The count of a shared object's holders, and how to dispose of the object and of this
// count once the last holder lets go. The count is a plain int: objects shared between
// threads rely on their owners' locks.
struct SharedCount {
    int uses;
    void (*dispose)(SharedCount* count);
};

namespace detail {

// The count of an object allocated on its own (handed to the pointer by its maker): the
// object is deleted through the type it was made as, whatever pointer lets go last.
template <typename U>
struct SeparateCount : SharedCount {
    explicit SeparateCount(U* made) : SharedCount{1, &SeparateCount::disposeOf}, object(made) {}

    static void disposeOf(SharedCount* count)
    {
        SeparateCount* self = static_cast<SeparateCount*>(count);
        delete self->object;
        delete self;
    }

    U* object;
};

// The count with the object right after it: one allocation for both, and one free.
template <typename U>
struct InlineCount : SharedCount {
    InlineCount() : SharedCount{1, &InlineCount::disposeOf} {}

    U* object() { return std::launder(reinterpret_cast<U*>(storage)); }

    static void disposeOf(SharedCount* count)
    {
        InlineCount* self = static_cast<InlineCount*>(count);
        self->object()->~U();
        delete self;
    }

    alignas(U) unsigned char storage[sizeof(U)];
};

} // namespace detail

template <typename T>
class shared_ptr;

template <typename T, typename... Args>
shared_ptr<T> make_shared(Args&&... args);

// Reference-counted pointer. A null pointer holds no count; it reports a count of 1, as a
// pointer that alone holds its object does.
template <typename T>
class shared_ptr {
public:
    shared_ptr() : m_object(nullptr), m_count(nullptr) {}
    explicit shared_ptr(T* object)
        : m_object(object), m_count(object ? new detail::SeparateCount<T>(object) : nullptr)
    {
    }

    shared_ptr(const shared_ptr& other) : m_object(other.m_object), m_count(other.m_count) { hold(); }
    shared_ptr(shared_ptr&& other) noexcept : m_object(other.m_object), m_count(other.m_count)
    {
        other.m_object = nullptr;
        other.m_count = nullptr;
    }

    // A pointer to a derived kind shares its count with the base pointer.
    template <typename U>
    shared_ptr(const shared_ptr<U>& other) : m_object(other.m_object), m_count(other.m_count)
    {
        hold();
    }
    template <typename U>
    shared_ptr(shared_ptr<U>&& other) noexcept : m_object(other.m_object), m_count(other.m_count)
    {
        other.m_object = nullptr;
        other.m_count = nullptr;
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

    // The other pointer is emptied before this one lets go, so an object owned by the one
    // released may hold the other.
    shared_ptr& operator=(shared_ptr&& other) noexcept
    {
        shared_ptr taken(std::move(other));
        swap(taken);
        return *this;
    }

    template <typename U>
    shared_ptr& operator=(shared_ptr<U>&& other) noexcept
    {
        shared_ptr taken(std::move(other));
        swap(taken);
        return *this;
    }

    void swap(shared_ptr& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
    }

    T* get() const { return m_object; }
    int use_count() const { return m_count ? m_count->uses : 1; }

    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator!() const { return m_object == nullptr; }

private:
    template <typename U>
    friend class shared_ptr;
    template <typename U, typename... Args>
    friend shared_ptr<U> make_shared(Args&&... args);

    shared_ptr(T* object, SharedCount* count) : m_object(object), m_count(count) {}

    void hold()
    {
        if (m_count)
            ++m_count->uses;
    }

// GCC 12 reports the count as used after free once several releases are inlined
// into one caller; the count is freed only by the release that brings it to 0.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    // The source's count is raised before this pointer lets go, so assigning
    // from a pointer owned by the object being released stays valid.
    void share(T* object, SharedCount* count)
    {
        if (count == m_count)
            return;
        if (count)
            ++count->uses;
        release();
        m_object = object;
        m_count = count;
    }

    void release()
    {
        if (m_count && --m_count->uses == 0)
            m_count->dispose(m_count);
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

    T* m_object;
    SharedCount* m_count;
};

// A new object of type T made from the arguments, in one allocation with its count.
template <typename T, typename... Args>
shared_ptr<T> make_shared(Args&&... args)
{
    detail::InlineCount<T>* count = new detail::InlineCount<T>;
    T* object;
    try {
        object = ::new (static_cast<void*>(count->storage)) T(std::forward<Args>(args)...);
    } catch (...) {
        delete count;
        throw;
    }
    return shared_ptr<T>(object, count);
}

template <typename T, typename U>
bool operator==(const shared_ptr<T>& a, const shared_ptr<U>& b)
{
    return a.get() == b.get();
}

template <typename T, typename U>
bool operator!=(const shared_ptr<T>& a, const shared_ptr<U>& b)
{
    return !(a == b);
}

} // namespace Common
