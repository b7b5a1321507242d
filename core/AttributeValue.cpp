/*
 * Implements holding, sharing and releasing one type-erased attribute value. A shared value
 * carries its own holder count: copies raise it, release lowers it and the last holder deletes the
 * value; a value owned alone has no count, is cloned on copy and deleted on release. Default
 * values all share one empty text that is never freed.
 */
#include "core/AttributeValue.h"

namespace Core {

namespace {

// The empty text every default value holds; its own hold keeps it for the whole process.
SharedValue<std::string>* emptyText()
{
    // Created with one holder that no value ever releases, so its count never reaches zero and the
    // text outlives every value.
    static SharedValue<std::string>* const empty = new SharedValue<std::string>(std::string());
    return empty;
}

} // namespace

AttributeValue::AttributeValue() : m_value(nullptr), m_holders(nullptr)
{
    SharedValue<std::string>* empty = emptyText();
    // A relaxed increment is enough here: the static's own hold already keeps the text alive.
    empty->m_holders.fetch_add(1, std::memory_order_relaxed);
    share(empty);
}

AttributeValue::AttributeValue(const std::string& text) : m_value(nullptr), m_holders(nullptr)
{
    share(new SharedValue<std::string>(text));
}

AttributeValue::AttributeValue(const char* text) : AttributeValue(text ? std::string(text) : std::string()) {}

AttributeValue::AttributeValue(Common::Any::ValueInterface* value, AdoptTag) : m_value(value), m_holders(nullptr) {}

AttributeValue::AttributeValue(const AttributeValue& other)
    : Common::Convertible(other), m_value(other.m_value), m_holders(other.m_holders)
{
    // Shared: one more holder; owned alone: a clone of its own; nothing held: nothing to copy.
    if (m_holders)
        m_holders->fetch_add(1, std::memory_order_relaxed);
    else if (m_value)
        m_value = m_value->clone();
}

// Copies first: the other value may live inside the one this value releases.
AttributeValue& AttributeValue::operator=(const AttributeValue& other)
{
    // The temporary is moved in, so the move assignment releases the old held value and takes over
    // the copy's.
    if (this != &other)
        *this = AttributeValue(other);
    return *this;
}

AttributeValue::AttributeValue(AttributeValue&& other) noexcept
    : Common::Convertible(other), m_value(other.m_value), m_holders(other.m_holders)
{
    other.m_value = nullptr;
    other.m_holders = nullptr;
}

AttributeValue& AttributeValue::operator=(AttributeValue&& other) noexcept
{
    if (this != &other) {
        release();
        m_value = other.m_value;
        m_holders = other.m_holders;
        other.m_value = nullptr;
        other.m_holders = nullptr;
    }
    return *this;
}

AttributeValue::~AttributeValue() { release(); }

// The last holder of a shared value deletes it; the release ordering makes every holder's
// reads happen before that.
void AttributeValue::release()
{
    // A value owned alone has no count and deletes at once; after a move both pointers are null
    // and deleting null does nothing.
    if (m_holders && m_holders->fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    delete m_value;
}

AttributeValue AttributeValue::FromConstant(const char* constant)
{
    AttributeValue value(nullptr, AdoptTag());
    value.share(new SharedValue<const char*>(constant));
    return value;
}

AttributeValue AttributeValue::Adopt(Common::Any::ValueInterface* value) { return AttributeValue(value, AdoptTag()); }

std::string AttributeValue::GetText() const { return m_value ? m_value->toString() : std::string(); }

bool AttributeValue::HasText(std::string_view text) const
{
    if (const std::string* held = GetAs<std::string>())
        return *held == text;
    if (const char* const* constant = GetAs<const char*>())
        return *constant ? text == *constant : text.empty();
    return GetText() == text;
}

bool operator==(const AttributeValue& a, const AttributeValue& b)
{
    const Common::Any::ValueInterface* left = a.GetValue();
    const Common::Any::ValueInterface* right = b.GetValue();
    // Two values holding nothing compare unequal, and a string and a text constant with the same
    // text differ by type.
    return left && right && left->type() == right->type() && left->equals(right);
}

bool operator!=(const AttributeValue& a, const AttributeValue& b) { return !(a == b); }

} // namespace Core
