/*
 * Sends the console monitor's requests to a controller through the operating-system layer.
 * consoleCommand writes a command line. notify reads one event reply, and drain repeats it while
 * the replies carry console text.
 */
#include "ConsoleRequests.h"

#include "commands/transports/StorageAdapterIterator.h"

namespace ConsoleRequests {

namespace {

const uint32_t NOTIFY_TARGET = 0x00018001;

uint16_t le16(const std::vector<uint8_t>& b, size_t at)
{
    // b.at throws on a reply shorter than at + 2 bytes, so a short reply fails the test instead of
    // giving a value.
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

} // namespace

std::string firstController()
{
    Common::list<std::string> controllers, csmi, nvme, other;
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    Interface::SysMod::Discovery::DiscoverStorageAdapters(controllers, csmi, nvme, other, predicate);
    return controllers.empty() ? std::string() : *controllers.begin();
}

Event notify(const std::string& controller)
{
    const SysmodSend::Outcome out = SysmodSend::bmicRead(controller, 0xD0, NOTIFY_TARGET, 0, 512);
    Event e;
    e.eventClass = le16(out.data, 4);
    e.subclass = le16(out.data, 6);
    e.detail = le16(out.data, 8);
    // The text ends at the first NUL or before byte 154, so it holds at most 80 characters.
    for (size_t i = 74; i < 154 && out.data[i] != 0; ++i)
        e.text += static_cast<char>(out.data[i]);
    return e;
}

std::vector<std::string> drain(const std::string& controller)
{
    std::vector<std::string> texts;
    // Class 11 marks console text; the cap of 100 ends the loop even if a model never empties its
    // queue.
    for (Event e = notify(controller); e.eventClass == 11 && texts.size() < 100; e = notify(controller))
        texts.push_back(e.text);
    return texts;
}

SysmodSend::Outcome consoleCommand(const std::string& controller, const std::string& text)
{
    std::vector<uint8_t> data(512, 0);
    const std::string line = text + "\r\n";
    std::copy(line.begin(), line.end(), data.begin());
    const uint16_t length = static_cast<uint16_t>(text.size() + 3);
    // Swaps the two bytes of length: for "show version", 15 (0x000F) goes out as 0x0F00.
    return SysmodSend::bmicWrite(controller, 0x6A, data, static_cast<uint16_t>(length >> 8 | length << 8));
}

} // namespace ConsoleRequests
