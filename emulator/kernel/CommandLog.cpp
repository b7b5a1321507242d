/*
 * Keeps a log entry's decoded fields as name and value pairs and renders the entry as one line. A
 * field keeps the place of its first set, and setting the same name again replaces the value in
 * place, so each name appears once.
 */
#include "emulator/kernel/CommandLog.h"

#include "emulator/kernel/Wire.h"

#include <algorithm>
#include <cstdio>

namespace Emu {

void LogEntry::set(const std::string& name, const std::string& value)
{
    for (auto& field : fields)
        if (field.first == name) {
            field.second = value;
            return;
        }
    fields.emplace_back(name, value);
}

void LogEntry::set(const std::string& name, unsigned long long value)
{
    set(name, std::to_string(value));
}

void LogEntry::setReply(const std::string& name, const std::vector<uint8_t>& bytes, size_t room)
{
    // Nothing is recorded unless the entry keeps replies. Only the first room bytes are shown, so
    // 40 bytes with room 8 give 16 hex digits.
    if (replies)
        set(name, Wire::hex(bytes.data(), std::min(bytes.size(), room)));
}

std::string LogEntry::get(const std::string& name) const
{
    for (const auto& field : fields)
        if (field.first == name)
            return field.second;
    // A field that was never set and one set to an empty string read the same.
    return std::string();
}

std::string LogEntry::text() const
{
    char head[64];
    std::snprintf(head, sizeof head, "%u %s ", sequence, op.c_str());
    std::string line = head + node + " " + driver;
    // Only ioctl lines carry the request code, in hex, such as 0x2285.
    if (op == "ioctl") {
        std::snprintf(head, sizeof head, " 0x%lX", request);
        line += head;
    }
    for (const auto& field : fields)
        line += " " + field.first + "=" + field.second;
    line += " -> " + std::to_string(result);
    if (unhandled)
        line += " unhandled";
    return line;
}

} // namespace Emu
