/*
 * Drives the report library's worker thread and console monitor from the test thread.
 * ReportWorkerTest stops the walk inside a drive's diagnostic operation at the gate Signal, so
 * status polling, a second start and a cancel all happen while the worker is busy; the test then
 * opens the gate and waits for the finished callback. ConsoleMonitorTest adopts a
 * ConsoleController as the selected device, and its collect callback appends texts under a mutex
 * that waitForTexts and collected share. Each fixture installs a fake clock before it builds its
 * LibraryTree.
 */
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Clock.h"
#include "report/library/ConsoleMonitor.h"
#include "report/library/ReportLibrary.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/ConsoleController.h"
#include "support/LibraryTree.h"

namespace {

using namespace LibraryTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;

// A one-shot signal between two threads.
class Signal {
public:
    // The flag is set under the lock, so a waiter either sees it when it checks or is woken by the
    // notify. Nothing ever lowers the signal again.
    void raise()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_raised = true;
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Because of the predicate, a raise that came before the wait returns at once, and
        // spurious wake-ups are absorbed.
        m_changed.wait(lock, [this] { return m_raised; });
    }
    bool raised()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_raised;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_raised = false;
};

// Adapter for the library's C-style callback; the void pointer must be a Signal that lives until
// the callback runs.
void raiseSignal(void* signal)
{
    static_cast<Signal*>(signal)->raise();
}

// A controller with two drives whose diagnostics wait at a gate the test opens.
class ReportWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DevicePtr controller = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-1");
        tree.add(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "drive-1");
        tree.add(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "drive-2");
        // The controller answers at once with a data tree. The drives get a second operation of
        // the same name, whose body parks the worker thread.
        tree.offerDiagnostics({AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER});
        tree.offer(Interface::DiagnosticMod::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO,
                   kindsOf({PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}), [this](Node&, ScriptedOperation&) {
                       // Tells the test that the worker has reached a drive, then blocks until
                       // gate is raised. Once gate is raised the second drive passes straight
                       // through.
                       atGate.raise();
                       gate.wait();
                       return Core::OperationReturn();
                   });
        // Without this call the operations registered above would not reach the devices.
        tree.refresh();
    }

    // Members are built in declaration order, so the fake clock is installed before the tree
    // exists and removed after the tree is destroyed.
    Common::FakeClock clock;
    Common::ScopedClock installed{clock};
    LibraryTree tree;
    Signal atGate;
    Signal gate;
    Signal finished;
};

TEST_F(ReportWorkerTest, ProgressIsPolledWhileTheWorkerRunsAndEndsIdle)
{
    // This signal is raised only if the second start's callback ever runs.
    Signal ignored;
    YLMSDL::StartKRUReport(false, raiseSignal, &finished);
    // From here on the worker is parked inside the first drive's diagnostics. The status below is
    // therefore read mid-walk: three devices counted and an index of at least two.
    atGate.wait();
    const YLMSDL::ReportStatus running = YLMSDL::GetReportStatus();
    EXPECT_EQ(0, running.state);
    EXPECT_EQ(3u, running.deviceCount);
    EXPECT_GE(running.deviceIndex, 2u);

    // A second start while the first runs is ignored: its callback never comes.
    YLMSDL::StartKRUReport(false, raiseSignal, &ignored);
    // Opening the gate lets both drives finish; the finished callback then ends the wait below.
    gate.raise();
    finished.wait();
    EXPECT_EQ(2, YLMSDL::GetReportStatus().state);
    EXPECT_FALSE(ignored.raised());
    // The version name set by LibraryTree's constructor must appear in the report text.
    EXPECT_NE(std::string::npos, YLMSDL::GetReportText(3).find("KRU Version"));
}

TEST_F(ReportWorkerTest, ACancelFromThePollingThreadStopsTheWalkAndWritesNoArchive)
{
    YLMSDL::StartKRUReport(true, raiseSignal, &finished);
    atGate.wait();
    // The cancel comes while the worker is still parked. The state changes at once, and it must
    // not change again when the worker ends below.
    YLMSDL::CancelReport();
    EXPECT_EQ(3, YLMSDL::GetReportStatus().state);
    gate.raise();
    finished.wait();
    EXPECT_EQ(3, YLMSDL::GetReportStatus().state);
    // After the cancel, writing the archive is expected to fail.
    EXPECT_FALSE(YLMSDL::WriteReportArchiveFile("/nonexistent/never-written.zip").ok);
}

