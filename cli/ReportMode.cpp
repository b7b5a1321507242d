#include <cstdio>
#include <iostream>
#include <string>

#include "cli/CommandLineTables.h"
#include "cli/LibraryCalls.h"
#include "cli/Messages.h"
#include "cli/Modes.h"
#include "cli/OutputFile.h"
#include "cli/ProgressLine.h"
#include "cli/SlotSelection.h"
#include "cli/Usage.h"
#include "common/OutputStreamToConsole.h"

namespace QVORDIAGCLI_PRIVATE {

namespace {

const int PollMilliseconds = 500;
const int MostDots = 5;
const int TextFormat = 3;

// The report states the library reports while its worker runs.
const int StateGenerating = 0;
const int StateFormatting = 1;

void StartReport(const RunFlags& flags)
{
    LibraryCalls& library = LibraryCalls::current();
    const bool archive = !bDumpTextReport;
    if (flags.runKRUReport)
        library.StartKRUReport(archive, progressCallback, nullptr);
    else if (flags.runSSDReport)
        library.StartSSDReport(archive, progressCallback, nullptr);
    else
        library.StartConsoleReport(progressCallback, nullptr);
}

std::string ProgressText(const YLMSDL::ReportStatus& status, int dots)
{
    const std::string trail = " " + std::string(static_cast<std::string::size_type>(dots), '.');
    if (status.state == StateGenerating) {
        char counts[64];
        std::snprintf(counts, sizeof counts, "Processing Device %u of %u", status.deviceIndex, status.deviceCount);
        return counts + trail;
    }
    if (status.state == StateFormatting)
        return "Formatting" + trail;
    return "Done";
}

// Polls until the report is neither generating nor formatting; the dots cycle from one to
// five, one step per poll.
void WaitForReport()
{
    int dots = 1;
    for (;;) {
        sleepMilliseconds(PollMilliseconds);
        const YLMSDL::ReportStatus status = LibraryCalls::current().GetReportStatus();
        if (bVerbose)
            printProgressLine(ProgressText(status, dots));
        if (status.state != StateGenerating && status.state != StateFormatting)
            return;
        dots = dots % MostDots + 1;
    }
}

int WriteReportFile()
{
    LibraryCalls& library = LibraryCalls::current();
    if (bVerbose)
        printProgressLine("Writing " + reportFileName);
    // The report is done: its data is ready, so the file is made now.
    OutputFile file(reportFileName);
    if (!file.create()) {
        printErrorLine("Error: Unable to open " + reportFileName);
        return ExitFailure;
    }
    if (bDumpTextReport)
        file.writeAll(library.GetReportText(TextFormat));
    else
        library.WriteReportArchive(file);
    // Nothing to write: the report was not made, and the target stays as it was.
    if (file.written() == 0) {
        printErrorLine(ReportErrorText);
        return ExitFailure;
    }
    if (file.commit() != 0) {
        printErrorLine(WriteErrorText + reportFileName);
        return ExitFailure;
    }
    if (bVerbose) {
        printProgressLine("Wrote " + reportFileName);
        endProgressLine();
        std::cout << "Done" << std::endl;
    }
    return ExitSuccess;
}

int PrintReport(const RunFlags& flags)
{
    LibraryCalls& library = LibraryCalls::current();
    std::cout << "\n\n" << std::flush;
    // Every report renders at least its header as text: nothing means no report was made.
    const std::string text = library.GetReportText(TextFormat);
    if (text.empty()) {
        printErrorLine(ReportErrorText);
        return ExitFailure;
    }
    if (flags.runConsoleReport) {
        Common::OutputStreamToConsole console;
        if (flags.consoleAsJSON)
            library.WriteRISJSON(console);
        else
            library.WriteRISText(console);
    }
    if (bDumpTextReport)
        printProgressLine(text);
    return ExitSuccess;
}

} // namespace

int runReport(const RunFlags& flags)
{
    printBanner();
    LibraryCalls::current().Initialize(versionText());
    const std::string& deviceClass = flags.runKRUReport ? YLMSDL::SDLClassKRUReport : YLMSDL::SDLClassSSDReport;
    if (!selectControllerBySlot(deviceClass)) {
        printErrorLine(SlotErrorText);
        return ExitFailure;
    }
    StartReport(flags);
    WaitForReport();
    if (!reportFileName.empty())
        return WriteReportFile();
    return PrintReport(flags);
}

} // namespace QVORDIAGCLI_PRIVATE
