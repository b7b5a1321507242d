#include "emulator/devices/BmicTable.h"
#include "emulator/devices/EmuController.h"
#include "emulator/replies/BmicReply.h"

#include <ctime>

namespace Emu {

namespace {

const uint32_t NOTIFY_TARGET = 0x00018001;
const uint16_t CONSOLE_CLASS = 11;

BmicReply eventReply(const ControllerConsole::Event& event, time_t now)
{
    BmicReply r("NOTIFY_ON_EVENT");
    if (!event.text)
        return r; // class, subclass and detail 0: no events
    std::tm utc{};
    gmtime_r(&now, &utc);
    r.set("wEventClassCode", CONSOLE_CLASS);
    r.setText("sMessage", event.message, '\0');
    r.set("dwEventTag", event.tag);
    r.set("bEventDay", utc.tm_mday);
    r.set("bEventMonth", utc.tm_mon + 1);
    r.set("wEventYear", utc.tm_year + 1900);
    r.set("dwEventSeconds", utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec);
    return r;
}

// The command line of a console write: its bytes up to CR, LF or NUL.
std::string commandLine(const std::vector<uint8_t>& data)
{
    std::string line;
    for (uint8_t c : data) {
        if (c == '\r' || c == '\n' || c == '\0')
            break;
        line += static_cast<char>(c);
    }
    return line;
}

} // namespace

void addConsoleCommands(BmicTable& table)
{
    table.on(0xD0, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (call.fields.write || call.fields.target != NOTIFY_TARGET)
            return false;
        bmicData(call, reply, eventReply(c.console().notify(), c.model().start()).bytes());
        return true;
    });
    table.on(0xD1, [](EmuController& c, const BmicCall&, ScsiReply& reply) {
        c.console().cancel();
        reply.status = 0;
        return true;
    });
    table.on(0x6A, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (!call.fields.write)
            return false;
        c.console().command(commandLine(call.request.dataOut));
        reply.status = 0;
        return true;
    });
}

} // namespace Emu
