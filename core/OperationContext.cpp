/*
 * Stores an operation's pass mode and a name-to-text map of attributes shared across a
 * re-enumeration.
 */
#include "core/OperationContext.h"

namespace Core {

const std::string OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID = "ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID";

OperationContext::OperationContext(int mode) : m_mode(mode) {}

void OperationContext::setMode(int mode) { m_mode = mode; }

bool OperationContext::isBottomUp() const { return m_mode == MODE_BOTTOM_UP; }

// Both defined modes count as re-enumeration, while any other value, for example 0, does not.
bool OperationContext::isReenumerating() const { return m_mode == MODE_TOP_DOWN || m_mode == MODE_BOTTOM_UP; }

bool OperationContext::hasAttribute(const std::string& name) const
{
    return m_attributes.find(name) != m_attributes.end();
}

std::string OperationContext::getAttribute(const std::string& name) const
{
    Common::map<std::string, std::string>::const_iterator found = m_attributes.find(name);
    // An absent name and a name whose text is empty both give "", so callers that need to tell
    // them apart use hasAttribute.
    return found != m_attributes.end() ? found->second : std::string();
}

void OperationContext::setAttribute(const std::string& name, const std::string& text)
{
    m_attributes.insert(Common::pair<std::string, std::string>(name, text));
}

} // namespace Core
