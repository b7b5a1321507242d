/*
 * Each virtual method forwards straight to the YLMSDL function of the same name, so the base class
 * behaves as the library itself. current() returns the instance a ScopedLibraryCalls has
 * installed, else a function-local base instance. Scopes save and restore the previous pointer, so
 * nested scopes unwind one by one to the library's own calls.
 */
#include "cli/LibraryCalls.h"

namespace QVORDIAGCLI_PRIVATE {

// Null means nothing is installed; only ScopedLibraryCalls writes it, as a friend.
LibraryCalls* LibraryCalls::sm_installed = nullptr;

LibraryCalls::~LibraryCalls() = default;

LibraryCalls& LibraryCalls::current()
{
    // Built on first use and kept to program exit; an installed instance always takes precedence
    // over it.
    static LibraryCalls library;
    return sm_installed != nullptr ? *sm_installed : library;
}

void LibraryCalls::Initialize(const std::string& version)
{
    // The three flags are fixed here; callers choose only the version text, such as versionText().
    YLMSDL::Initialize(false, false, true, version.c_str());
}

Common::vector<std::string> LibraryCalls::GetDeviceList(const std::string& deviceClass)
{
    return YLMSDL::GetDeviceList(deviceClass);
}

void LibraryCalls::SelectAllDevices(const std::string& deviceClass)
{
    YLMSDL::SelectAllDevices(deviceClass);
}

bool LibraryCalls::SelectDevice(const std::string& uniqueId)
{
    return YLMSDL::SelectDevice(uniqueId);
}

std::map<std::string, std::string> LibraryCalls::GetSelectedDeviceProperties()
{
    return YLMSDL::GetSelectedDeviceProperties();
}

void LibraryCalls::StartKRUReport(bool archive, YLMSDL::ReportCallback callback, void* userData)
{
    YLMSDL::StartKRUReport(archive, callback, userData);
}

void LibraryCalls::StartSSDReport(bool archive, YLMSDL::ReportCallback callback, void* userData)
{
    YLMSDL::StartSSDReport(archive, callback, userData);
}

void LibraryCalls::StartConsoleReport(YLMSDL::ReportCallback callback, void* userData)
{
    YLMSDL::StartConsoleReport(callback, userData);
}

YLMSDL::ReportStatus LibraryCalls::GetReportStatus()
{
    return YLMSDL::GetReportStatus();
}

std::string LibraryCalls::GetReportText(int format)
{
    return YLMSDL::GetReportText(format);
}

void LibraryCalls::WriteReportArchive(Common::OutputStreamToFile& out)
{
    YLMSDL::WriteReportArchive(out);
}

void LibraryCalls::WriteRISText(Common::OutputStream& out)
{
    YLMSDL::WriteRISText(out);
}

void LibraryCalls::WriteRISJSON(Common::OutputStream& out)
{
    YLMSDL::WriteRISJSON(out);
}

YLMSDL::ValidationResult LibraryCalls::ValidateReportFile(const std::string& path)
{
    return YLMSDL::ValidateReportFile(path);
}

bool LibraryCalls::CaptureLogs(Common::OutputStreamToFile& out)
{
    return YLMSDL::CaptureLogs(out);
}

// Saving the pointer that was installed before means an inner scope's end puts back the outer
// instance rather than the library's own.
ScopedLibraryCalls::ScopedLibraryCalls(LibraryCalls& calls) : m_previous(LibraryCalls::sm_installed)
{
    LibraryCalls::sm_installed = &calls;
}

ScopedLibraryCalls::~ScopedLibraryCalls()
{
    // Scopes must end in reverse order of their start, or an ended scope's instance would stay
    // installed.
    LibraryCalls::sm_installed = m_previous;
}

} // namespace QVORDIAGCLI_PRIVATE
