#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Emu {

// One open, close, ioctl, read or map as the emulated kernel saw it, with the fields its
// driver decoded. Tests assert on these.
struct LogEntry {
    unsigned sequence = 0;
    std::string op;               // "open", "close", "ioctl", "read", "map"
    std::string node;
    std::string driver;
    unsigned long request = 0;
    int result = 0;               // what the call returned: a handle, a count, 0 or -errno
    bool unhandled = false;       // no target answered: the reply is the strict default
    bool replies = false;         // the fields take the reply's bytes too (Kernel::logReplies)
    // Someone reads every entry (a kept log or an observer): the request's and reply's fields
    // are described whatever the outcome. Otherwise only an unanswered call's entry is read, and
    // the exchange describes those fields only once no target answered.
    bool detailed = true;
    std::vector<uint8_t> block;   // the caller's ioctl block as it arrived
    std::vector<std::pair<std::string, std::string>> fields;

    void set(const std::string& name, const std::string& value);
    void set(const std::string& name, unsigned long long value);
    // The bytes as hex, at most `room` of them (what reached the caller), when replies are kept.
    void setReply(const std::string& name, const std::vector<uint8_t>& bytes, size_t room);
    // The field's value; empty when the driver did not decode one of that name.
    std::string get(const std::string& name) const;
    // One line: sequence, op, node, driver, request and the fields as name=value.
    std::string text() const;
};

} // namespace Emu
