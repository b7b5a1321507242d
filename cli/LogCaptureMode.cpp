#include <iostream>

#include "cli/CommandLineTables.h"
#include "cli/LibraryCalls.h"
#include "cli/Messages.h"
#include "cli/Modes.h"
#include "cli/OutputFile.h"
#include "cli/SlotSelection.h"
#include "cli/Usage.h"

namespace QVORDIAGCLI_PRIVATE {

int runLogCapture()
{
    printBanner();
    LibraryCalls& library = LibraryCalls::current();
    library.Initialize(versionText());
    OutputFile file(reportFileName);
    if (!file.isOpen()) {
        std::cout << "Error: Unable to create output file at the location provided.\n";
        return ExitFailure;
    }
    // Without a match the walk would leave the last listed controller selected and capture
    // its logs instead.
    if (!selectControllerBySlot(YLMSDL::SDLClassHasConsole)) {
        std::cout << SlotErrorText << std::endl;
        return ExitFailure;
    }
    if (!library.CaptureLogs(file)) {
        std::cout << "Error: Unable to create logs report.\n";
        return ExitFailure;
    }
    if (file.commit() != 0) {
        std::cout << WriteErrorText << reportFileName << std::endl;
        return ExitFailure;
    }
    std::cout << "Wrote " << reportFileName << "\n"
              << "Done" << std::endl;
    return ExitSuccess;
}

} // namespace QVORDIAGCLI_PRIVATE
