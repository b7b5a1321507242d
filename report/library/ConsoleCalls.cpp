/*
 * Exposes start, send and stop calls for a controller's console and keeps at most one running
 * monitor in SDLGlobals.m_consoleMonitor. A draining start waits for its thread to end and keeps
 * nothing. Any other start keeps its monitor until StopConsoleMonitor.
 */
#include "report/library/ConsoleMonitor.h"
#include "report/library/ReportLibrary.h"
#include "report/library/SDLGlobals.h"

// The library's console functions: one monitor at a time, kept in the library's globals.
namespace YLMSDL {

using YLMSDL_PRIVATE::ConsoleMonitor;
using YLMSDL_PRIVATE::SDLGlobals;

void StartConsoleMonitor(bool drain, ConsoleCallback callback, void* userData)
{
    const Common::shared_ptr<Core::Device> device = YLMSDL_PRIVATE::SingleSelectedDevice();
    // Without a device from SingleSelectedDevice, or while a monitor is kept, the start does
    // nothing and reports no failure.
    if (!device || SDLGlobals.m_consoleMonitor)
        return;
    Common::shared_ptr<ConsoleMonitor> monitor(new ConsoleMonitor(device, drain, callback, userData));
    if (monitor->Start() != 0)
        return;
    // A drain blocks until the thread ends by itself, and its monitor is not kept.
    if (drain) {
        monitor->Join();
        return;
    }
    SDLGlobals.m_consoleMonitor = monitor;
}

bool SendConsoleCommand(const std::string& command)
{
    if (SDLGlobals.m_consoleMonitor)
        return SDLGlobals.m_consoleMonitor->SendCommand(command, true);
    const Common::shared_ptr<Core::Device> device = YLMSDL_PRIVATE::SingleSelectedDevice();
    if (!device)
        return false;
    // A temporary monitor sends the command without waiting for output. Having no callback, it
    // reports failure only through the return value.
    ConsoleMonitor once(device, false, nullptr, nullptr);
    return once.SendCommand(command, false);
}

void StopConsoleMonitor()
{
    if (!SDLGlobals.m_consoleMonitor)
        return;
    // Stop joins the thread before the global is cleared.
    SDLGlobals.m_consoleMonitor->Stop();
    SDLGlobals.m_consoleMonitor = Common::shared_ptr<ConsoleMonitor>();
}

} // namespace YLMSDL
