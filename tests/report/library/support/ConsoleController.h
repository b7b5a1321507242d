/*
 * Serves as both a tree node and a BMIC device, so a test can place it in a library tree and see
 * every BMIC command the library sends. All state sits in public fields guarded by m_lock and
 * signalled through m_changed. Tests queue events or set the fail and hang flags, send commands
 * from other threads, then read the counters and recorded texts. A test that makes a notify hang
 * calls waitForHangingNotify before releasing it, so the hang is known to have begun.
 */
#pragma once

// A controller that answers the console's BMIC commands from a queue of events: console
// texts, notifier statuses, or, when its queue runs dry and it is told to hang, a notify
// command that waits until a cancel-event-notify command releases it.

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "commands/BmicCommand.h"
#include "core/transports/Transports.h"
#include "support/LibraryTree.h"

namespace LibraryTest {

struct ConsoleEvent {
    unsigned short eventClass;
    unsigned short subclass;
    unsigned short detail;
    std::string message;
};

inline ConsoleEvent consoleText(const std::string& text) { return ConsoleEvent{11, 0, 0, text}; }
inline ConsoleEvent noEvent() { return ConsoleEvent{0, 0, 0, ""}; }

class ConsoleController : public Common::CloneableInherit<Node, DevicePtr, ConsoleController>, public BMICDevice {
public:
    explicit ConsoleController(const std::string& id)
        : Common::CloneableInherit<Node, DevicePtr, ConsoleController>(
              Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, id)
    {
    }
    // The copy shares no state with the original: its queue, records, flags and counters start
    // from their defaults, and it gets its own lock and condition variable.
    ConsoleController(const ConsoleController& other)
        : Common::CloneableInherit<Node, DevicePtr, ConsoleController>(other), BMICDevice()
    {
    }

    std::uint16_t getMaxLogicalDevices() override { return 32; }
    std::uint16_t getMaxPhysicalDevices() override { return 128; }
    // Transfer size is reported as 0, and setting it is ignored.
    std::uint32_t getTransferSize(const unsigned char&) override { return 0; }
    void setTransferSize(const unsigned char&, const std::uint32_t&) override {}

    bool sendBMIC(BmicCommand& command) override
    {
        Interface::SysMod::Command::BMICRequest& request = command.getRequest();
        // The lock is held for the whole command, and every command, known opcode or not, is
        // counted.
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_commands;
        switch (request.opcode) {
        case 0xD0:
            return notify(request, lock);
        case 0xD1:
            ++m_releases;
            m_released = true;
            m_changed.notify_all();
            return true;
        case 0x6A: {
            const char* data = static_cast<const char*>(request.data);
            // strnlen stops at the first NUL or at dataLength, whichever comes first, so the
            // recorded text never reads past the buffer.
            m_sent.push_back(std::string(data, strnlen(data, request.dataLength)));
            m_blockCounts.push_back(request.blockCount);
            if (m_failPassThrough) {
                // A failed pass-through still records its text and block count but queues no reply
                // event.
                request.commandStatus = 0x0102;
                return false;
            }
            // Each accepted text is echoed back as a console event, e.g. "show" queues "done:
            // show" for a later notify.
            m_events.push_back(consoleText("done: " + m_sent.back()));
            m_changed.notify_all();
            return true;
        }
        }
        return false;
    }

    void queue(const std::vector<ConsoleEvent>& events)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.insert(m_events.end(), events.begin(), events.end());
        m_changed.notify_all();
    }

    // Blocks until some thread waits in a notify command with nothing to answer.
    void waitForHangingNotify()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_hanging; });
    }

    // m_lock guards every field below, and m_changed is signalled on each change a waiting thread
    // may need.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<ConsoleEvent> m_events;
    std::vector<std::string> m_sent;
    std::vector<std::uint32_t> m_blockCounts;
    bool m_hangWhenEmpty = false;
    bool m_failNotify = false;
    bool m_failPassThrough = false;
    bool m_hanging = false;
    bool m_released = false;
    int m_releases = 0;
    int m_commands = 0;
    int m_notifies = 0;

private:
    bool notify(Interface::SysMod::Command::BMICRequest& request, std::unique_lock<std::mutex>& lock)
    {
        ++m_notifies;
        if (m_failNotify) {
            request.lowLevelStatus = 5;
            return false;
        }
        if (m_events.empty() && m_hangWhenEmpty) {
            m_hanging = true;
            m_changed.notify_all();
            // The wait releases the lock, so queue() or a release command from another thread can
            // get in. A release sent while no notify hangs leaves m_released set and lets the next
            // hang pass at once.
            m_changed.wait(lock, [this] { return m_released || !m_events.empty(); });
            m_hanging = false;
            // Clearing the flag makes a later hang wait for a fresh release.
            m_released = false;
        }
        const ConsoleEvent event = m_events.empty() ? noEvent() : m_events.front();
        if (!m_events.empty())
            m_events.pop_front();
        unsigned char* reply = static_cast<unsigned char*>(request.data);
        // The reply is zeroed first, so an empty queue answers with all-zero fields. The message
        // is cut to 80 bytes at offset 74, so the buffer has to span 154 bytes for a full-length
        // message.
        std::memset(reply, 0, request.dataLength);
        std::memcpy(reply + 4, &event.eventClass, 2);
        std::memcpy(reply + 6, &event.subclass, 2);
        std::memcpy(reply + 8, &event.detail, 2);
        std::memcpy(reply + 74, event.message.data(), std::min<size_t>(event.message.size(), 80));
        return true;
    }
};

} // namespace LibraryTest
