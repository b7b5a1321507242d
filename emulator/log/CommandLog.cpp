/*
 * Turns kernel log entries and fault firings into one JSON object per line and appends each to a
 * file that was truncated on open. Both kinds of line start from head, which stamps virtual time,
 * a thread number, operation and node. Writes are serialised by a mutex and flushed line by line.
 */
#include "emulator/log/CommandLog.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

namespace Emu {

namespace {

// Bytes that are no valid UTF-8 are kept as \u00XX rather than refused by the library.
std::string dump(const nlohmann::json& json)
{
    // Compact output with no indentation and no ASCII escaping of non-ASCII characters.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string threadName()
{
    std::ostringstream text;
    // The thread is shown as its id's hash reduced modulo 100000, a short number rather than the
    // platform's thread id.
    text << std::hash<std::thread::id>()(std::this_thread::get_id()) % 100000;
    return text.str();
}

} // namespace

const char* actionName(Model::FaultAction::Kind kind)
{
    // Indexed directly by the kind's value, so the order here must follow the order of the Kind
    // enumerators.
    static const char* const NAMES[] = {"none",  "errno",   "check", "scsiStatus", "commandStatus",
                                        "short", "set",     "patch", "replace",    "hang",
                                        "timeout", "vanish", "appear", "delay"};
    return NAMES[kind];
}

JsonCommandLog::JsonCommandLog(const std::string& path, const VirtualClock& clock)
    : m_out(path, std::ios::out | std::ios::trunc), m_clock(clock)
{
}

void JsonCommandLog::write(const std::string& line)
{
    // The lock keeps lines from concurrent threads whole, and the flush after each line leaves
    // every written line in the file even if the process stops.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_out << line << '\n';
    m_out.flush();
}

nlohmann::json JsonCommandLog::head(const std::string& op, const std::string& node) const
{
    nlohmann::json line;
    line["ms"] = m_clock.elapsedMilliseconds();
    line["thread"] = threadName();
    line["op"] = op;
    line["node"] = node;
    return line;
}

void JsonCommandLog::entry(const LogEntry& e)
{
    nlohmann::json line = head(e.op, e.node);
    line["seq"] = e.sequence;
    line["driver"] = e.driver;
    if (e.op == "ioctl") {
        char request[24];
        // Only ioctl lines carry a request number, printed in uppercase hex such as 0x2285.
        std::snprintf(request, sizeof request, "0x%lX", e.request);
        line["request"] = request;
    }
    line["result"] = e.result;
    line["unhandled"] = e.unhandled;
    // Starting from an empty object writes "fields":{} rather than null when there are no fields.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& field : e.fields)
        fields[field.first] = field.second;
    line["fields"] = fields;
    write(dump(line));
}

void JsonCommandLog::firing(const FaultEvent& event, const FaultEngine::Firing& firing)
{
    nlohmann::json line = head(event.op, event.node);
    line["fault"] = firing.rule;
    line["devices"] = event.devices;
    line["action"] = actionName(firing.action.kind);
    line["tag"] = firing.tag;
    write(dump(line));
}

} // namespace Emu
