/*
 * Drives the command-line front end end to end through runMain. Each run installs FakeLibrary and
 * a fake clock for its duration and captures stdout and stderr. Tests set controllers, queued
 * statuses or payloads on the fake, run one argument list, and compare the exact console text, the
 * exit code, the files in the temporary working folder and the library's call log. The front end
 * keeps process-wide state, so the fixture and every loop iteration reset it. The call log is
 * cleared wherever a test compares it whole.
 */
#include "cli/MainDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLineState.h"
#include "FakeLibrary.h"
#include "common/Clock.h"
#include "cli/Usage.h"
#include "sysmod/requests/TransportRoute.h"
#include "common/TempDirectory.h"
#include "report/library/ArchiveSupport.h"

namespace {

using QVORDIAGCLI_PRIVATE::runMain;

// Printed first by every run below that gets past argument checking; the slot and error messages
// follow it.
const std::string Banner = "QVX Orbisk Diagnostics 2.40.13.0\n";
const std::string SlotError = "Error: The slot number entered does not identify a valid controller.\n";

using LibraryTest::readFile;
using LibraryTest::writeFile;

// Captures the usage exactly as printUsage prints it, so tests compare against the program's own
// text rather than a copy.
std::string UsageText()
{
    testing::internal::CaptureStdout();
    QVORDIAGCLI_PRIVATE::printUsage();
    return testing::internal::GetCapturedStdout();
}

// Runs the program's main with the arguments inside a fresh temporary folder, so output
// files have short names, and with the fake library and a clock that never waits.
class MainDriverTest : public testing::Test {
protected:
    // Clears leftover state, records the current folder, then moves into the temporary folder.
    // TearDown needs the recorded folder to move back before the temporary one goes away.
    void SetUp() override
    {
        resetCommandLineState();
        ASSERT_NE(nullptr, getcwd(m_previousFolder, sizeof m_previousFolder));
        ASSERT_EQ(0, chdir(m_folder.path().c_str()));
    }

    void TearDown() override
    {
        resetCommandLineState();
        ASSERT_EQ(0, chdir(m_previousFolder));
    }

    // Prepends the program name as argv[0]. The argv pointers point into the by-value arguments
    // vector, so they stay valid for the whole call, and the trailing nullptr ends the list as
    // main expects. The clock and library are installed only while runMain runs.
    int Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "qvylmducli");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        Common::ScopedClock clock(m_clock);
        QVORDIAGCLI_PRIVATE::ScopedLibraryCalls library(m_library);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int exitCode = runMain(static_cast<int>(arguments.size()), argv.data());
        m_output = testing::internal::GetCapturedStdout();
        m_errors = testing::internal::GetCapturedStderr();
        return exitCode;
    }

    void AddControllers()
    {
        // Two labelled controllers in slots "1" and "2"; ids c1 and c2 are what the start entries
        // show once a slot is chosen.
        m_library.controllers = {{"c1", "1", "Veltra R410 in Slot 1"}, {"c2", "2", "Veltra R820 in Slot 2"}};
    }

    TempDirectory m_folder;
    char m_previousFolder[PATH_MAX];
    Common::FakeClock m_clock;
    FakeLibrary m_library;
    std::string m_output;
    std::string m_errors;
};

// With no controllers the usage is followed by the "none found" line. In the second run c2, which
// has neither slot nor label, is left out of the list.
TEST_F(MainDriverTest, WithoutArgumentsTheUsageIsFollowedByTheControllers)
{
    EXPECT_EQ(0, Run({}));
    EXPECT_EQ(UsageText() + "No diagnosable devices found.\n", m_output);

    m_library.controllers = {{"c1", "1", "Veltra R410 in Slot 1"}, {"c2", "", ""}, {"c3", "3", "Torvex 8 in Slot 3"}};
    EXPECT_EQ(0, Run({}));
    EXPECT_EQ(UsageText() + "Diagnosable devices:\nVeltra R410 in Slot 1\nTorvex 8 in Slot 3\n", m_output);
    EXPECT_EQ("Initialize 2.40.13.0", m_library.calls.front());
}

