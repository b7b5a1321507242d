/*
 * Forwards the library's public report calls to the report helper and generator held in the
 * library's globals. The three starts differ only in the console, SSD and archive flags they pass,
 * and each one reports on the current selection. The RIS writers take the last report's text
 * rendering (format 3) and hand it to the dump writer.
 */
#include "report/eventlog/RISDump.h"
#include "report/library/ReportLibrary.h"
#include "report/library/SDLGlobals.h"

// The library's report functions: each works on the report helper of the library's globals.
namespace YLMSDL {

using YLMSDL_PRIVATE::SDLGlobals;

namespace {

void StartReport(bool consoleFlag, bool ssdFlag, bool archiveFlag, ReportCallback callback, void* userData)
{
    // A non-null callback makes the run asynchronous: the helper then runs a worker thread, while
    // without a callback the start blocks until the report is done.
    SDLGlobals.m_report.StartReport(YLMSDL_PRIVATE::SelectedIdList(), consoleFlag, ssdFlag, archiveFlag,
                                    callback != nullptr, callback, userData);
}

void WriteRIS(YLMSDL_PRIVATE::RISDumpFormat format, Common::OutputStream& out)
{
    const std::string text = SDLGlobals.m_report.m_generator.RenderReport(3);
    // An empty rendering means there is no report to dump, so nothing is written to out.
    if (!text.empty())
        YLMSDL_PRIVATE::WriteRISDump(text, format, out);
}

} // namespace

void StartKRUReport(bool archive, ReportCallback callback, void* userData)
{
    StartReport(false, false, archive, callback, userData);
}

void StartSSDReport(bool archive, ReportCallback callback, void* userData)
{
    StartReport(false, true, archive, callback, userData);
}

void StartConsoleReport(ReportCallback callback, void* userData)
{
    StartReport(true, false, false, callback, userData);
}

ReportStatus GetReportStatus()
{
    return SDLGlobals.m_report.GetStatus();
}

void CancelReport()
{
    SDLGlobals.m_report.Cancel();
}

std::string GetReportText(int format)
{
    return SDLGlobals.m_report.m_generator.RenderReport(format);
}

void WriteRISText(Common::OutputStream& out)
{
    WriteRIS(YLMSDL_PRIVATE::RISDumpText, out);
}

void WriteRISJSON(Common::OutputStream& out)
{
    WriteRIS(YLMSDL_PRIVATE::RISDumpJSON, out);
}

} // namespace YLMSDL
