#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EmulatedRun.h"
#include "report/library/ArchiveSupport.h"

namespace EndToEnd {
namespace {

const char* const Machines[] = {"empty", "demo", "mixed", "hostile"};

// What the system's own tools make of an archive: "" when unzip, Python's zipfile and the
// program's validation all accept it.
std::string ArchiveProblems(const EmulatedRun& emulated, const std::string& name)
{
    const std::string path = emulated.folder().file(name);
    std::string problems;
    std::string output;
    if (Shell("unzip -t '" + path + "'", output) != 0)
        problems += "unzip -t: " + output + "\n";
    const std::string python =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "if bad: sys.exit('bad member ' + bad)\n"
        "for info in z.infolist(): assert len(z.read(info)) == info.file_size, info.filename\n";
    if (Python(emulated.folder(), python, path, output) != 0)
        problems += "zipfile: " + output + "\n";
    const RunResult validation = emulated.run({"-val", "-f", name, "-v"});
    if (validation.exitCode != 0)
        problems += "validation: " + validation.out + "\n";
    return problems;
}

class ArchivesTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (MachineFile(GetParam()).empty())
            GTEST_SKIP() << "the machine " << GetParam() << " is not bundled";
        for (const char* tool : {"unzip", "python3", "xmllint"}) {
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/deps.sh installs it)";
        }
    }

    // Makes the archive and checks that the run behaved.
    void Make(const EmulatedRun& emulated, const std::vector<std::string>& arguments)
    {
        const RunResult result = emulated.run(arguments);
        ASSERT_EQ("", Misbehaviour(result));
        ASSERT_EQ(0, result.exitCode) << result.out;
    }
};

TEST_P(ArchivesTest, KRUArchivePassesEveryReader)
{
    EmulatedRun emulated(GetParam());
    Make(emulated, {"-kru", "-f", "r.zip"});
    EXPECT_EQ("", ArchiveProblems(emulated, "r.zip"));

    const LibraryTest::Members members = LibraryTest::readMembers(emulated.folder().file("r.zip"));
    const std::vector<std::string> names = LibraryTest::names(members);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"KRUReport.htm", "KRUReport.txt", "KRUReport.xml"}),
              std::vector<std::string>(names.begin(), names.begin() + 3));
    EXPECT_EQ("report.checksum", names.back());

    writeFile(emulated.folder().file("KRUReport.xml"), members[2].second);
    std::string output;
    EXPECT_EQ(0, Shell("xmllint --noout '" + emulated.folder().file("KRUReport.xml") + "'", output)) << output;
}

TEST_P(ArchivesTest, WearGaugeArchivePassesEveryReaderAndItsDataParses)
{
    EmulatedRun emulated(GetParam());
    Make(emulated, {"-ssd", "-f", "w.zip"});
    EXPECT_EQ("", ArchiveProblems(emulated, "w.zip"));

    const LibraryTest::Members members = LibraryTest::readMembers(emulated.folder().file("w.zip"));
    ASSERT_EQ((std::vector<std::string>{"PlumexWearGaugeReport.txt", "PlumexWearGaugeReport.htm",
                                        "PlumexWearGaugeReport.js", "report.checksum"}),
              LibraryTest::names(members));
    // The page loads the data as a script that assigns one JSON object.
    writeFile(emulated.folder().file("data.js"), members[2].second);
    const std::string python = "import json, re, sys\n"
                               "text = open(sys.argv[1], encoding='utf-8').read()\n"
                               "m = re.match(r'\\s*var\\s+\\w+\\s*=\\s*(.*?);?\\s*$', text, re.S)\n"
                               "assert m, 'no assignment'\n"
                               "json.loads(m.group(1))\n";
    std::string output;
    EXPECT_EQ(0, Python(emulated.folder(), python, emulated.folder().file("data.js"), output)) << output;
}

// The names of the archive's members that start with the prefix.
std::vector<std::string> MembersStartingWith(const std::vector<std::string>& names, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (name.compare(0, prefix.size(), prefix) == 0)
            found.push_back(name);
    return found;
}