// The route every command of a run takes is installed by the report library's start, which
// each mode that reaches a device runs first; the program's own start installs none.
TEST_F(MainDriverTest, TheRouteIsTheLibrarysToInstall)
{
    // No route is present before the run, and a command line refused during parsing must leave it
    // that way.
    ScopedTransportRoute none(nullptr);
    EXPECT_EQ(1, Run({"-x"}));
    EXPECT_EQ(nullptr, TransportRoute::current());
}

// Standard output is the usage text, unchanged; standard error names the one problem.
TEST_F(MainDriverTest, CommandLinesThatCannotRunShowTheUsageAndFail)
{
    // Each row is one command line that must be refused, plus the message expected after "Error: "
    // on stderr.
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } rows[] = {
        {{"-x"}, "Unknown option \"-x\"."},
        {{"-kru", "report.zip"}, "Unexpected argument \"report.zip\"."},
        {{"-kru"}, "-kru needs -f or -txt."},
        {{"-kru", "-v"}, "-kru needs -f or -txt."},
        {{"-ssd", "-slot", "1"}, "-ssd needs -f or -txt."},
        {{"-kru", "-f", ""}, "-f needs a file name."},
        {{"-f", ""}, "-f needs a file name."},
        {{"-kru", "-f"}, "-f needs a value."},
        {{"-kru", "-f", "-v"}, "-f needs a value."},
        {{"-val", "-f", "r.zip", "-"}, "\"-\" cannot be combined with -val."},
        {{"-val", "-kru", "-f", "r.zip"}, "-kru cannot be combined with -val."},
        {{"-kru", "-kru", "-f", "r.zip"}, "-kru is given twice."},
        {{"-logs"}, "-f is needed with -logs."},
        {{"-v"}, "-f is needed without a mode."},
        {{"-val", "-f", "r.zip", "-slot", "1"}, "-slot cannot be used with -val."},
        {{"-f", "r.zip", "-txt"}, "-txt cannot be used without a mode."},
    };
    // Every row must fail before any library call, not even Initialize, so the log is cleared and
    // then checked empty.
    for (const auto& row : rows) {
        resetCommandLineState();
        m_library.calls.clear();
        const std::string line = row.arguments.front() + " " + row.problem;
        EXPECT_EQ(1, Run(row.arguments)) << line;
        EXPECT_EQ(UsageText(), m_output) << line;
        EXPECT_EQ(std::string("Error: ") + row.problem + "\n", m_errors) << line;
        EXPECT_TRUE(m_library.calls.empty()) << line;
    }
}

TEST_F(MainDriverTest, ArchiveReportWithoutVerboseShowsOnlyTheBanner)
{
    AddControllers();
    // The explicit length keeps the bytes after the embedded NUL, so the written file must match
    // byte for byte.
    m_library.archive = std::string("PK\3\4archive\0bytes", 18);
    // The mode "-" must behave exactly like "-kru": same banner, same file and same three calls.
    for (const char* mode : {"-kru", "-"}) {
        resetCommandLineState();
        m_library.calls.clear();
        EXPECT_EQ(0, Run({mode, "-f", "r.zip"})) << mode;
        EXPECT_EQ(Banner, m_output) << mode;
        EXPECT_EQ(m_library.archive, readFile("r.zip")) << mode;
        EXPECT_EQ((std::vector<std::string>{"Initialize 2.40.13.0", "SelectAll SDLClassKRUReport", "StartKRU archive"}),
                  m_library.calls)
            << mode;
    }
    // The SSD mode selects all devices of its own class just before starting.
    EXPECT_EQ(0, Run({"-ssd", "-f", "w.zip"}));
    EXPECT_EQ("StartSSD archive", m_library.calls.back());
    EXPECT_EQ("SelectAll SDLClassSSDReport", m_library.calls[m_library.calls.size() - 2]);
}

