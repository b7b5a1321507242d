#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EmulatedRun.h"
#include "Goldens.h"

namespace EndToEnd {
namespace {

// The controller's event notification hangs until a release that never comes, so the capture
// is still running when the run is interrupted.
const char* const HangingCapture = R"([{"device": "c0", "bmic": {"opcode": "0xD0"}, "hang": {"until": "never"}}])";

// A log capture stopped by Ctrl-C or by a service manager leaves nothing in the folder: its
// output file is made only when the archive is whole.
TEST(InterruptedRunTest, AnInterruptedLogCaptureLeavesNoFile)
{
    if (MachineFile("demo").empty())
        GTEST_SKIP() << "the machine demo is not bundled";
    for (int signal : {SIGINT, SIGTERM}) {
        EmulatedRun emulated("demo");
        const RunResult result = emulated.runInterrupted({"-logs", "-f", "l.zip"}, {{"QVYLM_EMU_FAULTS", HangingCapture}},
                                                         "\"action\":\"hang\"", signal);
        EXPECT_EQ(signal, result.signal) << strsignal(signal) << "\n" << result.out << result.err;
        EXPECT_TRUE(std::filesystem::is_empty(emulated.folder().path())) << strsignal(signal);
    }
}

// A case without its golden fails: a golden that was never written checks nothing.
TEST(GoldensTest, AMissingGoldenFailsUnlessGoldensAreBeingWritten)
{
    ScratchFolder folder;
    const std::string path = folder.file("machine/case.golden");
    const char* const previous = std::getenv("QV_E2E_WRITE_GOLDENS");
    const std::string kept = previous != nullptr ? previous : "";
    unsetenv("QV_E2E_WRITE_GOLDENS");
    EXPECT_NE("", CompareWithGolden(path, "exit 0\n"));
    EXPECT_FALSE(std::filesystem::exists(path));

    setenv("QV_E2E_WRITE_GOLDENS", "1", 1);
    EXPECT_EQ("", CompareWithGolden(path, "exit 0\n"));
    EXPECT_EQ("exit 0\n", readFile(path));
    EXPECT_NE("", CompareWithGolden(path, "exit 1\n")); // an existing golden is never rewritten
    if (previous != nullptr)
        setenv("QV_E2E_WRITE_GOLDENS", kept.c_str(), 1);
    else
        unsetenv("QV_E2E_WRITE_GOLDENS");
}

} // namespace
} // namespace EndToEnd
