/*
 * Keeps up to eight paths in fixed slots that a SIGINT or SIGTERM handler unlinks before the
 * signal takes its earlier course. listTemporaryFile claims a slot by moving it from Free to
 * Filling, copies the path, then marks it Listed. The handler unlinks only Listed slots, so it
 * never reads a path that is still being copied. The first listing installs the handlers, once.
 */
#include "common/TemporaryFileCleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace Common {

namespace {

// A run writes one output file at a time; a few more leave room for threads.
const int Slots = 8;
const int HandledSignals[] = {SIGINT, SIGTERM};

enum SlotState { Free, Filling, Listed };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

Slot slots[Slots];
struct sigaction previous[sizeof HandledSignals / sizeof HandledSignals[0]];
std::once_flag installed;

// A signal handler may rely only on atomics that are lock-free, so the build fails when these are
// not.
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

void RemoveListedFiles(int signal)
{
    for (Slot& slot : slots) {
        if (slot.state.load() == Listed)
            unlink(slot.path);
    }
    for (size_t i = 0; i < sizeof HandledSignals / sizeof HandledSignals[0]; ++i) {
        if (HandledSignals[i] == signal)
            sigaction(signal, &previous[i], nullptr);
    }
    // The disposition was put back first, so the raised signal, held back until the handler
    // returns, ends the process or reaches the earlier handler.
    raise(signal);
}

void InstallHandlers()
{
    for (size_t i = 0; i < sizeof HandledSignals / sizeof HandledSignals[0]; ++i) {
        if (sigaction(HandledSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = RemoveListedFiles;
        sigemptyset(&action.sa_mask);
        // Both signals are blocked while either handler runs, so one cannot interrupt the other's
        // unlinking.
        for (int other : HandledSignals)
            sigaddset(&action.sa_mask, other);
        sigaction(HandledSignals[i], &action, nullptr);
    }
}

} // namespace

int listTemporaryFile(const char* path)
{
    if (path == nullptr || std::strlen(path) >= PATH_MAX)
        return -1;
    std::call_once(installed, InstallHandlers);
    for (int index = 0; index < Slots; ++index) {
        int expected = Free;
        if (!slots[index].state.compare_exchange_strong(expected, Filling))
            continue;
        std::strcpy(slots[index].path, path);
        slots[index].state.store(Listed);
        return index;
    }
    return -1;
}

void unlistTemporaryFile(int slot)
{
    if (slot >= 0 && slot < Slots)
        slots[slot].state.store(Free);
}

} // namespace Common