TEST_F(MainDriverTest, VerboseProgressRewritesOneLine)
{
    m_library.archive = "PK";
    // Two running polls show progress; the third reports done and ends the polling.
    m_library.statuses = {FakeLibrary::Status(0, 1, 3), FakeLibrary::Status(0, 2, 3), FakeLibrary::Status(1)};
    EXPECT_EQ(0, Run({"-kru", "-f", "r.zip", "-v"}));
    // Every line is padded to the longest printed so far. For example, "Processing Device 2 of 3
    // .." is 27 characters, so "Formatting ..." (14) gets 13 spaces. The final "\nDone\n" ends the
    // rewritten line.
    EXPECT_EQ(Banner +
                  "\rProcessing Device 1 of 3 ."
                  "\rProcessing Device 2 of 3 .."
                  "\rFormatting ...             "
                  "\rDone                       "
                  "\rWriting r.zip              "
                  "\rWrote r.zip                "
                  "\nDone\n",
              m_output);
    // The first status is read half a second after the start, then every half second.
    EXPECT_EQ(4u, m_clock.sleepCount());
    // Four sleeps totalling 2000 ms means each wait is 500 ms.
    EXPECT_EQ(2000u, m_clock.sleptMilliseconds());
}

TEST_F(MainDriverTest, DotsCycleFromOneToFiveWhetherShownOrNot)
{
    // Seven running polls: the dots go 1 to 5, then wrap to 1 and 2. Those two lines get spaces to
    // cover the five dots of the 30-character longest line, and every later line is padded to 30.
    for (int poll = 0; poll < 7; ++poll)
        m_library.statuses.push_back(FakeLibrary::Status(0, 0, 0));
    m_library.statuses.push_back(FakeLibrary::Status(1));
    m_library.text = "report";
    EXPECT_EQ(0, Run({"-ssd", "-txt", "-v"}));
    EXPECT_EQ(Banner + "\rProcessing Device 0 of 0 .\rProcessing Device 0 of 0 ..\rProcessing Device 0 of 0 ..."
                       "\rProcessing Device 0 of 0 ....\rProcessing Device 0 of 0 ....."
                       "\rProcessing Device 0 of 0 .    \rProcessing Device 0 of 0 ..   "
                       "\rFormatting ...                \rDone                          "
                       "\n\n\rreport                        ",
              m_output);
}

TEST_F(MainDriverTest, TextReportGoesToTheConsoleAfterTwoEmptyLinesWithoutALineEnd)
{
    // The text, which has no final line end, is printed as given after two empty lines and a
    // carriage return; nothing is appended.
    m_library.text = "Report line 1\nReport line 2";
    EXPECT_EQ(0, Run({"-ssd", "-txt"}));
    EXPECT_EQ(Banner + "\n\n\rReport line 1\nReport line 2", m_output);
    EXPECT_EQ("StartSSD text", m_library.calls.back());
}

TEST_F(MainDriverTest, TextReportIntoAFileIsWrittenUnchanged)
{
    // A CRLF and an embedded NUL must both reach the file untouched. The explicit length keeps the
    // bytes after the NUL.
    m_library.text = std::string("Text report\r\nwith a NUL \0 inside", 30);
    EXPECT_EQ(0, Run({"-kru", "-txt", "-f", "r.txt"}));
    EXPECT_EQ(Banner, m_output);
    EXPECT_EQ(m_library.text, readFile("r.txt"));
}

TEST_F(MainDriverTest, ConsoleModesPrintTheControllersData)
{
    AddControllers();
    m_library.text = "text report";
    m_library.risJson = "[{\"controller\": 1}]\n";
    m_library.risText = "Controller in slot 1\n";
    // -eventlog prints the JSON data and -ctrlinfo the text data, each after two empty lines.
    // Without -slot all SSD-class devices are selected; with -slot the list is read and c1 is
    // started alone.
    EXPECT_EQ(0, Run({"-eventlog"}));
    EXPECT_EQ(Banner + "\n\n" + m_library.risJson, m_output);
    EXPECT_EQ("StartConsole text", m_library.calls.back());
    EXPECT_EQ("SelectAll SDLClassSSDReport", m_library.calls[m_library.calls.size() - 2]);

    resetCommandLineState();
    EXPECT_EQ(0, Run({"-ctrlinfo", "-slot", "1"}));
    EXPECT_EQ(Banner + "\n\n" + m_library.risText, m_output);
    EXPECT_EQ("StartConsole text c1", m_library.calls.back());
    EXPECT_EQ("List SDLClassSSDReport", m_library.calls[m_library.calls.size() - 2]);
}

