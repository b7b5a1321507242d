#pragma once

#include "emulator/kernel/DeviceRequests.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Emu {

class EmuController;

// One controller command as the controller reads it from its CDB.
struct BmicCall {
    const ScsiRequest& request;
    ScsiRequest::Bmic fields;

    // "PD n": the device number of CDB bytes 2 and 9.
    uint16_t deviceNumber() const
    {
        return static_cast<uint16_t>((fields.target >> 24) | (fields.index & 0xFF00));
    }
    // "LD n": the logical drive number of CDB bytes 1 and 9.
    uint16_t logicalDrive() const { return fields.index; }
};

// The commands a controller answers, by opcode. A handler fills the reply and returns true, or
// returns false to leave the command unhandled (the kernel then answers with command status 4
// and logs it). Each area of commands adds its handlers in a function of its own.
class BmicTable {
public:
    typedef std::function<bool(EmuController&, const BmicCall&, ScsiReply&)> Handler;

    // A second handler of an opcode is asked first; what it leaves unhandled goes to the one
    // before (0xC1, for one, has pages that different areas answer).
    void on(uint8_t opcode, Handler handler)
    {
        const auto earlier = m_handlers.find(opcode);
        if (earlier == m_handlers.end()) {
            m_handlers[opcode] = std::move(handler);
            return;
        }
        Handler before = std::move(earlier->second);
        earlier->second = [first = std::move(handler), before](EmuController& c, const BmicCall& call, ScsiReply& reply) {
            return first(c, call, reply) || before(c, call, reply);
        };
    }
    bool dispatch(EmuController& controller, const BmicCall& call, ScsiReply& reply) const
    {
        const auto handler = m_handlers.find(call.fields.opcode);
        return handler != m_handlers.end() && handler->second(controller, call, reply);
    }

private:
    std::map<uint8_t, Handler> m_handlers;
};

// The areas of commands (one file each).
void addIdentifyControllerCommand(BmicTable& table);   // 0x11
void addControllerParameterCommands(BmicTable& table); // 0x64, 0x66
void addBusParameterCommand(BmicTable& table);         // 0x65
void addLogicalDriveCommands(BmicTable& table);        // 0x10, 0x12, 0x50, 0x55, 0x5D
void addPhysicalDeviceCommands(BmicTable& table);      // 0x15, 0x92, 0xA6
void addKeyRecordsCommand(BmicTable& table);           // 0x73
void addLocalNvramCommand(BmicTable& table);           // 0x43, both image sizes
void addConsoleCommands(BmicTable& table);             // 0x6A, 0xD0, 0xD1
void addDebugLogCommand(BmicTable& table);             // 0x77
void addDriveHealthCommands(BmicTable& table);         // 0xA0, 0xF1
void addControllerInfoCommands(BmicTable& table);      // 0x1E, 0xED
void addMaintenanceCommands(BmicTable& table);         // 0x16, 0x17
void addLogicalDriveWriteCommands(BmicTable& table);   // 0x51, 0x52, 0x54
void addLogicalDriveCacheCommands(BmicTable& table);   // 0xC1 index 1: volume pages and the cache memory
void addDiagnosticPageCommands(BmicTable& table);      // 0x59, 0x70, 0x72, 0xC1 page 0, 0xE5, 0xEE
// 0x98, 0x99, 0xD2, 0xD3, 0xF7, 0x40, 0xFC, 0x6C, 0x46, 0x27
void addFlashCommands(BmicTable& table);
void addPerformanceCommands(BmicTable& table);         // 0xA7, 0xA8, 0xA9, 0xC3

// Data in for a controller command: the reply cut to the length its CDB carries and to the
// caller's room; command status 0.
void bmicData(const BmicCall& call, ScsiReply& reply, const std::vector<uint8_t>& bytes);
// The answer of a sense command: its data for a read; false (unhandled) for a write.
bool senseReply(const BmicCall& call, ScsiReply& reply, const std::vector<uint8_t>& bytes);

} // namespace Emu
