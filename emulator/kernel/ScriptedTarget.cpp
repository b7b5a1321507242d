/*
 * Keeps one ordered list of matching rules per request kind, plus a map of memory regions keyed by
 * start address. The on... builders and memoryAt append to these and return the target, so a test
 * can chain them. Each Target entry point walks its list in insertion order; the first rule that
 * returns true has filled the reply and ends the search, so an earlier, broader rule hides any
 * later one. A request that no rule matches returns false, and a memory read is served from a
 * single region.
 */
#include "emulator/kernel/ScriptedTarget.h"

#include <algorithm>

namespace Emu {

namespace {

// The rules built in this file write the reply only when they match, so rules that decline leave
// it untouched for the next one.
template <typename Request, typename Reply, typename Rules>
bool firstMatch(const Rules& rules, const Request& request, Reply& reply)
{
    for (const auto& rule : rules)
        if (rule(request, reply))
            return true;
    return false;
}

} // namespace

ScriptedTarget& ScriptedTarget::onScsi(const std::string& address, const std::vector<uint8_t>& prefix,
                                       const ScsiReply& reply)
{
    return onScsi([address, prefix, reply](const ScsiRequest& request, ScsiReply& answer) {
        // An empty address accepts requests to every address.
        if (!address.empty() && request.address != address)
            return false;
        // A prefix of {0x12} matches any INQUIRY CDB such as {0x12, 0x01, 0x80, ...}. A CDB
        // shorter than the prefix never matches, and an empty prefix matches every CDB.
        if (request.cdb.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), request.cdb.begin()))
            return false;
        answer = reply;
        return true;
    });
}

ScriptedTarget& ScriptedTarget::onBmic(uint8_t opcode, const ScsiReply& reply)
{
    return onScsi([opcode, reply](const ScsiRequest& request, ScsiReply& answer) {
        ScsiRequest::Bmic fields;
        // Requests that do not decode as a controller command fall through to later rules.
        if (!request.bmic(fields) || fields.opcode != opcode)
            return false;
        answer = reply;
        return true;
    });
}

ScriptedTarget& ScriptedTarget::onScsi(std::function<bool(const ScsiRequest&, ScsiReply&)> rule)
{
    m_scsi.push_back(rule);
    return *this;
}

ScriptedTarget& ScriptedTarget::onControl(const std::string& name, const ControlReply& reply, uint32_t code)
{
    return onControl([name, reply, code](const ControlRequest& request, ControlReply& answer) {
        // A code of 0 accepts every code for this name; any other code must match exactly.
        if (request.name != name || (code != 0 && request.code != code))
            return false;
        answer = reply;
        return true;
    });
}

ScriptedTarget& ScriptedTarget::onControl(std::function<bool(const ControlRequest&, ControlReply&)> rule)
{
    m_control.push_back(rule);
    return *this;
}

ScriptedTarget& ScriptedTarget::onSmp(std::function<bool(const SmpRequest&, SmpReply&)> rule)
{
    m_smp.push_back(rule);
    return *this;
}

ScriptedTarget& ScriptedTarget::onNvme(uint8_t opcode, const NvmeReply& reply)
{
    m_nvme.push_back([opcode, reply](const NvmeRequest& request, NvmeReply& answer) {
        if (request.opcode != opcode)
            return false;
        answer = reply;
        return true;
    });
    return *this;
}

ScriptedTarget& ScriptedTarget::memoryAt(uint64_t address, const std::vector<uint8_t>& bytes)
{
    // Registering the same start address again replaces the earlier bytes rather than merging with
    // them.
    m_memory[address] = bytes;
    return *this;
}

bool ScriptedTarget::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    return firstMatch(m_scsi, request, reply);
}

bool ScriptedTarget::control(const ControlRequest& request, ControlReply& reply)
{
    return firstMatch(m_control, request, reply);
}

bool ScriptedTarget::smp(const SmpRequest& request, SmpReply& reply)
{
    return firstMatch(m_smp, request, reply);
}

bool ScriptedTarget::nvme(const NvmeRequest& request, NvmeReply& reply)
{
    return firstMatch(m_nvme, request, reply);
}

bool ScriptedTarget::memory(uint64_t address, size_t length, std::vector<uint8_t>& bytes)
{
    // upper_bound finds the first region starting after the address, and stepping back gives the
    // region starting at or before it. With one region at 0x1000 of 16 bytes, a read of 8 bytes at
    // 0x1008 has offset 8 and succeeds, while 9 bytes fails. A read never spans two regions.
    auto region = m_memory.upper_bound(address);
    if (region == m_memory.begin())
        return false;
    --region;
    const uint64_t offset = address - region->first;
    // Comparing the length with the bytes left after the offset, instead of adding offset and
    // length, keeps the test free of overflow.
    if (offset > region->second.size() || length > region->second.size() - offset)
        return false;
    bytes.assign(region->second.begin() + static_cast<long>(offset),
                 region->second.begin() + static_cast<long>(offset + length));
    return true;
}

} // namespace Emu
