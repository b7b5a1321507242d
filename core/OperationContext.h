#pragma once

#include "common/Map.h"

#include <string>

namespace Core {

// The pass an operation runs in and the text attributes of the whole re-enumeration.
class OperationContext {
public:
    enum { MODE_TOP_DOWN = 1, MODE_BOTTOM_UP = 2 };

    // Names the attribute holding the unique identifier of the device on which the
    // re-enumeration started.
    static const std::string ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;

    explicit OperationContext(int mode);

    void setMode(int mode);
    bool isBottomUp() const;
    bool isReenumerating() const;

    bool hasAttribute(const std::string& name) const;
    std::string getAttribute(const std::string& name) const; // "" when absent
    void setAttribute(const std::string& name, const std::string& text);

private:
    int m_mode;
    Common::map<std::string, std::string> m_attributes;
};

} // namespace Core
