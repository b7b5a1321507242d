#pragma once

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"

namespace Common {
namespace Any {

// A type-erased value that knows its type, copies itself, renders itself as
// text and compares itself with another.
class ValueInterface {
public:
    virtual ~ValueInterface() {}
    virtual const std::type_info& type() const = 0;
    virtual ValueInterface* clone() const = 0;
    virtual std::string toString() const = 0;
    virtual bool equals(const ValueInterface* other) const = 0;
};

// Text and comparison of a held type. Specialised below for the types this
// library knows; a later header specialises it for its own held types.
template <typename T>
struct ValueTraits;

template <typename T>
class Value : public ValueInterface {
public:
    explicit Value(const T& value) : m_value(value) {}

    const std::type_info& type() const override { return typeid(T); }
    // A pointer is copied as a pointer, never what it points to.
    ValueInterface* clone() const override { return new Value<T>(m_value); }
    std::string toString() const override { return ValueTraits<T>::toString(m_value); }

    bool equals(const ValueInterface* other) const override
    {
        const Value<T>* same = dynamic_cast<const Value<T>*>(other);
        return same != nullptr && ValueTraits<T>::equals(m_value, same->m_value);
    }

    const T& get() const { return m_value; }
    // For the owner that fills a value in place before anyone else sees it.
    T& get() { return m_value; }

private:
    T m_value;
};

// Element equality inside list, map and pair values; the device model
// specialises it where an element's operator== is not the rule.
template <typename E>
struct ElementEquality {
    static bool equals(const E& a, const E& b) { return a == b; }
};

template <typename K, typename V>
struct ElementEquality<pair<K, V>> {
    static bool equals(const pair<K, V>& a, const pair<K, V>& b)
    {
        return a.first == b.first && ElementEquality<V>::equals(a.second, b.second);
    }
};

namespace detail {

inline std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

inline std::string format(const char* pattern, ...)
{
    char small[64];
    va_list args;
    va_start(args, pattern);
    int length = std::vsnprintf(small, sizeof small, pattern, args);
    va_end(args);
    if (length < 0)
        return std::string();
    if (static_cast<std::size_t>(length) < sizeof small)
        return std::string(small, static_cast<std::size_t>(length));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    va_start(args, pattern);
    std::vsnprintf(&text[0], text.size(), pattern, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Order and repetition are not compared: same count, and every element of a
// found somewhere in b. Quadratic, as every container value comparison is.
template <typename Container, typename Element>
bool sameElements(const Container& a, const Container& b)
{
    if (a.size() != b.size())
        return false;
    for (typename Container::const_iterator mine = a.begin(); mine != a.end(); ++mine) {
        typename Container::const_iterator theirs = b.begin();
        while (theirs != b.end() && !ElementEquality<Element>::equals(*mine, *theirs))
            ++theirs;
        if (theirs == b.end())
            return false;
    }
    return true;
}

template <typename N>
struct NumberTraits {
    static bool equals(N a, N b) { return a == b; }
};

// An integer in decimal, as "%u", "%d" and "%llu" write it: dumped fields read every offset
// and size as text, and the formatted printer costs ten times as much.
template <typename N>
std::string decimal(N value)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

} // namespace detail

template <>
struct ValueTraits<std::string> {
    static std::string toString(const std::string& value) { return value; }
    static bool equals(const std::string& a, const std::string& b) { return a == b; }
};

// Text pointers compare as pointers, not as texts.
template <>
struct ValueTraits<const char*> {
    static std::string toString(const char* value) { return value ? std::string(value) : std::string(); }
    static bool equals(const char* a, const char* b) { return a == b; }
};

template <>
struct ValueTraits<char*> {
    static std::string toString(char* value) { return ValueTraits<const char*>::toString(value); }
    static bool equals(char* a, char* b) { return a == b; }
};

// A byte is a number here, not a character.
template <>
struct ValueTraits<unsigned char> : detail::NumberTraits<unsigned char> {
    static std::string toString(unsigned char value) { return detail::decimal(value); }
};

template <>
struct ValueTraits<unsigned short> : detail::NumberTraits<unsigned short> {
    static std::string toString(unsigned short value) { return detail::decimal(value); }
};

template <>
struct ValueTraits<unsigned int> : detail::NumberTraits<unsigned int> {
    static std::string toString(unsigned int value) { return detail::decimal(value); }
};

template <>
struct ValueTraits<int> : detail::NumberTraits<int> {
    static std::string toString(int value) { return detail::decimal(value); }
};

template <>
struct ValueTraits<unsigned long long> : detail::NumberTraits<unsigned long long> {
    static std::string toString(unsigned long long value) { return detail::decimal(value); }
};

// A NaN equals nothing, itself included.
template <>
struct ValueTraits<double> : detail::NumberTraits<double> {
    static std::string toString(double value) { return detail::format("%f", value); }
};

// Any other pointer: its address in decimal, equal only to the same pointer.
template <typename T>
struct ValueTraits<T*> {
    static std::string toString(T* value)
    {
        return detail::format("%llu", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value)));
    }
    static bool equals(T* a, T* b) { return a == b; }
};

// The object's address and the current share count, both in hexadecimal.
template <typename T>
struct ValueTraits<shared_ptr<T>> {
    static std::string toString(const shared_ptr<T>& value)
    {
        return detail::format("%llx:%lx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value.get())),
                              static_cast<unsigned long>(value.use_count()));
    }
    static bool equals(const shared_ptr<T>& a, const shared_ptr<T>& b) { return a.get() == b.get(); }
};

// The elements' texts joined by single blanks.
template <typename E>
struct ValueTraits<list<E>> {
    static std::string toString(const list<E>& value)
    {
        std::string text;
        for (typename list<E>::const_iterator it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin())
                text += ' ';
            text += it->toString();
        }
        return text;
    }
    static bool equals(const list<E>& a, const list<E>& b) { return detail::sameElements<list<E>, E>(a, b); }
};

template <typename K, typename V, typename C>
struct ValueTraits<map<K, V, C>> {
    static std::string toString(const map<K, V, C>& value) { return value.toString(); }
    static bool equals(const map<K, V, C>& a, const map<K, V, C>& b)
    {
        return detail::sameElements<map<K, V, C>, pair<K, V>>(a, b);
    }
};

template <typename K, typename V>
struct ValueTraits<pair<K, V>> {
    static std::string toString(const pair<K, V>& value) { return value.toString(); }
    static bool equals(const pair<K, V>& a, const pair<K, V>& b)
    {
        return ElementEquality<pair<K, V>>::equals(a, b);
    }
};

} // namespace Any
} // namespace Common
