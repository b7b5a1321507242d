#pragma once

#include "emulator/kernel/Target.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Emu {

// A target answered by rules, first match first: enough for tests that script a few
// replies. Anything no rule matches is left unhandled.
class ScriptedTarget : public Target {
public:
    // A SCSI command to the address ("" matches every address) whose CDB starts with prefix.
    ScriptedTarget& onScsi(const std::string& address, const std::vector<uint8_t>& prefix, const ScsiReply& reply);
    // A controller command of this opcode, read or write, to any address.
    ScriptedTarget& onBmic(uint8_t opcode, const ScsiReply& reply);
    ScriptedTarget& onScsi(std::function<bool(const ScsiRequest&, ScsiReply&)> rule);
    // A control request by name; code 0 matches every code.
    ScriptedTarget& onControl(const std::string& name, const ControlReply& reply, uint32_t code = 0);
    ScriptedTarget& onControl(std::function<bool(const ControlRequest&, ControlReply&)> rule);
    ScriptedTarget& onSmp(std::function<bool(const SmpRequest&, SmpReply&)> rule);
    ScriptedTarget& onNvme(uint8_t opcode, const NvmeReply& reply);
    // Physical memory holding these bytes from address on.
    ScriptedTarget& memoryAt(uint64_t address, const std::vector<uint8_t>& bytes);

    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;
    bool control(const ControlRequest& request, ControlReply& reply) override;
    bool smp(const SmpRequest& request, SmpReply& reply) override;
    bool nvme(const NvmeRequest& request, NvmeReply& reply) override;
    bool memory(uint64_t address, size_t length, std::vector<uint8_t>& bytes) override;

private:
    template <typename Request, typename Reply>
    using Rules = std::vector<std::function<bool(const Request&, Reply&)>>;

    Rules<ScsiRequest, ScsiReply> m_scsi;
    Rules<ControlRequest, ControlReply> m_control;
    Rules<SmpRequest, SmpReply> m_smp;
    Rules<NvmeRequest, NvmeReply> m_nvme;
    std::map<uint64_t, std::vector<uint8_t>> m_memory;
};

} // namespace Emu
