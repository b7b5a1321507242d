/*
 * Checks that a notify-on-event blocked on one thread ends when another thread sends either a
 * cancel or a console command, and that the returned event matches the case. Each case waits until
 * the console counts a waiting notify before sending, so the release always meets a wait already
 * in progress. It then joins the monitor thread before reading what the notify returned.
 */
#include "ConsoleRequests.h"
#include "ModelledMachine.h"
#include "TestMachines.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace ConsoleRequests;

void awaitWaitingNotify(Emu::ControllerConsole& console)
{
    // Yields instead of sleeping. The loop ends only once the monitor thread's notify has
    // registered as waiting, and it spins forever if that never happens.
    while (console.waiting() == 0)
        std::this_thread::yield();
}

// The console monitor's thread waits in a notify-on-event; the caller's thread releases it with
// a cancel-event-notify or a console command, each through a node of its own.
TEST(ControllerConsole, AWaitingNotifyIsReleasedFromAnotherThread)
{
    // A cancel must end the wait with event class 0 and empty text. Console output must end it
    // with class 11 and only the first line the command printed.
    const struct {
        const char* name;
        bool byCancel;
        uint16_t eventClass;
        const char* text;
    } cases[] = {{"a cancel ends the wait with no event", true, 0, ""},
                 {"console output ends the wait with its first line", false, 11, "Firmware 1.50\n"}};
    for (const auto& c : cases) {
        // A fresh machine for each case, so one case's release or event can't carry into the next.
        ModelledMachine m(TestMachines::oneController());
        ASSERT_TRUE(m.ok()) << m.error();
        const std::string controller = firstController();
        drain(controller);
        Emu::ControllerConsole& console = m.models().controller("c0")->console();
        // Event waiting is switched on before the monitor thread starts, so the notify it issues
        // has something to wait for.
        console.waitForEvents(true);
        Event released;
        // released is written only on the monitor thread and read only after join, and join orders
        // that write before the reads.
        std::thread monitor([&] { released = notify(controller); });
        awaitWaitingNotify(console);
        if (c.byCancel)
            EXPECT_TRUE(SysmodSend::bmicNoData(controller, 0xD1).sent) << c.name;
        else
            EXPECT_TRUE(consoleCommand(controller, "show version").sent) << c.name;
        monitor.join();
        EXPECT_EQ(c.eventClass, released.eventClass) << c.name;
        EXPECT_EQ(c.text, released.text) << c.name;
        EXPECT_EQ("", m.strictProblems()) << c.name;
    }
}

} // namespace
