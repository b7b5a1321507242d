#include "core/AttributeValue.h"

namespace Core {

AttributeValue::AttributeValue() : m_value(new Common::Any::Value<std::string>(std::string())) {}

AttributeValue::AttributeValue(const std::string& text) : m_value(new Common::Any::Value<std::string>(text)) {}

AttributeValue::AttributeValue(const char* text)
    : m_value(new Common::Any::Value<std::string>(text ? std::string(text) : std::string()))
{
}

AttributeValue::AttributeValue(Common::Any::ValueInterface* value, AdoptTag) : m_value(value) {}

AttributeValue::AttributeValue(const AttributeValue& other)
    : Common::Convertible(other), m_value(other.m_value ? other.m_value->clone() : nullptr)
{
}

AttributeValue& AttributeValue::operator=(const AttributeValue& other)
{
    if (this != &other) {
        Common::Any::ValueInterface* copy = other.m_value ? other.m_value->clone() : nullptr;
        delete m_value;
        m_value = copy;
    }
    return *this;
}

AttributeValue::~AttributeValue() { delete m_value; }

AttributeValue AttributeValue::FromConstant(const char* constant)
{
    return AttributeValue(new Common::Any::Value<const char*>(constant), AdoptTag());
}

AttributeValue AttributeValue::Adopt(Common::Any::ValueInterface* value) { return AttributeValue(value, AdoptTag()); }

std::string AttributeValue::GetText() const { return m_value ? m_value->toString() : std::string(); }

bool AttributeValue::HasText(const std::string& text) const
{
    if (const std::string* held = GetAs<std::string>())
        return *held == text;
    if (const char* const* constant = GetAs<const char*>())
        return *constant ? text.compare(*constant) == 0 : text.empty();
    return GetText() == text;
}

bool operator==(const AttributeValue& a, const AttributeValue& b)
{
    const Common::Any::ValueInterface* left = a.GetValue();
    const Common::Any::ValueInterface* right = b.GetValue();
    return left && right && left->type() == right->type() && left->equals(right);
}

bool operator!=(const AttributeValue& a, const AttributeValue& b) { return !(a == b); }

} // namespace Core
