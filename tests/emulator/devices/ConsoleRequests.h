#pragma once

#include "SysmodSend.h"

#include <cstdint>
#include <string>
#include <vector>

// The console monitor's requests to a controller, sent through the operating-system layer.
namespace ConsoleRequests {

// The first array controller the adapter discovery reports.
std::string firstController();

// One notify-on-event reply read at the offsets the console monitor reads: class at 4, subclass
// at 6, detail at 8, the text from 74 up to its NUL.
struct Event {
    uint16_t eventClass = 0, subclass = 0, detail = 0;
    std::string text;
};
Event notify(const std::string& controller);
// Console texts until the first reply that is not one.
std::vector<std::string> drain(const std::string& controller);
// A console write as the console monitor sends it: text, CR, LF, NUL in 512 bytes, and the
// length + 3 least significant byte first in CDB bytes 7-8.
SysmodSend::Outcome consoleCommand(const std::string& controller, const std::string& text);

} // namespace ConsoleRequests
