#pragma once

#include <atomic>
#include <pthread.h>
#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

// Reads a controller's serial console output from a thread of its own, one event-notification
// command at a time, and hands every console text to the callback; sends command lines to the
// console. The caller's thread and the monitor thread share only the atomic flags; the
// callback is entered by one thread at a time.
//
// Every wait ends: a notify command that keeps failing, or a controller that never reports an
// empty queue, ends the monitor thread; a caller waiting for a command's output gives up after
// a bounded time; a stop releases a waiting notify command and joins the thread.
class ConsoleMonitor {
public:
    // Pause after a notify command that failed, and on an empty queue.
    static const unsigned PollPauseMilliseconds = 500;
    // The polling step of a caller that waits for the monitor thread.
    static const unsigned WaitStepMilliseconds = 10;
    // Consecutive failed notify commands after which the thread ends.
    static const unsigned MaximumFailures = 5;
    // Consecutive replies that are neither console text nor an empty queue after which the
    // queue counts as empty.
    static const unsigned MaximumOtherReplies = 100;
    // How long SendCommand waits for its command's output.
    static const unsigned OutputWaitMilliseconds = 30000;
    // Release commands a stop sends while the thread still waits.
    static const unsigned MaximumReleaseAttempts = 50;

    ConsoleMonitor(Common::shared_ptr<Core::Device> device, bool stopWhenIdle, YLMSDL::ConsoleCallback callback,
                   void* userData);
    // Stops the thread first.
    ~ConsoleMonitor();

    // 0 when the thread was started.
    int Start();
    static void* MonitorThreadFunc(void* monitor);
    void CancelWait();
    void Stop();
    // Waits for a thread that ends by itself (stopWhenIdle) and forgets it.
    void Join();
    bool SendCommand(const std::string& command, bool waitForOutput);
    void Deliver(const std::string& text);

    bool IsRunning() const { return m_running; }
    bool IsWaiting() const { return m_waiting; }

    ConsoleMonitor(const ConsoleMonitor&) = delete;
    ConsoleMonitor& operator=(const ConsoleMonitor&) = delete;

private:
    void Poll();
    bool SendRelease();
    void WaitForOutput();

    Common::shared_ptr<Core::Device> m_device;
    YLMSDL::ConsoleCallback m_callback;
    void* m_userData;
    std::atomic<bool> m_waiting;
    std::atomic<bool> m_sawText;
    std::atomic<bool> m_awaitingOutput;
    std::atomic<bool> m_running;
    std::atomic<bool> m_stopWhenIdle;
    pthread_t m_thread;
    bool m_hasThread;
    pthread_mutex_t m_deliverMutex;
};

} // namespace YLMSDL_PRIVATE
