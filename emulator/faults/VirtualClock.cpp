#include "emulator/faults/VirtualClock.h"

#include "sysmod/platform/HostDirectory.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Emu {

namespace {

// How long a sleeper waits before it looks again whether the threads it waits for still run:
// a thread that blocks elsewhere (joining the sleeper, taking a lock) tells the clock nothing.
// A wait for another thread, not a sleep: it ends early whenever the clock or a sleeper changes.
const std::chrono::milliseconds LOOK_AGAIN(5);

bool threadRuns(const char* task)
{
    char path[sizeof "/proc/self/task//stat" + NAME_MAX];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", task);
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char text[512];
    const ssize_t length = ::read(descriptor, text, sizeof text - 1);
    ::close(descriptor);
    if (length <= 0)
        return false;
    text[length] = '\0';
    // "tid (name) S ...": the name may hold blanks and parentheses, the state follows the last ')'.
    // A thread waiting for the disk ('D') goes on by itself, as one that runs does: moving the
    // clock past it would give a report a pause that its commands never took.
    const char* nameEnd = std::strrchr(text, ')');
    return nameEnd != nullptr && nameEnd[1] == ' ' && (nameEnd[2] == 'R' || nameEnd[2] == 'D');
}

// Whether a thread of the process other than the caller is running, ready to run or waiting for
// the disk.
bool anotherThreadRuns()
{
    const long self = syscall(SYS_gettid);
    bool runs = false;
    Platform::forEachHostEntry("/proc/self/task", [&](const char* name) {
        if (std::atol(name) != self)
            runs = threadRuns(name);
        return !runs;
    });
    return runs;
}

} // namespace

VirtualClock::VirtualClock(time_t start) : Common::FakeClock(start), m_elapsed(0), m_generation(0) {}

void VirtualClock::sleepMilliseconds(unsigned milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const unsigned long long wake = m_elapsed + milliseconds;
    const auto mine = m_wakeTimes.insert(wake);
    ++m_generation;
    while (m_elapsed < wake) {
        // A sleeper whose time has come leaves first; its leaving wakes the others.
        if (*m_wakeTimes.begin() <= m_elapsed) {
            m_changed.wait_for(lock, LOOK_AGAIN);
            continue;
        }
        const unsigned long long asked = m_generation;
        lock.unlock();
        const bool othersRun = anotherThreadRuns();
        lock.lock();
        // A thread that runs sends commands, and every command changes the clock: looking again
        // at once would only take the processor from it.
        if (othersRun)
            m_changed.wait_for(lock, LOOK_AGAIN);
        else if (m_generation == asked)
            moveTo(*m_wakeTimes.begin());
    }
    m_wakeTimes.erase(mine);
    ++m_generation;
    m_changed.notify_all();
}

void VirtualClock::advance(unsigned long long milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    moveTo(m_elapsed + milliseconds);
}

void VirtualClock::moveTo(unsigned long long elapsed)
{
    if (elapsed <= m_elapsed)
        return;
    advanceMilliseconds(elapsed - m_elapsed);
    m_elapsed = elapsed;
    ++m_generation;
    // Every command moves the clock a little: a sleeper whose time has not come would only wake
    // to look again at the other threads.
    if (!m_wakeTimes.empty() && *m_wakeTimes.begin() <= elapsed)
        m_changed.notify_all();
}

} // namespace Emu
