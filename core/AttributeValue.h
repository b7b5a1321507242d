#pragma once

#include "common/Any.h"
#include "common/Convertible.h"

#include <atomic>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Core {

// A held value that copies of one attribute value share, with the count of its holders. Only
// values no reader can change are shared (texts, text constants, numbers, and the objects made
// shared on purpose, which GetOwnedAs refuses): a tree and its copies then hold one text each
// instead of one per device and copy.
template <typename T>
class SharedValue final : public Common::Any::Value<T> {
public:
    explicit SharedValue(const T& value) : Common::Any::Value<T>(value), m_holders(1) {}

    std::atomic<unsigned> m_holders;
};

// One attribute's value: holds one type-erased value. A copy shares a text or a number with
// the value it was copied from and clones any other held type. Its text is always the held
// value's text; toString stays the empty default.
class AttributeValue : public Common::Convertible {
public:
    AttributeValue();
    AttributeValue(const std::string& text);
    AttributeValue(const char* text); // the characters are copied into a string value

    // Any other held type: numbers, lists, maps, pairs, attribute trees, command objects.
    template <typename T,
              typename = std::enable_if_t<!std::is_same<std::decay_t<T>, AttributeValue>::value &&
                                          !std::is_convertible<const T&, std::string>::value>>
    AttributeValue(const T& value) : m_value(nullptr), m_holders(nullptr)
    {
        if constexpr (std::is_arithmetic<T>::value)
            share(new SharedValue<T>(value));
        else
            m_value = new Common::Any::Value<T>(value);
    }

    AttributeValue(const AttributeValue& other);
    AttributeValue& operator=(const AttributeValue& other);
    // Takes over the other's held value, leaving it holding nothing.
    AttributeValue(AttributeValue&& other) noexcept;
    AttributeValue& operator=(AttributeValue&& other) noexcept;
    ~AttributeValue() override;

    // A vocabulary constant kept as the pointer itself: the same text as a string value,
    // but equal only to a value holding the very same pointer.
    static AttributeValue FromConstant(const char* constant);
    // Takes ownership of a held value; a null one makes a value that holds nothing.
    static AttributeValue Adopt(Common::Any::ValueInterface* value);
    // A value whose copies share the object instead of cloning it: for an object that many
    // values hold alike and nobody changes in place (GetOwnedAs refuses it, so a change goes to
    // a copy).
    template <typename T>
    static AttributeValue Shared(const T& value)
    {
        AttributeValue shared(nullptr, AdoptTag());
        shared.share(new SharedValue<T>(value));
        return shared;
    }

    bool HoldsValue() const { return m_value != nullptr; }
    const Common::Any::ValueInterface* GetValue() const { return m_value; }
    // The held object when it is of type T, null otherwise. Only Common::Any::Value<T> and the
    // shared holders made from it report type T, so the type is asked instead of a cast through
    // the hierarchy: every node of every diagnostic tree is read through here.
    template <typename T>
    const T* GetAs() const
    {
        if (!m_value || m_value->type() != typeid(T))
            return nullptr;
        return &static_cast<const Common::Any::Value<T>*>(m_value)->get();
    }

    // The same, to change in place, when this value alone holds the object (never a shared text
    // or number); null otherwise.
    template <typename T>
    T* GetOwnedAs()
    {
        if (m_holders || !m_value || m_value->type() != typeid(T))
            return nullptr;
        return &static_cast<Common::Any::Value<T>*>(m_value)->get();
    }

    // The held value's text; empty when nothing is held.
    std::string GetText() const;
    // GetText() == text, without making the text of a held string or constant.
    bool HasText(std::string_view text) const;

private:
    struct AdoptTag {};
    AttributeValue(Common::Any::ValueInterface* value, AdoptTag);

    template <typename T>
    void share(SharedValue<T>* held)
    {
        m_value = held;
        m_holders = &held->m_holders;
    }
    void release();

    Common::Any::ValueInterface* m_value;
    // Set when m_value is shared: its holders' count. Null when this value owns m_value alone.
    std::atomic<unsigned>* m_holders;
};

// Equal only when both hold values of the very same type that compare equal.
bool operator==(const AttributeValue& a, const AttributeValue& b);
bool operator!=(const AttributeValue& a, const AttributeValue& b);

} // namespace Core

namespace Common {
namespace Any {

// A list of attribute values reads as its elements' texts joined by single blanks (an element
// holding nothing adds an empty text); two such lists are equal when they hold as many
// elements and each element of the first equals some element of the second.
template <>
struct ValueTraits<list<Core::AttributeValue>> {
    static std::string toString(const list<Core::AttributeValue>& value)
    {
        std::string text;
        for (list<Core::AttributeValue>::const_iterator it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin())
                text += ' ';
            text += it->GetText();
        }
        return text;
    }
    static bool equals(const list<Core::AttributeValue>& a, const list<Core::AttributeValue>& b)
    {
        return detail::sameElements<list<Core::AttributeValue>, Core::AttributeValue>(a, b);
    }
};

} // namespace Any
} // namespace Common
