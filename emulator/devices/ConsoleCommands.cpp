#include "emulator/devices/BmicTable.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/BmicReply.h"

#include <algorithm>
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

// The command line of a console write. The controller takes its length from CDB bytes 7-8,
// least significant byte first: the text, CR, LF and NUL. False when that length does not
// describe the text the data holds.
bool commandLine(const BmicCall& call, std::string& line)
{
    const std::vector<uint8_t>& cdb = call.request.cdb;
    const size_t length = static_cast<size_t>(cdb[7] | cdb[8] << 8);
    const std::vector<uint8_t>& data = call.request.dataOut;
    if (length < 3 || length > data.size())
        return false;
    line.assign(data.begin(), data.begin() + (length - 3));
    return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos &&
           std::equal(data.begin() + (length - 3), data.begin() + length, "\r\n");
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
        std::string line;
        if (!commandLine(call, line)) {
            Answer::invalidField(reply);
            return true;
        }
        c.console().command(line);
        reply.status = 0;
        return true;
    });
}

} // namespace Emu
