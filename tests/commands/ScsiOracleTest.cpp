// The decoders against an independent reading: where the system's sg3 utilities can decode a
// reply given as hexadecimal text, the fixture goes to both and the results must agree. Each test
// is skipped when its tool is not installed.

#include "FixtureReplies.h"

#include "commands/InquiryCommands.h"
#include "commands/LogPageCommands.h"
#include "commands/SenseData.h"
#include "tests/common/TempDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::fixtureBytes;
using TestSupport::RecordingScsiDevice;

namespace {

// Searches each PATH entry for an executable file with the tool's name, skipping empty entries.
// When PATH is unset, it searches /usr/bin and /bin.
bool toolInstalled(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Writes the bytes as lines of hexadecimal text, the form the tools read.
std::string hexFile(const TempDirectory& directory, const std::vector<std::uint8_t>& bytes)
{
    // The file name is fixed, so every call in one directory overwrites it; the tests make a fresh
    // TempDirectory for each fixture.
    std::string path = directory.path("reply.hex");
    std::ofstream out(path);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char text[4];
        // Two hex digits plus the terminator fill text[4] exactly.
        std::snprintf(text, sizeof text, "%02x", bytes[i]);
        // Sixteen bytes per line, separated by spaces, with a newline after every sixteenth byte
        // and once more at the end.
        out << text << ((i % 16 == 15) ? "\n" : " ");
    }
    out << "\n";
    return path;
}

std::string run(const std::string& command)
{
    std::string output;
    // stderr is merged in so the tool's error text appears in failure messages. If popen fails,
    // the result is empty, and the comparisons that follow fail instead of skipping.
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
            output += chunk;
        pclose(pipe);
    }
    return output;
}

// Two lower-case digits per byte with no separator, matching the 0x-prefixed hex the VPD tool
// prints.
std::string lowerHex(const std::string& bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", c);
        text += digits;
    }
    return text;
}

// "association/type: value" of every designator, as the decoder reads the page.
std::vector<std::string> decodedDesignators(const std::vector<std::uint8_t>& page)
{
    // The page is given to VPDPage83 as the data of a clean reply. execute must succeed before the
    // descriptors are compared.
    RecordingScsiDevice device;
    device.script(TestSupport::replyWithData(page));
    VPDPage83 command;
    EXPECT_TRUE(command.execute(device));
    std::vector<std::string> found;
    for (VPDPage83::const_iterator it = command.begin(); it != command.end(); ++it) {
        // Type 3 (mapped to "NAA" in the tool's table) is written as 0x plus lower-case hex. Every
        // other type is compared as its raw text.
        std::string value = it->bIdentifierType == 3 ? "0x" + lowerHex(it->bIdentifier) : it->bIdentifier;
        found.push_back(std::to_string(it->bAssociation) + "/" + std::to_string(it->bIdentifierType) + ": " + value);
    }
    // Both sides are sorted, so only the set of designators matters, not the order in which the
    // decoder and the tool list them.
    std::sort(found.begin(), found.end());
    return found;
}