// Every controller of a machine gives its serial and base-code logs; a machine without one
// captures nothing, fails the run and leaves no file.
TEST_P(ArchivesTest, LogArchiveHoldsEachControllersLogs)
{
    EmulatedRun emulated(GetParam());
    const RunResult result = emulated.run({"-logs", "-f", "l.zip"});
    ASSERT_EQ("", Misbehaviour(result));
    if (std::string(GetParam()) == "empty") {
        EXPECT_EQ(1, result.exitCode);
        EXPECT_FALSE(std::filesystem::exists(emulated.folder().file("l.zip")));
        return;
    }
    ASSERT_EQ(0, result.exitCode) << result.out;
    std::string output;
    EXPECT_EQ(0, Shell("unzip -t '" + emulated.folder().file("l.zip") + "'", output)) << output;
    const std::vector<std::string> names = LibraryTest::names(LibraryTest::readMembers(emulated.folder().file("l.zip")));
    EXPECT_FALSE(MembersStartingWith(names, "serial_log_").empty()) << output;
    EXPECT_FALSE(MembersStartingWith(names, "basecode_log_").empty()) << output;
}

// The demo controller keeps a crash dump: the full report carries it whole.
TEST(DemoArchiveTest, KRUArchiveCarriesTheControllersCrashDump)
{
    EmulatedRun emulated("demo");
    const RunResult result = emulated.run({"-kru", "-f", "r.zip"});
    ASSERT_EQ("", Misbehaviour(result));
    ASSERT_EQ(0, result.exitCode) << result.out;
    const LibraryTest::Members members = LibraryTest::readMembers(emulated.folder().file("r.zip"));
    bool found = false;
    for (const auto& member : members) {
        if (member.first != "LockupDetails_slot_1.bin")
            continue;
        found = true;
        EXPECT_EQ(4096u, member.second.size());
    }
    EXPECT_TRUE(found) << LibraryTest::names(members).size();
}

// The hostile controller's event notification never comes back by itself. The log capture
// drains the console once, without a cancel of its own: the notification ends when its time
// has passed, as a controller ends one that waited its whole time, and the run completes.
// (A monitor that is stopped releases it with a cancel: the library's thread tests show that.)
TEST(HostileLogsTest, AHangingNotificationEndsWithItsTimeAndTheRunCompletes)
{
    EmulatedRun emulated("hostile");
    const RunResult result = emulated.run({"-logs", "-f", "l.zip"});
    ASSERT_EQ("", Misbehaviour(result));
    EXPECT_EQ(0, result.exitCode) << result.out;
    const std::string log = emulated.commandLog();
    EXPECT_NE(std::string::npos, log.find("\"action\":\"hang\"")) << "the hanging notification was never sent";
    const std::vector<std::string> names = LibraryTest::names(LibraryTest::readMembers(emulated.folder().file("l.zip")));
    EXPECT_FALSE(MembersStartingWith(names, "serial_log_").empty());
}

// Each kind of damage has its own validation status, and validation writes nothing.
TEST_P(ArchivesTest, TamperedArchivesFailValidation)
{
    EmulatedRun emulated(GetParam());
    Make(emulated, {"-kru", "-f", "r.zip"});
    const std::string good = readFile(emulated.folder().file("r.zip"));
    const LibraryTest::Members members = LibraryTest::readMembers(emulated.folder().file("r.zip"));
    ASSERT_FALSE(members.empty());

    LibraryTest::Members changedByte = members;
    changedByte[1].second[0] ^= 0x01;
    LibraryTest::Members missingMember = members;
    missingMember.erase(missingMember.begin() + 2);
    LibraryTest::Members noChecksum = members;
    noChecksum.pop_back();
    LibraryTest::Members corruptChecksum = members;
    corruptChecksum.back().second = "no checksum lines here";

    LibraryTest::writeMembers(emulated.folder().file("byte.zip"), changedByte);
    LibraryTest::writeMembers(emulated.folder().file("member.zip"), missingMember);
    LibraryTest::writeMembers(emulated.folder().file("nochecksum.zip"), noChecksum);
    LibraryTest::writeMembers(emulated.folder().file("corrupt.zip"), corruptChecksum);
    writeFile(emulated.folder().file("text.zip"), "this is no archive\n");
    writeFile(emulated.folder().file("truncated.zip"), good.substr(0, good.size() / 2));

    const struct {
        const char* file;
        int status;
    } rows[] = {
        {"r.zip", 0}, {"byte.zip", 3}, {"member.zip", 3}, {"nochecksum.zip", 4},
        {"corrupt.zip", 1}, {"text.zip", 2}, {"truncated.zip", 2},
    };
    for (const auto& row : rows) {
        const std::string before = readFile(emulated.folder().file(row.file));
        const RunResult result = emulated.run({"-val", "-f", row.file});
        EXPECT_EQ("", Misbehaviour(result)) << row.file;
        EXPECT_EQ(row.status, result.exitCode) << row.file;
        EXPECT_EQ(before, readFile(emulated.folder().file(row.file))) << row.file;
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, ArchivesTest, testing::ValuesIn(Machines),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace EndToEnd