// A console controller selected in the library, and the texts the callback received.
class ConsoleMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = new ConsoleController("ctrl-1");
        // adopt takes ownership of the raw controller; the raw pointer is kept only to reach its
        // test controls.
        device = tree.adopt(tree.root, controller);
        // Registering the id lets SelectDevice find the device. The ASSERT ends the test here if
        // the selection fails.
        YLMSDL_PRIVATE::SDLGlobals.m_deviceById["ctrl-1"] = device;
        ASSERT_TRUE(YLMSDL::SelectDevice("ctrl-1"));
    }
    // Stopping here keeps the monitor thread from calling collect after the fixture's members are
    // gone.
    void TearDown() override { YLMSDL::StopConsoleMonitor(); }

    static void collect(void* self, const char* text, unsigned length)
    {
        ConsoleMonitorTest* test = static_cast<ConsoleMonitorTest*>(self);
        std::lock_guard<std::mutex> lock(test->m_lock);
        // The text is built from the length rather than a terminator, so NUL bytes in it are kept.
        test->texts.push_back(std::string(text, length));
        test->m_collected.notify_all();
    }

    // The monitor delivers on its own thread; a stop before delivery would lose the text.
    void waitForTexts(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_collected.wait(lock, [&] { return texts.size() >= count; });
    }

    std::vector<std::string> collected()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return texts;
    }

    Common::FakeClock clock;
    Common::ScopedClock installed{clock};
    LibraryTree tree;
    ConsoleController* controller = nullptr;
    DevicePtr device;
    std::mutex m_lock;
    std::condition_variable m_collected;
    std::vector<std::string> texts;
};

TEST_F(ConsoleMonitorTest, DrainDeliversQueuedTextsInOrderThenEnds)
{
    // The non-text events deliver nothing, and the text with an embedded NUL arrives as "three".
    // noEvent ends the drain, so "after" is never delivered.
    controller->queue({consoleText("one"), ConsoleEvent{0, 0, 3, ""}, consoleText("two"), ConsoleEvent{7, 1, 1, ""},
                       consoleText(std::string("three\0tail", 10)), noEvent(), consoleText("after")});
    // The texts are checked as soon as this call returns, with no wait, and the global monitor is
    // expected to be cleared by then.
    YLMSDL::StartConsoleMonitor(true, collect, this);
    const std::vector<std::string> expected = {"one", "two", "three"};
    EXPECT_EQ(expected, collected());
    EXPECT_FALSE(YLMSDL_PRIVATE::SDLGlobals.m_consoleMonitor);
}

TEST_F(ConsoleMonitorTest, AHangingNotifyIsReleasedWhenTheMonitorStops)
{
    controller->m_hangWhenEmpty = true;
    YLMSDL::StartConsoleMonitor(false, collect, this);
    // Waits until the monitor is blocked inside notify, so the stop below has a pending notify to
    // release.
    controller->waitForHangingNotify();
    YLMSDL::StopConsoleMonitor();
    EXPECT_GE(controller->m_releases, 1);
    EXPECT_FALSE(YLMSDL_PRIVATE::SDLGlobals.m_consoleMonitor);
}

TEST_F(ConsoleMonitorTest, AStopRightAfterTheStartEnds)
{
    controller->m_hangWhenEmpty = true;
    YLMSDL_PRIVATE::ConsoleMonitor monitor(device, false, collect, this);
    // Start must return 0. The stop follows with no wait, and afterwards the monitor must be
    // neither waiting nor running.
    ASSERT_EQ(0, monitor.Start());
    monitor.Stop();
    EXPECT_FALSE(monitor.IsWaiting());
    EXPECT_FALSE(monitor.IsRunning());
}

