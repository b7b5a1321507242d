#pragma once

#include <string>

#include "cli/CommandLineTables.h"
#include "cli/ProgressLine.h"

// The front end's process-wide variables as a fresh process has them, for each test.
inline void resetCommandLineState()
{
    QVORDIAGCLI_PRIVATE::bVerbose = false;
    QVORDIAGCLI_PRIVATE::bDumpTextReport = false;
    QVORDIAGCLI_PRIVATE::reportFileName.clear();
    QVORDIAGCLI_PRIVATE::slotNumber.clear();
    QVORDIAGCLI_PRIVATE::__pt_maxLen = 0;
    QVORDIAGCLI_PRIVATE::progressLineShowing = false;
}