TEST_F(MainDriverTest, SlotSelectsTheControllerInThatSlotOrNothing)
{
    AddControllers();
    m_library.archive = "PK";
    // Slot "2" maps to c2 through its "SLOT" property, and the start entry carries that id.
    EXPECT_EQ(0, Run({"-kru", "-f", "r.zip", "-slot", "2"}));
    EXPECT_EQ("StartKRU archive c2", m_library.calls.back());

    // Each row names a slot no controller has. Each must print the slot error, exit 1, leave the
    // existing file as it was, and never start a report or capture logs.
    const struct {
        std::vector<std::string> arguments;
        const char* file;
    } misses[] = {
        {{"-kru", "-f", "r.zip", "-slot", "9"}, "r.zip"},
        {{"-kru", "-f", "r.zip", "-slot", "1 "}, "r.zip"}, // the slot text must match exactly
        {{"-ssd", "-txt", "-f", "r.txt", "-slot", "9"}, "r.txt"},
        {{"-logs", "-f", "r.zip", "-slot", "9"}, "r.zip"},
    };
    for (const auto& row : misses) {
        resetCommandLineState();
        writeFile(row.file, "kept");
        m_library.calls.clear();
        EXPECT_EQ(1, Run(row.arguments)) << row.arguments[0];
        EXPECT_EQ(Banner + SlotError, m_output) << row.arguments[0];
        EXPECT_EQ("kept", readFile(row.file)) << row.arguments[0];
        for (const std::string& call : m_library.calls) {
            EXPECT_EQ(std::string::npos, call.find("Start")) << call;
            EXPECT_EQ(std::string::npos, call.find("CaptureLogs")) << call;
        }
    }
}

TEST_F(MainDriverTest, ValidationExitsWithItsStatus)
{
    // Statuses 0 to 4 each become the exit code; -v adds the library's message. Initialize never
    // appears, because only the two Validate calls are logged.
    for (unsigned status = 0; status <= 4; ++status) {
        resetCommandLineState();
        m_library.calls.clear();
        m_library.validation = {status == 0, status, "Message " + std::to_string(status)};
        EXPECT_EQ(static_cast<int>(status), Run({"-val", "-f", "r.zip"}));
        EXPECT_EQ(Banner, m_output);
        EXPECT_EQ(static_cast<int>(status), Run({"-val", "-f", "r.zip", "-v"}));
        EXPECT_EQ(Banner + "Message " + std::to_string(status) + "\n", m_output);
        // Validation needs no device tree.
        EXPECT_EQ((std::vector<std::string>{"Validate r.zip", "Validate r.zip"}), m_library.calls);
    }
}

TEST_F(MainDriverTest, LogCapture)
{
    AddControllers();
    // Log capture selects the console class right after Initialize, then writes the captured bytes
    // to the named file.
    EXPECT_EQ(0, Run({"-logs", "-f", "logs.zip"}));
    EXPECT_EQ(Banner + "Wrote logs.zip\nDone\n", m_output);
    EXPECT_EQ(m_library.logs, readFile("logs.zip"));
    EXPECT_EQ("SelectAll SDLClassHasConsole", m_library.calls[1]);

    resetCommandLineState();
    EXPECT_EQ(0, Run({"-logs", "-f", "two.zip", "-slot", "2"}));
    EXPECT_EQ("CaptureLogs c2", m_library.calls.back());

    // The output file is made only once the logs are captured: an interrupted capture
    // leaves nothing behind.
    EXPECT_EQ((std::vector<std::string>{"logs.zip"}), m_library.filesAtCapture);

    // A failed capture must leave the earlier file as it was and exit 1.
    resetCommandLineState();
    m_library.captureWorks = false;
    writeFile("logs.zip", "kept");
    EXPECT_EQ(1, Run({"-logs", "-f", "logs.zip"}));
    EXPECT_EQ(Banner + "Error: Unable to create logs report.\n", m_output);
    EXPECT_EQ("kept", readFile("logs.zip"));
}

