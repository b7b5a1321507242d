#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "report/presenter/DeviceMessageMap.h"

#include <cstddef>
#include <string>

// The building blocks of the status message rules: the three severity lists of one call
// and rule rows that test one attribute against one value.
namespace YLMSDL_PRIVATE {

enum MessageSeverity { SEVERITY_CRITICAL, SEVERITY_WARNING, SEVERITY_INFO };

// The sentences of one call, per severity, in the order the rules appended them.
class MessageLists {
public:
    void add(MessageSeverity severity, const std::string& sentence);
    // Critical first, then Warning, then Info: a sentence in two lists keeps the severity of
    // the list merged last.
    void mergeInto(DeviceMessageMap& messages) const;

private:
    Common::list<std::string> m_lists[3];
};

// Fires when the attribute's text equals the value (an absent attribute reads as "").
struct MessageRule {
    const char* name;
    const char* value;
    MessageSeverity severity;
    const char* sentence;
};

// A sentence chosen by one attribute's value.
struct ValueMessage {
    const char* value;
    MessageSeverity severity;
    const char* sentence;
};

// Every rule is tested; any number may fire.
template <std::size_t N>
void addEachMatch(const Core::Device& device, const MessageRule (&rules)[N], MessageLists& lists)
{
    for (const MessageRule& rule : rules) {
        if (device.GetAttributeString(rule.name) == rule.value)
            lists.add(rule.severity, rule.sentence);
    }
}

// The first row whose value equals the text; whether one did.
template <std::size_t N>
bool addFirstMatch(const std::string& text, const ValueMessage (&rows)[N], MessageLists& lists)
{
    for (const ValueMessage& row : rows) {
        if (text == row.value) {
            lists.add(row.severity, row.sentence);
            return true;
        }
    }
    return false;
}

// The rules of each device kind.
void addPhysicalDriveMessages(const Core::Device& drive, MessageLists& lists);
void addLogicalDriveMessages(Core::Device& drive, MessageLists& lists);
void addControllerStateMessages(const Common::shared_ptr<Core::Device>& controller, MessageLists& lists);
void addControllerSettingMessages(const Core::Device& controller, MessageLists& lists);

} // namespace YLMSDL_PRIVATE
