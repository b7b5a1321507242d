/*
 * Implements the console monitor. Start spawns a thread that runs Poll, which issues
 * notify-on-event commands in a loop and passes each console-text event to Deliver. m_running
 * tells the loop to go on, and m_waiting is true from just before the thread starts until Poll
 * returns. m_awaitingOutput and m_sawText let SendCommand wait until text has arrived and a
 * notifier reply follows it. Stop clears m_running, has CancelWait send release commands while the
 * thread still waits, then joins it.
 */
#include "report/library/ConsoleMonitor.h"

#include <cstring>

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/HexText.h"
#include "common/Timer.h"
#include "structures/ByteOrder.h"

namespace YLMSDL_PRIVATE {

namespace {

const std::uint32_t NotifyParameter = 0x00018001;
const std::uint16_t ConsoleTextClass = 11;
const std::uint16_t NotifierClass = 0;
// The notifier's no-events, disabled and event-timeout details: the queue is empty.
const std::uint16_t LastEmptyQueueDetail = 2;
// With "\r\n" the longest line is 255 bytes, so the block count, which also counts a zero byte, is
// at most 256.
const std::string::size_type LongestCommand = 253;
const std::string::size_type CommandBufferBytes = 512;
// A drain ends after this many console texts even if the controller never runs dry.
const unsigned MaximumDrainTexts = 100000;

const char* const CommandTooLong =
    "Command is too long. A maximum command length of 253 characters is supported.\n";

// Null when the device is not a BMICDevice, and every caller then treats the command as failed.
BMICDevice* AsBMIC(const Common::shared_ptr<Core::Device>& device)
{
    return dynamic_cast<BMICDevice*>(device.get());
}

std::string FailureLines(const SCSIStatus& status)
{
    const unsigned short commandStatus = status.getCommandStatus();
    const unsigned int lowLevelStatus = static_cast<unsigned int>(status.getLowLevelStatus());
    const unsigned char scsiStatus = status.getScsiStatus();
    const unsigned char senseKey = status.getSenseKey();
    const unsigned char asc = status.getAsc();
    const unsigned char ascq = status.getAscq();
    return "Error Sending BMIC command.Command Status: 0x" + Common::toHexString(commandStatus) + "\n" +
           "      Low-level Status: 0x" + Common::toHexString(lowLevelStatus) + "\n" +
           "      SCSI Status: 0x" + Common::toHexString(scsiStatus) + "\n" +
           "      Sense Key: 0x" + Common::toHexString(senseKey) + "\n" +
           "      ASC: 0x" + Common::toHexString(asc) + "\n" +
           "      ASCQ: 0x" + Common::toHexString(ascq) + "\n";
}

} // namespace

ConsoleMonitor::ConsoleMonitor(Common::shared_ptr<Core::Device> device, bool stopWhenIdle,
                               YLMSDL::ConsoleCallback callback, void* userData)
    : m_device(device),
      m_callback(callback),
      m_userData(userData),
      m_waiting(false),
      m_sawText(false),
      m_awaitingOutput(false),
      m_running(true),
      m_stopWhenIdle(stopWhenIdle),
      m_thread(),
      m_hasThread(false)
{
    pthread_mutex_init(&m_deliverMutex, nullptr);
}

ConsoleMonitor::~ConsoleMonitor()
{
    // Stopping first keeps the thread from using the monitor after it is destroyed.
    Stop();
    pthread_mutex_destroy(&m_deliverMutex);
}

int ConsoleMonitor::Start()
{
    // A second start with a thread already present succeeds without creating a new thread.
    if (m_hasThread)
        return 0;
    // Set before the thread exists, so that a stop right after the start finds a thread to end.
    m_waiting = true;
    const int result = pthread_create(&m_thread, nullptr, MonitorThreadFunc, this);
    if (result != 0) {
        m_waiting = false;
        return result;
    }
    m_hasThread = true;
    return 0;
}

void* ConsoleMonitor::MonitorThreadFunc(void* monitor)
{
    ConsoleMonitor* self = static_cast<ConsoleMonitor*>(monitor);
    self->Poll();
    // Cleared only after Poll returns; CancelWait and WaitForOutput watch this flag.
    self->m_waiting = false;
    return nullptr;
}

void ConsoleMonitor::Poll()
{
    SenseControllerCommand<NotifyOnEventTrait> notify;
    notify.setTarget(NotifyParameter);
    notify.setNoCacheUpdate(true);
    BMICDevice* controller = AsBMIC(m_device);
    unsigned failures = 0;
    unsigned otherReplies = 0;
    unsigned texts = 0;
    while (m_running) {
        // A missing BMIC controller counts as a failure each time. The thread therefore ends at
        // the fifth failure in a row, after four pauses of 500 ms.
        if (!controller || !notify.execute(*controller)) {
            if (++failures >= MaximumFailures)
                break;
            SleepMilliseconds(PollPauseMilliseconds);
            continue;
        }
        failures = 0;
        const _NOTIFY_ON_EVENT& event = *notify.getPayload().get();
        const std::uint16_t eventClass = byteOrder16(event.wEventClassCode);
        // Console text resets the other-reply count and is polled again at once. A drain stops
        // after MaximumDrainTexts texts.
        if (eventClass == ConsoleTextClass) {
            Deliver(std::string(event.sMessage, strnlen(event.sMessage, sizeof event.sMessage)));
            m_sawText = true;
            otherReplies = 0;
            if (m_stopWhenIdle && ++texts >= MaximumDrainTexts)
                break;
            continue;
        }
        bool emptyQueue = false;
        // A notifier-class reply after text was seen ends a SendCommand wait. Subclass 0 with a
        // detail of 2 or less marks the queue as empty.
        if (eventClass == NotifierClass) {
            if (m_awaitingOutput && m_sawText)
                m_awaitingOutput = false;
            emptyQueue = byteOrder16(event.wEventSubClassCode) == 0 &&
                         byteOrder16(event.wEventDetailCode) <= LastEmptyQueueDetail;
        }
        // Replies that never say the queue is empty must not keep the thread busy for ever.
        if (!emptyQueue && ++otherReplies < MaximumOtherReplies)
            continue;
        otherReplies = 0;
        // A drain ends at the first empty queue, or after 100 other replies in a row. A live
        // monitor pauses 500 ms instead and polls again.
        if (m_stopWhenIdle)
            break;
        SleepMilliseconds(PollPauseMilliseconds);
    }
    // Every exit, failures included, clears the flag, so SendCommand then refuses commands.
    m_running = false;
}

bool ConsoleMonitor::SendRelease()
{
    BMICDevice* controller = AsBMIC(m_device);
    NoTransferControllerCommand<CancelEventNotifyTrait> release;
    return controller && release.execute(*controller);
}

// Returns at once when no thread is waiting. Otherwise it sends up to 50 releases, each followed
// by up to 500 / 10 = 50 steps of 10 ms, which bounds the wait at about 25 s.
void ConsoleMonitor::CancelWait()
{
    if (!m_waiting)
        return;
    m_running = false;
    // A release that reaches the controller before the thread's next notify command is lost,
    // so it is sent again while the thread has not left.
    const unsigned stepsPerAttempt = PollPauseMilliseconds / WaitStepMilliseconds;
    for (unsigned attempt = 0; m_waiting && attempt < MaximumReleaseAttempts; ++attempt) {
        SendRelease();
        for (unsigned step = 0; m_waiting && step < stepsPerAttempt; ++step)
            SleepMilliseconds(WaitStepMilliseconds);
    }
}

void ConsoleMonitor::Stop()
{
    m_running = false;
    // With no thread only the flag is cleared, so later SendCommand calls fail.
    if (!m_hasThread)
        return;
    CancelWait();
    pthread_join(m_thread, nullptr);
    m_hasThread = false;
}

void ConsoleMonitor::Join()
{
    if (!m_hasThread)
        return;
    pthread_join(m_thread, nullptr);
    m_hasThread = false;
}

void ConsoleMonitor::WaitForOutput()
{
    // Sleeps in 10 ms steps until Poll clears m_awaitingOutput, the thread ends, or 30000 ms pass.
    // It then clears the flag itself and sleeps one more step.
    for (unsigned waited = 0; m_awaitingOutput && m_waiting && waited < OutputWaitMilliseconds;
         waited += WaitStepMilliseconds)
        SleepMilliseconds(WaitStepMilliseconds);
    m_awaitingOutput = false;
    SleepMilliseconds(WaitStepMilliseconds);
}

bool ConsoleMonitor::SendCommand(const std::string& command, bool waitForOutput)
{
    // Refuses commands once stopped or after the thread has ended; a monitor built only to send
    // one command starts with m_running true.
    if (!m_running)
        return false;
    if (command.size() > LongestCommand) {
        Deliver(CommandTooLong);
        return false;
    }
    SetControllerCommand<CLIPassThroughTrait> passThrough;
    char* data = reinterpret_cast<char*>(passThrough.getPayload().get());
    std::memset(data, 0, passThrough.getPayload().byteSize());
    // The zeroed payload supplies the trailing zero byte that the block count includes.
    const std::string line = command + "\r\n";
    std::memcpy(data, line.data(), line.size());
    static_assert(CommandBufferBytes <= sizeof(_CHAR_PAYLOAD), "the command and its line end fit the payload");
    // The command set puts the count most significant byte first; the controller reads it the
    // other way round.
    passThrough.setBlockCount(Common::byteSwap16(static_cast<std::uint16_t>(line.size() + 1)));
    // Cleared before execute, so only text that arrives after this command can end the wait.
    if (waitForOutput)
        m_sawText = false;
    BMICDevice* controller = AsBMIC(m_device);
    if (controller && passThrough.execute(*controller)) {
        if (waitForOutput) {
            m_awaitingOutput = true;
            WaitForOutput();
        }
        return true;
    }
    // Failure text goes through the callback, so a monitor without one reports only false.
    Deliver(FailureLines(passThrough));
    return false;
}

void ConsoleMonitor::Deliver(const std::string& text)
{
    if (!m_callback)
        return;
    pthread_mutex_lock(&m_deliverMutex);
    m_callback(m_userData, text.data(), static_cast<unsigned>(text.size()));
    pthread_mutex_unlock(&m_deliverMutex);
}

} // namespace YLMSDL_PRIVATE