// With no controller the capture says why before its error.
TEST_F(MainDriverTest, LogCaptureWithoutControllersSaysSo)
{
    // A failed capture without controllers prints the explanation before the error. With -slot,
    // the slot error takes the place of the capture error, and no file is made either way.
    m_library.captureWorks = false;
    EXPECT_EQ(1, Run({"-logs", "-f", "logs.zip"}));
    EXPECT_EQ(Banner + "No supported controllers were detected.\nError: Unable to create logs report.\n", m_output);
    resetCommandLineState();
    EXPECT_EQ(1, Run({"-logs", "-f", "logs.zip", "-slot", "1"}));
    EXPECT_EQ(Banner + "No supported controllers were detected.\n" + SlotError, m_output);
    EXPECT_FALSE(std::filesystem::exists("logs.zip"));
}

TEST_F(MainDriverTest, OutputFilesThatCannotBeMadeFailTheRun)
{
    // Each output file lies in a folder that does not exist, so opening it fails after the report
    // is made.
    m_library.archive = "PK";
    m_library.text = "text";
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } rows[] = {
        {{"-kru", "-f", "missing/r.zip"}, Banner + "Error: Unable to open missing/r.zip\n"},
        {{"-kru", "-txt", "-f", "missing/r.txt"}, Banner + "Error: Unable to open missing/r.txt\n"},
        // The error starts a line of its own after the progress line.
        {{"-kru", "-f", "missing/r.zip", "-v"},
         Banner + "\rDone\rWriting missing/r.zip\n" + "Error: Unable to open missing/r.zip\n"},
        {{"-logs", "-f", "missing/logs.zip"}, Banner + "Error: Unable to create output file at the location provided.\n"},
        {{"-logs", "-f", ""}, Banner + "Error: Unable to create output file at the location provided.\n"},
    };
    for (const auto& row : rows) {
        resetCommandLineState();
        EXPECT_EQ(1, Run(row.arguments)) << row.arguments[2];
        EXPECT_EQ(row.output, m_output) << row.arguments[2];
    }
}

TEST_F(MainDriverTest, AReportThatProducedNothingFailsAndLeavesTheTargetAlone)
{
    // The fake's archive and text are empty here, so each run produces nothing. "-f" without a
    // mode counts as a report run too.
    const std::vector<std::string> rows[] = {
        {"-kru", "-f", "r.zip"}, {"-ssd", "-txt", "-f", "r.zip"}, {"-f", "r.zip"},
    };
    for (const std::vector<std::string>& arguments : rows) {
        resetCommandLineState();
        writeFile("r.zip", "kept");
        EXPECT_EQ(1, Run(arguments)) << arguments[0];
        EXPECT_EQ(Banner + "Error: Unable to create report.\n", m_output) << arguments[0];
        EXPECT_EQ("kept", readFile("r.zip")) << arguments[0];
    }
    // Console modes print their two empty lines before the error, as does a text report meant for
    // the console.
    for (const char* mode : {"-eventlog", "-ctrlinfo"}) {
        resetCommandLineState();
        EXPECT_EQ(1, Run({mode})) << mode;
        EXPECT_EQ(Banner + "\n\nError: Unable to create report.\n", m_output) << mode;
    }
    resetCommandLineState();
    EXPECT_EQ(1, Run({"-kru", "-txt"}));
    EXPECT_EQ(Banner + "\n\nError: Unable to create report.\n", m_output);
}

TEST_F(MainDriverTest, AFinishedFileReplacesTheTargetAndLeavesNoTemporary)
{
    // The new archive must replace the old one, and afterwards the folder must hold only the
    // target, with no temporary left.
    writeFile("r.zip", "old archive");
    m_library.archive = "new archive";
    EXPECT_EQ(0, Run({"-kru", "-f", "r.zip"}));
    EXPECT_EQ("new archive", readFile("r.zip"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"r.zip"}, names);
}

} // namespace
