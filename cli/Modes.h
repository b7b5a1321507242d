#pragma once

// The work of each mode; every function returns the run's exit code.
namespace QVORDIAGCLI_PRIVATE {

// What the selected mode asks of the run.
struct RunFlags {
    bool runKRUReport = false;
    bool runSSDReport = false;
    bool runConsoleReport = false;
    bool consoleAsJSON = false;
    bool runValidation = false;
    bool runLogs = false;
};

// No mode: usage text, then the controllers that can be diagnosed.
int runDeviceListing();
// The serial console and base-code logs into the "-f" file.
int runLogCapture();
// The KRU, wear-gauge or console report, into the "-f" file or onto the console.
int runReport(const RunFlags& flags);
// The archive named by "-f"; the exit code is the validation status.
int runValidation();

} // namespace QVORDIAGCLI_PRIVATE