TEST_F(ConsoleMonitorTest, CommandsFromTheCallersThreadReachTheConsoleWhileTheMonitorPolls)
{
    controller->m_hangWhenEmpty = true;
    YLMSDL::StartConsoleMonitor(false, collect, this);
    EXPECT_TRUE(YLMSDL::SendConsoleCommand("show config"));
    waitForTexts(1);
    YLMSDL::StopConsoleMonitor();
    ASSERT_EQ(1u, controller->m_sent.size());
    // The command goes out with CR LF appended. "show config" has 11 characters; adding CR, LF and
    // NUL gives 14, which is 0x0E.
    EXPECT_EQ("show config\r\n", controller->m_sent[0]);
    // Bytes 7 and 8 of the command block carry the length of text, CR, LF and NUL, least
    // significant byte first.
    EXPECT_EQ(0x0E00u, controller->m_blockCounts[0]);
    const std::vector<std::string> expected = {"done: show config\r\n"};
    EXPECT_EQ(expected, collected());
}

TEST_F(ConsoleMonitorTest, AFailingNotifyEndsTheMonitorAfterBoundedRetries)
{
    controller->m_failNotify = true;
    YLMSDL::StartConsoleMonitor(true, collect, this);
    // With every notify failing, the drain gives up after exactly MaximumFailures calls and
    // delivers nothing.
    EXPECT_EQ(static_cast<int>(YLMSDL_PRIVATE::ConsoleMonitor::MaximumFailures), controller->m_notifies);
    EXPECT_TRUE(collected().empty());
}

TEST_F(ConsoleMonitorTest, RepliesThatNeverEmptyTheQueueDoNotKeepADrainGoing)
{
    // Three times as many status replies as the limit, so the queue still holds some when the
    // drain stops after MaximumOtherReplies notifies.
    std::vector<ConsoleEvent> statuses(3 * YLMSDL_PRIVATE::ConsoleMonitor::MaximumOtherReplies, ConsoleEvent{0, 0, 9, ""});
    controller->queue(statuses);
    YLMSDL::StartConsoleMonitor(true, collect, this);
    EXPECT_EQ(static_cast<int>(YLMSDL_PRIVATE::ConsoleMonitor::MaximumOtherReplies), controller->m_notifies);
}

TEST_F(ConsoleMonitorTest, CommandsAreCheckedBeforeTheyAreSent)
{
    YLMSDL_PRIVATE::ConsoleMonitor monitor(device, false, collect, this);
    // 253 characters plus CR, LF and NUL make 256, or 0x0100; with the low byte first this reads
    // 0x0001.
    EXPECT_TRUE(monitor.SendCommand(std::string(253, 'a'), false));
    EXPECT_EQ(0x0001u, controller->m_blockCounts.back());
    // A 254-character command is rejected before sending and produces the first expected text.
    EXPECT_FALSE(monitor.SendCommand(std::string(254, 'a'), false));
    // An empty command is accepted: 0 + 3 = 3, which reads 0x0300.
    EXPECT_TRUE(monitor.SendCommand("", false));
    EXPECT_EQ(0x0300u, controller->m_blockCounts.back());
    // From here on the controller fails the send, which produces the second expected text.
    controller->m_failPassThrough = true;
    EXPECT_FALSE(monitor.SendCommand("x", false));
    const std::vector<std::string> expected = {
        "Command is too long. A maximum command length of 253 characters is supported.\n",
        "Error Sending BMIC command.Command Status: 0x0102\n      Low-level Status: 0x00000000\n"
        "      SCSI Status: 0x00\n      Sense Key: 0x00\n      ASC: 0x00\n      ASCQ: 0x00\n"};
    EXPECT_EQ(expected, collected());
    // The rejected 254-character command never reached the controller; the other three did,
    // including the one that failed.
    EXPECT_EQ(3u, controller->m_sent.size());
}

TEST_F(ConsoleMonitorTest, WithoutAMonitorACommandGoesOnlyToASingleSelection)
{
    // With one device selected and no monitor running, the command is sent.
    EXPECT_TRUE(YLMSDL::SendConsoleCommand("rescan"));
    YLMSDL_PRIVATE::SDLGlobals.m_selectedIds.push_back("ctrl-2");
    // A second selected id makes the send fail, and nothing more reaches the controller.
    EXPECT_FALSE(YLMSDL::SendConsoleCommand("rescan"));
    EXPECT_EQ(1u, controller->m_sent.size());
}

} // namespace
