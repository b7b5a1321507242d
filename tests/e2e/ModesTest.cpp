#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmulatedRun.h"
#include "Goldens.h"

namespace EndToEnd {
namespace {

struct ModeCase {
    const char* name;
    std::vector<std::string> arguments;
    // Output files whose content belongs to the golden.
    std::vector<std::string> files;
    // A run that must come first in the same folder (the archive to validate).
    std::vector<std::string> before;
    // An output file that must hold the report a console run of these arguments prints; the
    // console run's golden keeps that report, so this case's golden does not repeat it.
    const char* reportFile = nullptr;
    std::vector<std::string> consoleTwin = {};
};

const ModeCase Cases[] = {
    {"listing", {}, {}, {}},
    {"refused", {"-kru"}, {}, {}},
    {"kru-archive", {"-kru", "-f", "r.zip"}, {}, {}},
    {"kru-archive-verbose", {"-kru", "-f", "r.zip", "-v"}, {}, {}},
    {"unnamed-archive", {"-f", "r.zip"}, {}, {}},
    {"kru-text", {"-kru", "-txt"}, {}, {}},
    {"kru-text-file", {"-kru", "-txt", "-f", "r.txt"}, {}, {}, "r.txt", {"-kru", "-txt"}},
    {"ssd-archive", {"-ssd", "-f", "w.zip"}, {}, {}},
    {"ssd-text", {"-ssd", "-txt"}, {}, {}},
    {"ssd-text-verbose", {"-ssd", "-txt", "-v"}, {}, {}},
    {"validate", {"-val", "-f", "r.zip", "-v"}, {}, {"-kru", "-f", "r.zip"}},
    {"validate-missing", {"-val", "-f", "missing.zip", "-v"}, {}, {}},
    {"logs", {"-logs", "-f", "l.zip"}, {}, {}},
    {"logs-bad-folder", {"-logs", "-f", "missing/l.zip"}, {}, {}},
    {"kru-bad-folder-verbose", {"-kru", "-f", "missing/r.zip", "-v"}, {}, {}},
    {"eventlog", {"-eventlog"}, {}, {}},
    {"ctrlinfo", {"-ctrlinfo"}, {}, {}},
    {"slot-1", {"-kru", "-f", "r.zip", "-slot", "1"}, {}, {}},
    {"slot-miss", {"-kru", "-f", "r.zip", "-slot", "99"}, {}, {}},
    {"ssd-slot-miss", {"-ssd", "-txt", "-slot", "99"}, {}, {}},
    {"logs-slot-1", {"-logs", "-f", "l.zip", "-slot", "1", "-v"}, {}, {}},
    {"logs-slot-miss", {"-logs", "-f", "l.zip", "-slot", "99"}, {}, {}},
    {"ctrlinfo-slot-1", {"-ctrlinfo", "-slot", "1"}, {}, {}},
    {"eventlog-slot-miss", {"-eventlog", "-slot", "99"}, {}, {}},
};

const char* const Machines[] = {"empty", "demo", "mixed", "hostile"};

// The modes whose output stays small on large, whose controllers have 200 drives each; its
// report text is too big to read as a golden and has a test of its own.
std::vector<ModeCase> LargeCases()
{
    std::vector<ModeCase> cases;
    for (const ModeCase& c : Cases)
        if (std::string(c.name) == "eventlog" || std::string(c.name) == "ctrlinfo")
            cases.push_back(c);
    return cases;
}

class ModesTest : public testing::TestWithParam<std::tuple<const char*, ModeCase>> {
protected:
    std::string machine() const { return std::get<0>(GetParam()); }
    const ModeCase& modeCase() const { return std::get<1>(GetParam()); }
};

TEST_P(ModesTest, RunMatchesItsGolden)
{
    if (MachineFile(machine()).empty())
        GTEST_SKIP() << "the machine " << machine() << " is not bundled";
    EmulatedRun emulated(machine());
    if (!modeCase().before.empty()) {
        const RunResult before = emulated.run(modeCase().before);
        ASSERT_EQ("", Misbehaviour(before));
    }
    const RunResult result = emulated.run(modeCase().arguments);
    ASSERT_EQ("", Misbehaviour(result));
    EXPECT_EQ("", ProgressProblems(result.out));
    if (machine() != "hostile") {
        EXPECT_EQ("", StrictProblems(emulated.commandLog()));
    }
    // Every run that does not do what was asked exits 1; a validation exits with its status.
    const bool validation = modeCase().arguments.size() > 0 && modeCase().arguments[0] == "-val";
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1 || (validation && result.exitCode <= 4))
        << result.exitCode;

    std::string golden = "exit " + std::to_string(result.exitCode) + "\n" + Normalized(result.out);
    if (!result.err.empty())
        golden += "\n--- stderr ---\n" + Normalized(result.err);
    for (const std::string& file : modeCase().files)
        golden += "\n--- file " + file + " ---\n" + Normalized(readFile(emulated.folder().file(file)));
    EXPECT_EQ("", CompareWithGolden(GoldenPath(machine(), modeCase().name), golden));

    if (modeCase().reportFile != nullptr) {
        const std::string file = readFile(emulated.folder().file(modeCase().reportFile));
        const RunResult console = emulated.run(modeCase().consoleTwin);
        ASSERT_EQ("", Misbehaviour(console));
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(Normalized(ConsoleReport(console.out)), Normalized(file));
    }
}

std::string CaseName(const testing::TestParamInfo<ModesTest::ParamType>& info)
{
    std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Machines, ModesTest, testing::Combine(testing::ValuesIn(Machines), testing::ValuesIn(Cases)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Large, ModesTest, testing::Combine(testing::Values("large"), testing::ValuesIn(LargeCases())),
                         CaseName);

} // namespace
} // namespace EndToEnd