// The same from the tool's text, which groups designators by association.
std::vector<std::string> toolDesignators(const std::string& output)
{
    // The tool's association headings and type names are mapped to the decoder's numbers. Each
    // heading line changes the association applied to the designators that follow it.
    const std::map<std::string, int> associations = {
        {"Addressed logical unit:", 0}, {"Target port:", 1}, {"Target device that contains addressed lu:", 2}};
    const std::map<std::string, int> types = {{"vendor specific [0x0]", 0},
                                              {"T10 vendor identification", 1},
                                              {"NAA", 3},
                                              {"SCSI name string", 8}};
    const std::regex typeLine("designator type: (.*),  code set: .*");
    const std::regex valueLine("(0x[0-9a-f]+|vendor id: (.*)|vendor specific: (.*)|SCSI name string:(.*))");
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    // Stays -1 when a type line comes before any known heading, so such a designator cannot match
    // the decoder's output.
    int association = -1;
    std::string pending;
    while (std::getline(lines, line)) {
        // An all-space line makes find_first_not_of return npos; std::min clamps it to the line's
        // size, so trimmed becomes empty instead of throwing.
        std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        std::smatch match;
        if (associations.count(trimmed) != 0) {
            association = associations.at(trimmed);
        } else if (std::regex_match(trimmed, match, typeLine)) {
            std::map<std::string, int>::const_iterator type = types.find(match[1]);
            // An unknown type name is kept as "?name", so it shows up as a visible mismatch
            // instead of being dropped.
            pending = std::to_string(association) + "/" +
                      (type == types.end() ? "?" + match[1].str() : std::to_string(type->second)) + ": ";
        } else if (!pending.empty() && std::regex_match(trimmed, match, valueLine)) {
            // The vendor id, vendor specific and SCSI name string alternatives give the text after
            // their label. Otherwise the whole 0x hex match is the value.
            std::string value = match[2].matched ? match[2].str() : match[3].matched ? match[3].str()
                                : match[4].matched                   ? match[4].str()
                                                                     : match[1].str();
            found.push_back(pending + value);
            pending.clear();
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(ScsiOracleTest, IdentificationPageAgreesWithTheVpdTool)
{
    if (!toolInstalled("sg_vpd"))
        GTEST_SKIP() << "sg_vpd is not installed";
    // For each fixture, the same bytes go to sg_vpd as a hex file and to the decoder, and the
    // sorted designator lists must agree.
    for (const char* name : {"naa-and-vendor", "page-length-8", "empty-designator"}) {
        std::vector<std::uint8_t> page = fixtureBytes("vpd83", name);
        TempDirectory directory;
        std::string output = run("sg_vpd --inhex=" + hexFile(directory, page));
        std::vector<std::string> decoded = decodedDesignators(page);
        // Requiring at least one decoded designator stops the test from passing when both sides
        // find nothing.
        EXPECT_FALSE(decoded.empty()) << name;
        EXPECT_EQ(toolDesignators(output), decoded) << name << "\n" << output;
    }
}

TEST(ScsiOracleTest, SenseFieldsAgreeWithTheSenseTool)
{
    if (!toolInstalled("sg_decode_sense"))
        GTEST_SKIP() << "sg_decode_sense is not installed";
    const std::map<std::string, int> keys = {{"No Sense", 0},       {"Recovered Error", 1}, {"Not Ready", 2},
                                             {"Medium Error", 3},   {"Hardware Error", 4},  {"Illegal Request", 5},
                                             {"Unit Attention", 6}, {"Data Protect", 7},    {"Aborted Command", 0x0B}};
    // The texts the tool gives the standard codes of these fixtures.
    const std::map<std::pair<int, int>, std::string> texts = {
        {{0x24, 0x00}, "Invalid field in cdb"},
        {{0x29, 0x00}, "Power on, reset, or bus device reset occurred"},
        {{0x04, 0x01}, "Logical unit is in process of becoming ready"}};
    for (const char* name : {"illegal-request", "unit-attention", "not-ready", "vendor-asc"}) {
        std::vector<std::uint8_t> sense = fixtureBytes("sense", name);
        TempDirectory directory;
        std::string output = run("sg_decode_sense --file=" + hexFile(directory, sense));

        RecordingScsiDevice device;
        // The sense arrives as a check condition on a VPDPage80 read, so execute fails and the
        // command's getters decode it. readFixedSense also parses the bytes directly to get the
        // information field.
        device.script(TestSupport::checkCondition(sense));
        std::uint8_t page[255] = {};
        VPDPage80 read(page);
        EXPECT_FALSE(read.execute(device)) << name;
        FixedSense fields = readFixedSense(sense.data(), static_cast<std::uint32_t>(sense.size()));

        std::smatch match;
        ASSERT_TRUE(std::regex_search(output, match, std::regex("Sense key: ([A-Za-z ]+)"))) << output;
        ASSERT_EQ(1u, keys.count(match[1])) << output;
        EXPECT_EQ(keys.at(match[1]), read.getSenseKey()) << name;
        // The tool prints either numeric ASC and ASCQ or only a descriptive text. In the text
        // case, the decoder's code pair selects the expected text from the table above.
        if (std::regex_search(output, match, std::regex("ASC=([0-9a-f]{2}), ASCQ=([0-9a-f]{2})"))) {
            EXPECT_EQ(std::stoi(match[1], nullptr, 16), read.getAsc()) << name;
            EXPECT_EQ(std::stoi(match[2], nullptr, 16), read.getAscq()) << name;
        } else {
            ASSERT_TRUE(std::regex_search(output, match, std::regex("Additional sense: (.*)"))) << output;
            std::pair<int, int> codes(read.getAsc(), read.getAscq());
            ASSERT_EQ(1u, texts.count(codes)) << name;
            EXPECT_EQ(texts.at(codes), match[1].str()) << name;
        }
        // The information field is compared only when the tool prints one.
        if (std::regex_search(output, match, std::regex("Info fld=0x([0-9a-f]+)"))) {
            EXPECT_EQ(std::stoul(match[1], nullptr, 16), fields.information) << name;
        }
    }
}

TEST(ScsiOracleTest, SupportedLogPagesAgreeWithTheLogTool)
{
    if (!toolInstalled("sg_logs"))
        GTEST_SKIP() << "sg_logs is not installed";
    std::vector<std::uint8_t> reply = fixtureBytes("log-pages", "three-pages");
    // The tool reads the page as long as its header says.
    std::vector<std::uint8_t> page(reply.begin(), reply.begin() + 4 + reply[3]);
    TempDirectory directory;
    std::string output = run("sg_logs --in=" + hexFile(directory, page));

    std::vector<int> listed;
    std::istringstream lines(output);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        // Every line that starts with whitespace, then 0x and two hex digits, then whitespace,
        // counts as one listed page code, in the order printed.
        if (std::regex_search(line, match, std::regex("^\\s+0x([0-9a-f]{2})\\s")))
            listed.push_back(std::stoi(match[1], nullptr, 16));
    }

    RecordingScsiDevice device;
    device.script(TestSupport::replyWithData(reply));
    std::uint8_t bitmap[ReadSupportedLogPages::BITMAP_LENGTH] = {};
    ReadSupportedLogPages command(bitmap);
    ASSERT_TRUE(command.execute(device));
    std::vector<int> decoded;
    // Bit code % 8 of byte code / 8 marks a code: for example, 0x2F is bit 7 of byte 5. The codes
    // are collected in ascending order, so the tool must list them ascending too.
    for (int code = 0; code < 256; ++code) {
        if (bitmap[code / 8] & (1 << (code % 8)))
            decoded.push_back(code);
    }
    EXPECT_FALSE(decoded.empty());
    EXPECT_EQ(listed, decoded) << output;
}
