#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "EmulatedRun.h"
#include "Goldens.h"

// What the bundled machines carry for the report to show, read in the text report the way a
// support engineer reads it: a board that keeps the 1,024-byte NVRAM image, an expander card's
// chip revision, fan and power-supply modules after the bus parameters, a cache module counted
// in MiB.

namespace EndToEnd {
namespace {

// The lines of the report section under the title line, up to the next title (in the report as
// Normalized() gives it: line ends without CR, no trailing blanks).
std::vector<std::string> Section(const std::string& report, const std::string& title)
{
    std::istringstream lines(report);
    std::vector<std::string> section;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == title) {
            inside = true;
            continue;
        }
        if (inside && !line.empty() && line[0] != ' ')
            break;
        if (inside)
            section.push_back(line);
    }
    return section;
}

// The value of a member line ("   Name   value"), continuation lines joined with blanks; empty
// when the section has no such member.
std::string Member(const std::vector<std::string>& section, const std::string& name)
{
    const std::string start = "   " + name + " ";
    std::string value;
    bool inside = false;
    for (const std::string& line : section) {
        const bool continuation = line.compare(0, 40, std::string(40, ' ')) == 0;
        if (inside && !continuation)
            break;
        if (!inside && line.compare(0, start.size(), start) != 0)
            continue;
        const std::string::size_type at = line.find_first_not_of(' ', inside ? 0 : start.size());
        std::string part = at == std::string::npos ? std::string() : line.substr(at);
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        value += (value.empty() ? "" : " ") + part;
        inside = true;
    }
    return value;
}

unsigned Words(const std::string& text)
{
    std::istringstream words(text);
    unsigned count = 0;
    for (std::string word; words >> word;)
        ++count;
    return count;
}

std::string Report(const std::string& machine)
{
    EmulatedRun emulated(machine);
    const RunResult result = emulated.run({"-kru", "-txt"});
    EXPECT_EQ("", Misbehaviour(result));
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ("", StrictProblems(emulated.commandLog()));
    return Normalized(result.out);
}

TEST(MachineContents, MixedShowsTheSmallNvramImageTheChipRevisionAndTheModules)
{
    if (MachineFile("mixed").empty())
        GTEST_SKIP() << "the machine mixed is not bundled";
    const std::string report = Report("mixed");

    // The legacy controller's firmware reports a board of the generation with the small image.
    const std::vector<std::string> nvram = Section(report, "Veltra Morvan 8 in slot 2 : Controller NVRAM");
    EXPECT_EQ("0x1a105e7a", Member(nvram, "Board ID"));
    EXPECT_EQ(1024u, Words(Member(nvram, "NVRAM Raw Hex Dump")));

    const std::vector<std::string> revisions = Section(
        report, "Veltra Lindave 8 (HBA Mode) in slot 5 : Internal Drive Cage at Port 1I : Box 1 : Tambrel Internal "
                "Expander Card : Hardware Revisions");
    EXPECT_EQ("Rev C", Member(revisions, "ASIC Revision"));

    // One fan module and two power-supply modules, the second failed, after the fixed part.
    const std::vector<std::string> bus =
        Section(report, "Veltra Kestrin 4 in slot 3 : Internal Drive Cage at Port 1I : Box 1 : Sense Bus Parameters");
    EXPECT_EQ("1536 (0x0600)", Member(bus, "Offset To Element Type Modules"));
    EXPECT_EQ("0x01 0x02 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00",
              Member(bus, "Module Count"));
    EXPECT_EQ("0x00", Member(bus, "Fan Module Status"));
    EXPECT_EQ("0x00 0x02", Member(bus, "Power Supply Module Status"));
}

// Demo's 2 GiB module counts its sizes in MiB (shift factor 10), the one factor the dump
// multiplies by 2,048: the dump shows the size that the controller information publishes.
TEST(MachineContents, DemoShowsItsCacheModulesSizeInEveryDump)
{
    if (MachineFile("demo").empty())
        GTEST_SKIP() << "the machine demo is not bundled";
    const std::string report = Report("demo");
    const std::vector<std::string> cache = Section(report, "Veltra Kestrin 2 in slot 1 : Cache Config Status");
    EXPECT_EQ("10 (0x0a)", Member(cache, "Memory Size Shift Factor"));
    EXPECT_EQ("2 GiB (0x0800)", Member(cache, "Total Cache Memory Size"));
    EXPECT_EQ("2 GiB (0x0800)", Member(cache, "Total Controller Memory Size"));
    const std::vector<std::string> identify = Section(report, "Veltra Kestrin 2 in slot 1 : Identify Controller");
    EXPECT_EQ("2 GiB (0x0800)", Member(identify, "Cache Size In MiB"));
}

} // namespace
} // namespace EndToEnd
