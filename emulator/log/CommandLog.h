#pragma once

#include "emulator/faults/FaultEngine.h"
#include "emulator/faults/VirtualClock.h"
#include "emulator/kernel/CommandLog.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>

namespace Emu {

// The emulated machine's command log as JSON lines: one line per open, close, ioctl, read and
// mknod the kernel saw, with the virtual time, the calling thread, the node, the driver's
// decoded fields and the result, and one line per fault rule that fired. A command's fields
// also hold what the device answered, as hex: "reply.dataIn" (the data that reached the
// caller), "reply.sense", "reply.output" (an information request's reply) and "smp.reply", so
// that any machine's replies can be given to outside decoders.
//
//   {"seq":3,"ms":0,"thread":"1","op":"ioctl","node":"/dev/sg0","driver":"sg","request":"0x2285",
//    "result":0,"unhandled":false,"fields":{"cdb":"12018000600","...":"..."}}
//   {"fault":0,"ms":0,"thread":"1","op":"open","node":"/dev/sg3","action":"errno","tag":""}
class JsonCommandLog {
public:
    JsonCommandLog(const std::string& path, const VirtualClock& clock);

    bool isOpen() const { return m_out.is_open(); }
    void entry(const LogEntry& entry);
    void firing(const FaultEvent& event, const FaultEngine::Firing& firing);

private:
    void write(const std::string& line);
    // What every line starts with: the virtual time, the thread, the operation and the node.
    nlohmann::json head(const std::string& op, const std::string& node) const;

    std::mutex m_mutex;
    std::ofstream m_out;
    const VirtualClock& m_clock;
};

// The name of an action kind as the faults text writes it.
const char* actionName(Model::FaultAction::Kind kind);

} // namespace Emu
