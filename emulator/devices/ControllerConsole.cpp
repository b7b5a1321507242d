/*
 * Turns a controller's console into notifier events. Output is cut into pieces of up to 79
 * characters and queued, and notify hands out one piece per call. A command line is recorded and
 * answered from the model's reply table, or with an invalid-command line.
 */
#include "emulator/devices/ControllerConsole.h"

#include "emulator/kernel/KernelWait.h"

namespace Emu {

namespace {

const size_t MESSAGE_ROOM = 79;

} // namespace

ControllerConsole::ControllerConsole(const Model::Console& console) : m_console(console)
{
    for (const std::string& notice : m_console.notices)
        queueOutput(notice + "\n");
}

void ControllerConsole::queueOutput(const std::string& text)
{
    // A 200-character text gives pieces of 79, 79 and 42 characters; an empty text queues nothing.
    for (size_t at = 0; at < text.size(); at += MESSAGE_ROOM)
        m_queue.push_back(text.substr(at, MESSAGE_ROOM));
    m_changed.notify_all();
}

ControllerConsole::Event ControllerConsole::notify()
{
    if (m_queue.empty() && m_waitForEvents) {
        // Any cancel made after this snapshot changes the count and so ends this wait even if the
        // queue stays empty.
        const unsigned cancels = m_cancels;
        ++m_waiting;
        waitInKernel(m_changed, [this, cancels] { return !m_queue.empty() || m_cancels != cancels; }, m_watchdog);
        --m_waiting;
    }
    Event event;
    if (m_queue.empty())
        return event;
    event.text = true;
    event.tag = ++m_tags;
    event.message = m_queue.front();
    m_queue.pop_front();
    return event;
}

void ControllerConsole::cancel()
{
    ++m_cancels;
    m_changed.notify_all();
}

void ControllerConsole::command(const std::string& line)
{
    m_commands.push_back(line);
    const auto reply = m_console.replies.find(line);
    if (reply == m_console.replies.end()) {
        queueOutput("Invalid command: " + line + "\n");
        return;
    }
    for (const std::string& text : reply->second)
        queueOutput(text + "\n");
}

} // namespace Emu
