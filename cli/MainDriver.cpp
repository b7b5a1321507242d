/*
 * Turns the arguments into tokens, parses them against the tables, maps the selected mode onto run
 * flags and calls that mode's runner. A refused command line prints the usage and the problem and
 * fails; an empty one lists the devices.
 */
#include "cli/MainDriver.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/CommandLineParser.h"
#include "cli/LibraryCalls.h"
#include "cli/Messages.h"
#include "cli/Modes.h"
#include "cli/Usage.h"

namespace QVORDIAGCLI_PRIVATE {

namespace {

// A report mode with nowhere to put its result (neither "-txt" nor a file name) is refused
// like an incomplete command line.
bool HasOutput()
{
    return bDumpTextReport || !reportFileName.empty();
}

// False when a selected mode cannot run with the options given, with the problem.
bool SetRunFlags(const std::vector<std::string>& modes, const Common::set<std::string>& options, RunFlags& flags,
                 std::string& problem)
{
    // Modes arrive in selection order, and with these tables there is at most one.
    for (const std::string& mode : modes) {
        // The unnamed mode, which options alone select (as with "-f r.zip"), runs the KRU report.
        if (mode.empty() || mode == "kru")
            flags.runKRUReport = true;
        else if (mode == "ssd")
            flags.runSSDReport = true;
        else if (mode == "val")
            flags.runValidation = true;
        else if (mode == "eventlog")
            flags.runConsoleReport = flags.consoleAsJSON = true;
        else if (mode == "ctrlinfo")
            flags.runConsoleReport = true;
        else if (mode == "logs")
            flags.runLogs = true;
        // Only the KRU and SSD reports need somewhere to put their result.
        if ((flags.runKRUReport || flags.runSSDReport) && !HasOutput()) {
            // "-f" followed by an empty token counts as given yet leaves the name empty, hence the
            // separate message.
            problem = options.find("f") != options.end() ? "Error: -f needs a file name."
                                                         : "Error: -" + mode + " needs -f or -txt.";
            return false;
        }
    }
    return true;
}

// The usage on standard output as always; what was wrong on a line of standard error.
int Refused(const std::string& problem)
{
    // The usage goes to standard output and the problem to standard error.
    printUsage();
    std::cerr << problem << std::endl;
    return ExitFailure;
}

} // namespace

int runDeviceListing()
{
    printUsage();
    LibraryCalls& library = LibraryCalls::current();
    library.Initialize(versionText());
    const Common::vector<std::string> ids = library.GetDeviceList(YLMSDL::SDLClassAllDevices);
    // Finding no device is not a failure.
    if (ids.empty()) {
        std::cout << "No diagnosable devices found." << std::endl;
        return ExitSuccess;
    }
    std::cout << "Diagnosable devices:" << std::endl;
    for (Common::vector<std::string>::const_iterator id = ids.begin(); id != ids.end(); ++id) {
        // Each entry is selected by its second member before its properties are read, so the last
        // listed device stays selected.
        library.SelectDevice(id->second);
        const std::map<std::string, std::string> properties = library.GetSelectedDeviceProperties();
        const std::map<std::string, std::string>::const_iterator label = properties.find("LABEL");
        // Devices without a LABEL property are left out silently.
        if (label != properties.end())
            std::cout << label->second << std::endl;
    }
    return ExitSuccess;
}

int runValidation()
{
    printBanner();
    const YLMSDL::ValidationResult result = LibraryCalls::current().ValidateReportFile(reportFileName);
    if (bVerbose)
        std::cout << result.message << std::endl;
    // The exit code is the validation status itself.
    return static_cast<int>(result.status);
}

int runMain(int argc, char** argv)
{
    std::vector<std::string> tokens;
    for (int argument = 1; argument < argc; ++argument)
        tokens.push_back(argv[argument] != nullptr ? argv[argument] : "");
    if (!parseCommandLine(tokens, ModeTable, ModeTableSize, FlagOptionTable, FlagOptionTableSize, ValueOptionTable,
                          ValueOptionTableSize))
        return Refused(getParseProblem());
    std::vector<std::string> modes;
    Common::set<std::string> options;
    getParseResults(modes, options);
    // Only an empty command line reaches this, since any option alone selects the unnamed mode.
    if (modes.empty())
        return runDeviceListing();

    RunFlags flags;
    std::string problem;
    if (!SetRunFlags(modes, options, flags, problem))
        return Refused(problem);
    // The parser lets one mode through, so one of these does the work.
    int exitCode = ExitSuccess;
    if (flags.runLogs)
        exitCode = runLogCapture();
    if (flags.runKRUReport || flags.runSSDReport || flags.runConsoleReport)
        exitCode = runReport(flags);
    if (flags.runValidation)
        exitCode = runValidation();
    return exitCode;
}

} // namespace QVORDIAGCLI_PRIVATE
