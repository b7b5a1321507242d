#include "cli/CommandLineParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLineState.h"

namespace {

using namespace QVORDIAGCLI_PRIVATE;

bool Parse(const std::vector<std::string>& tokens)
{
    return parseCommandLine(tokens, ModeTable, ModeTableSize, FlagOptionTable, FlagOptionTableSize,
                            ValueOptionTable, ValueOptionTableSize);
}

std::vector<std::string> SelectedModes()
{
    std::vector<std::string> modes;
    Common::set<std::string> options;
    getParseResults(modes, options);
    return modes;
}

std::string Joined(const std::vector<std::string>& tokens)
{
    std::ostringstream text;
    for (const std::string& token : tokens)
        text << "[" << token << "]";
    return text.str();
}

class CommandLineParserTest : public testing::Test {
protected:
    void SetUp() override { resetCommandLineState(); }
    void TearDown() override { resetCommandLineState(); }
};

struct Accepted {
    std::vector<std::string> tokens;
    std::vector<std::string> modes;
    std::string file;
    std::string slot;
    bool verbose;
    bool text;
};

TEST_F(CommandLineParserTest, AcceptedCommandLinesSelectTheirModeAndFillTheOptions)
{
    const Accepted rows[] = {
        {{}, {}, "", "", false, false},
        {{"-kru"}, {"kru"}, "", "", false, false},
        {{"-kru", "-f", "r.zip", "-v", "-slot", "1"}, {"kru"}, "r.zip", "1", true, false},
        {{"-slot", "1", "-kru", "-f", "r.zip"}, {"kru"}, "r.zip", "1", false, false},
        {{"-f", "r.zip"}, {""}, "r.zip", "", false, false},
        {{"-", "-f", "r.zip"}, {""}, "r.zip", "", false, false},
        {{"-val", "-f", "a.zip", "-f", "b.zip", "-v", "-v"}, {"val"}, "b.zip", "", true, false},
        {{"-kru", "-f", ""}, {"kru"}, "", "", false, false},
        {{"-slot", "2", "-ssd", "-txt"}, {"ssd"}, "", "2", false, true},
        {{"-eventlog", "-slot", "3", "-v"}, {"eventlog"}, "", "3", true, false},
        {{"-ctrlinfo"}, {"ctrlinfo"}, "", "", false, false},
        {{"-logs", "-f", "logs.zip", "-slot", "1"}, {"logs"}, "logs.zip", "1", false, false},
        // A value that begins with "-" but names no mode or option is the value.
        {{"-kru", "-f", "-report.zip"}, {"kru"}, "-report.zip", "", false, false},
        {{"-logs", "-f", "--"}, {"logs"}, "--", "", false, false},
        {{"-kru", "-txt", "-slot", "-1"}, {"kru"}, "", "-1", false, true},
    };
    for (const Accepted& row : rows) {
        resetCommandLineState();
        ASSERT_TRUE(Parse(row.tokens)) << Joined(row.tokens);
        EXPECT_EQ(row.modes, SelectedModes()) << Joined(row.tokens);
        EXPECT_EQ(row.file, reportFileName) << Joined(row.tokens);
        EXPECT_EQ(row.slot, slotNumber) << Joined(row.tokens);
        EXPECT_EQ(row.verbose, bVerbose) << Joined(row.tokens);
        EXPECT_EQ(row.text, bDumpTextReport) << Joined(row.tokens);
    }
}

TEST_F(CommandLineParserTest, RefusedCommandLines)
{
    const std::vector<std::string> rows[] = {
        {"-kru", "-kru"},                 // a mode may be given once
        {"-kru", "-ssd"},                 // no mode follows another
        {"kru"},                          // no dash
        {""},                             // an empty token where an option belongs
        {"-x"},                           // names nothing
        {"-KRU"},                         // case matters
        {"-v"},                           // the unnamed mode requires "-f"
        {"-txt", "-f", "r.txt"},          // "txt" is not allowed in the unnamed mode
        {"-val", "-f"},                   // the value never came
        {"-val", "-f", "-kru"},           // a mode where the value belongs
        {"-val", "-f", "-txt"},           // an option where the value belongs
        {"-val", "-f", "-"},              // the unnamed mode's name where the value belongs
        {"-val", "-f", "r.zip", "-slot", "1"}, // "slot" is not allowed with "val"
        {"-logs"},                        // "f" is required
        {"-eventlog", "-f", "x"},         // "f" is not allowed with "eventlog"
        {"-kru", "-f", "r.zip", "extra"}, // a stray word
        // A lone "-" never follows a mode: it would select the unnamed mode as well and write a
        // report archive into the file about to be validated.
        {"-val", "-f", "r.zip", "-"},
        {"-kru", "-txt", "-"},
        {"-", "-kru", "-f", "r.zip"},
        {"-", "-", "-f", "r.zip"},
    };
    for (const std::vector<std::string>& tokens : rows) {
        resetCommandLineState();
        EXPECT_FALSE(Parse(tokens)) << Joined(tokens);
    }
}

TEST_F(CommandLineParserTest, EachParseStartsWithEmptyResults)
{
    ASSERT_TRUE(Parse({"-kru", "-txt"}));
    ASSERT_TRUE(Parse({}));
    std::vector<std::string> modes{"stale"};
    Common::set<std::string> options;
    getParseResults(modes, options);
    EXPECT_TRUE(modes.empty());
    EXPECT_TRUE(options.empty());
    // The option variables keep what earlier parses put there.
    EXPECT_TRUE(bDumpTextReport);
}

TEST_F(CommandLineParserTest, ResultsNameTheGivenOptionsOnce)
{
    ASSERT_TRUE(Parse({"-v", "-kru", "-f", "a", "-v", "-slot", "2", "-f", "b"}));
    std::vector<std::string> modes;
    Common::set<std::string> options;
    getParseResults(modes, options);
    std::vector<std::string> names;
    for (Common::set<std::string>::iterator name = options.begin(); name != options.end(); ++name)
        names.push_back(*name);
    EXPECT_EQ((std::vector<std::string>{"f", "slot", "v"}), names);
}

TEST_F(CommandLineParserTest, LookupsMatchWholeNamesOnly)
{
    const struct {
        const char* name;
        bool found;
        int index;
    } rows[] = {
        {"kru", true, 0}, {"logs", true, 5}, {"", true, 6}, {"kr", false, 0}, {"krux", false, 0}, {"LOGS", false, 0},
    };
    for (const auto& row : rows) {
        int index = -1;
        EXPECT_EQ(row.found, FindStringIndex(row.name, ModeTable, ModeTableSize, index)) << row.name;
        EXPECT_EQ(row.index, index) << row.name;
    }
    int index = -1;
    EXPECT_TRUE(FindFlagOptionIndex("txt", FlagOptionTable, FlagOptionTableSize, index));
    EXPECT_EQ(1, index);
    EXPECT_FALSE(FindValueOptionIndex("txt", ValueOptionTable, ValueOptionTableSize, index));
    EXPECT_EQ(0, index);
    EXPECT_TRUE(FindValueOptionIndex("slot", ValueOptionTable, ValueOptionTableSize, index));
    EXPECT_EQ(1, index);
}

} // namespace
