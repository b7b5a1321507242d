/*
 * Checks fixed console text from the front end. The banner and the full usage must match character
 * for character. printProgressLine must rewrite one line in place: it starts each line with a
 * carriage return and pads with spaces whatever a longer earlier line left behind. The longest
 * length so far is process-wide state that carries between calls, so the progress test resets it
 * before and after.
 */
#include "cli/Usage.h"

#include <gtest/gtest.h>

#include <string>

#include "CommandLineState.h"
#include "cli/ProgressLine.h"

namespace {

using namespace QVORDIAGCLI_PRIVATE;

// Complete usage text, banner included, ending with an empty line; any wording change to
// printUsage must be mirrored here.
const char* const ExpectedUsage =
    "QVX Orbisk Diagnostics 2.40.13.0\n"
    "Usage: qvylmducli [ -kru | -ssd | -val ] [ command-specific options ]\n"
    "-kru : Generate an KRU Report\n"
    "    qvylmducli -kru -f reportFileName [ -v ] [ -slot < controller slot number > ]\n"
    "      Generate a complete report. Save to reportFileName.\n"
    "      -v    : Verbose output.\n"
    "      -slot : Report for the controller at this slot.\n"
    "    qvylmducli -kru -txt [ -f textReportFileName ] [ -v ]\n"
    "      Generate a text report.\n"
    "      -f textReportFileName : Save output to textReportFileName.\n"
    "      -v : Verbose output.\n"
    "-ssd : Generate a Plumex Wear Gauge Report\n"
    "    qvylmducli -ssd -f reportFileName [ -v ] [ -slot < controller slot number > ]\n"
    "      Generate a complete report. Save to reportFileName.\n"
    "      -v : Verbose output.\n"
    "      -slot : Report for the controller at this slot.\n"
    "    qvylmducli -ssd -txt [ -f textReportFileName ] [ -v ]\n"
    "      Generate a text report.\n"
    "      -f textReportFileName : Save output to textReportFileName.\n"
    "      -v : Verbose output.\n"
    "-val : KRU and SSD Wear Gauge Report Validation\n"
    "    qvylmducli -val -f reportFileName [ -v ]\n"
    "      -v : Output validation results.\n"
    "    Command return codes:\n"
    "     0: Report File is Valid.\n"
    "     1: Report File cannot be validated: Checksum file is corrupt.\n"
    "     2: Report File cannot be validated: The report file is not a ZIP archive.\n"
    "     3: Report File is Invalid: The archive is incomplete, or one of the files\n"
    "        failed the validation tests.\n"
    "     4: Report File cannot be validated: Checksum file not found.\n"
    "-logs: Capture the controller serial and basecode logs\n"
    "    qvylmducli -logs -f logFileName [ -slot < controller slot number > ]\n"
    "      Capture and save logs to logFileName.\n"
    "      -slot : Logs for the controller at this slot only.\n"
    "\n";

TEST(UsageTest, BannerAndUsageText)
{
    testing::internal::CaptureStdout();
    printBanner();
    EXPECT_EQ("QVX Orbisk Diagnostics 2.40.13.0\n", testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    printUsage();
    EXPECT_EQ(ExpectedUsage, testing::internal::GetCapturedStdout());
}

TEST(ProgressLineTest, EachLineOverwritesTheLastAndBlanksOutWhatWasLonger)
{
    resetCommandLineState();
    // Traced in order: "abcdef" sets the width to 6; "abc" gets three spaces to blank "def"; empty
    // text prints nothing; "abcdefgh" widens it to 8; "x" gets seven spaces.
    const struct {
        const char* text;
        const char* printed;
    } rows[] = {
        {"abcdef", "\rabcdef"},
        {"abc", "\rabc   "},
        {"", ""},
        {"abcdefgh", "\rabcdefgh"},
        {"x", "\rx       "},
    };
    for (const auto& row : rows) {
        testing::internal::CaptureStdout();
        printProgressLine(row.text);
        EXPECT_EQ(row.printed, testing::internal::GetCapturedStdout()) << row.text;
    }
    // After the rows, __pt_maxLen holds 8, the length of the longest text printed; an empty text
    // never lowered it.
    EXPECT_EQ(8, __pt_maxLen);
    resetCommandLineState();
}

} // namespace
