/*
 * Answers the debug log command (0x77). The low byte of the request's index picks one of three
 * logs from the model, and the next byte picks the phase. The size phase returns the log's length,
 * and the read phase returns the log from a byte offset given in the target field.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/machine/Derivation.h"

namespace Emu {

namespace {

const uint8_t PHASE_SIZE = 0;
const uint8_t PHASE_READ = 1;
const uint32_t CHUNK = 16384;

// Log selectors: 0 the current state (the model's serial log), 1 the last crash dump, 2 the
// base-code log.
bool logOf(const Model::Logs& logs, uint8_t selector, std::vector<uint8_t>& bytes)
{
    // The caller answers any selector above 2 as an invalid field.
    if (selector > 2)
        return false;
    const Model::Content& content = selector == 0 ? logs.serialLog : selector == 1 ? logs.crashDump : logs.baseCodeLog;
    bytes = Derive::contentBytes(content);
    return true;
}

} // namespace

void addDebugLogCommand(BmicTable& table)
{
    table.on(0x77, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (call.fields.write)
            return false;
        const uint8_t selector = static_cast<uint8_t>(call.fields.index);
        const uint8_t phase = static_cast<uint8_t>(call.fields.index >> 8);
        std::vector<uint8_t> log;
        if (!logOf(c.model().config().logs, selector, log) || (phase != PHASE_SIZE && phase != PHASE_READ)) {
            Answer::invalidField(reply);
            return true;
        }
        if (phase == PHASE_SIZE) {
            const uint32_t size = static_cast<uint32_t>(log.size());
            // The size goes out little-endian: a log of 0x12345 bytes answers 45 23 01 00.
            bmicData(call, reply, {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                   static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)});
            return true;
        }
        const uint32_t offset = call.fields.target;
        // An offset equal to the log size is accepted and returns no data. A request longer than
        // 16384 bytes is refused, so a larger log takes several reads at increasing offsets.
        if (offset > log.size() || call.fields.length > CHUNK) {
            Answer::invalidField(reply);
            return true;
        }
        bmicData(call, reply, std::vector<uint8_t>(log.begin() + offset, log.end()));
        return true;
    });
}

} // namespace Emu
