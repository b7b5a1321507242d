#pragma once

#include "emulator/machine/Model.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Emu {

// A controller's serial console as its event notifier shows it. Console output waits in a
// queue of texts, each at most 79 characters, that the notify-on-event command hands out one
// by one as class 11 events; an empty queue answers "no events". While waiting is on, a notify
// on an empty queue waits instead, with the kernel's lock given up, until output arrives or a
// cancel-event-notify from another thread releases it. A command line written to the console
// is recorded and its reply lines are queued.
class ControllerConsole {
public:
    explicit ControllerConsole(const Model::Console& console);

    struct Event {
        bool text = false;        // a console text, else the notifier's "no events"
        std::string message;
        uint32_t tag = 0;         // counts the texts handed out
    };
    Event notify();
    void cancel();
    void command(const std::string& line);

    void waitForEvents(bool on) { m_waitForEvents = on; }
    // How long a waiting notify may take in real time before it gives up (a test's guard).
    void setWatchdog(std::chrono::milliseconds limit) { m_watchdog = limit; }

    // Notifies waiting right now; safe to read from any thread.
    unsigned waiting() const { return m_waiting.load(); }
    const std::vector<std::string>& commands() const { return m_commands; }
    size_t queued() const { return m_queue.size(); }
    unsigned cancels() const { return m_cancels; }

private:
    void queueOutput(const std::string& text);

    Model::Console m_console;
    std::deque<std::string> m_queue;
    std::vector<std::string> m_commands;
    std::condition_variable m_changed;
    bool m_waitForEvents = false;
    unsigned m_cancels = 0;
    uint32_t m_tags = 0;
    std::atomic<unsigned> m_waiting{0};
    std::chrono::milliseconds m_watchdog{30000};
};

} // namespace Emu
