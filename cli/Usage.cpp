/*
 * Prints the banner and the usage text, with the program name put wherever a usage line holds the
 * marker "%p". printUsage prints the banner first, then each table line in order. The last, empty
 * entry ends the text with a blank line.
 */
#include "cli/Usage.h"

#include <iostream>
#include <string>

#include "cli/CommandLineTables.h"

namespace QVORDIAGCLI_PRIVATE {

namespace {

// Lines that begin with the program name's place hold "%p" there.
const char* const UsageLines[] = {
    "Usage: %p [ -kru | -ssd | -val ] [ command-specific options ]",
    "-kru : Generate an KRU Report",
    "    %p -kru -f reportFileName [ -v ] [ -slot < controller slot number > ]",
    "      Generate a complete report. Save to reportFileName.",
    "      -v    : Verbose output.",
    "      -slot : Report for the controller at this slot.",
    "    %p -kru -txt [ -f textReportFileName ] [ -v ]",
    "      Generate a text report.",
    "      -f textReportFileName : Save output to textReportFileName.",
    "      -v : Verbose output.",
    "-ssd : Generate a Plumex Wear Gauge Report",
    "    %p -ssd -f reportFileName [ -v ] [ -slot < controller slot number > ]",
    "      Generate a complete report. Save to reportFileName.",
    "      -v : Verbose output.",
    "      -slot : Report for the controller at this slot.",
    "    %p -ssd -txt [ -f textReportFileName ] [ -v ]",
    "      Generate a text report.",
    "      -f textReportFileName : Save output to textReportFileName.",
    "      -v : Verbose output.",
    "-val : KRU and SSD Wear Gauge Report Validation",
    "    %p -val -f reportFileName [ -v ]",
    "      -v : Output validation results.",
    "    Command return codes:",
    "     0: Report File is Valid.",
    "     1: Report File cannot be validated: Checksum file is corrupt.",
    "     2: Report File cannot be validated: The report file is not a ZIP archive.",
    "     3: Report File is Invalid: The archive is incomplete, or one of the files",
    "        failed the validation tests.",
    "     4: Report File cannot be validated: Checksum file not found.",
    "-logs: Capture the controller serial and basecode logs",
    "    %p -logs -f logFileName [ -slot < controller slot number > ]",
    "      Capture and save logs to logFileName.",
    "      -slot : Logs for the controller at this slot only.",
    "",
};

// Replaces only the first "%p", and a line without one comes back as it is. With ProgramName "qv",
// "    %p -val -f reportFileName [ -v ]" becomes "    qv -val -f reportFileName [ -v ]".
std::string WithProgramName(const std::string& line)
{
    const std::string::size_type place = line.find("%p");
    if (place == std::string::npos)
        return line;
    // place + 2 skips the two characters of the marker.
    return line.substr(0, place) + ProgramName + line.substr(place + 2);
}

} // namespace

void printBanner()
{
    // The literal's trailing blank is the only separator between the name and the text versionText
    // returns.
    std::cout << "QVX Orbisk Diagnostics " << versionText() << std::endl;
}

void printUsage()
{
    printBanner();
    // Every line ends with std::endl, so the text is flushed line by line.
    for (const char* line : UsageLines)
        std::cout << WithProgramName(line) << std::endl;
}

} // namespace QVORDIAGCLI_PRIVATE
