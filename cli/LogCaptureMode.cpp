#include <iostream>

#include "cli/CommandLineTables.h"
#include "cli/LibraryCalls.h"
#include "cli/Messages.h"
#include "cli/Modes.h"
#include "cli/OutputFile.h"
#include "cli/ProgressLine.h"
#include "cli/SlotSelection.h"
#include "cli/Usage.h"

namespace QVORDIAGCLI_PRIVATE {

namespace {

// An error of the capture, after the reason when there is no controller at all.
int CaptureFailed(const std::string& error)
{
    if (LibraryCalls::current().GetDeviceList(YLMSDL::SDLClassHasConsole).empty())
        std::cout << NoControllersText << std::endl;
    printErrorLine(error);
    return ExitFailure;
}

} // namespace

int runLogCapture()
{
    printBanner();
    LibraryCalls& library = LibraryCalls::current();
    library.Initialize(versionText());
    // The capture writes its archive only once it is whole, which makes the file; a folder
    // that cannot take it is said before the capture rather than after.
    OutputFile file(reportFileName);
    if (!file.folderTakesFiles()) {
        printErrorLine(LogFileErrorText);
        return ExitFailure;
    }
    // Without a match the walk would leave the last listed controller selected and capture
    // its logs instead.
    if (!selectControllerBySlot(YLMSDL::SDLClassHasConsole))
        return CaptureFailed(SlotErrorText);
    if (!library.CaptureLogs(file)) {
        if (file.error() != 0) {
            printErrorLine(LogFileErrorText);
            return ExitFailure;
        }
        return CaptureFailed("Error: Unable to create logs report.");
    }
    if (file.commit() != 0) {
        printErrorLine(WriteErrorText + reportFileName);
        return ExitFailure;
    }
    std::cout << "Wrote " << reportFileName << "\n"
              << "Done" << std::endl;
    return ExitSuccess;
}

} // namespace QVORDIAGCLI_PRIVATE
