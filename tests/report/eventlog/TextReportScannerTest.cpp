/*
 * Tests of TextReportScanner that build report text with the support helpers and check what each
 * reading call returns. readRawLine yields physical lines. nextPair splits pair lines at column
 * forty, joins continuation lines, and folds device tables and RIS hex dumps into one value.
 * findNextSection and findNextArea walk controller and area headings, and nextAreaPair reads pairs
 * up to the next heading. Each test makes its own scanner, so within a test every expectation
 * depends on where the calls before it left the read position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RISImageBuilder.h"
#include "ScannerTestSupport.h"
#include "report/eventlog/RISImageLayout.h"

using namespace YLMSDL_PRIVATE;
using namespace EventLogTest;

namespace {

// Reads with readRawLine until it reports the end, so a case can compare the whole list of lines
// at once; each call makes a new scanner, so nothing carries over between cases.
std::vector<std::string> rawLines(const std::string& text)
{
    auto scanner = scannerOver(text);
    std::vector<std::string> lines;
    std::string line;
    while (scanner->readRawLine(line))
        lines.push_back(line);
    return lines;
}

// A device table as the text report writes it under "Device Number", whose value takes the
// lines given (the count when none are).
std::string deviceTable(const std::vector<std::string>& devices, const std::vector<std::string>& numbers = {})
{
    // The device column is at least six wide, the width of its "Device" header, and widens to the
    // longest name; "Logical Drive 1" (15) and "Plumex Enclosure 2" (18) give 18.
    size_t width = 6;
    for (const std::string& device : devices)
        width = std::max(width, device.size());
    // Pads a cell to w characters plus one separating blank, so "Position" in width 8 becomes
    // "Position " and every row lines up with the header.
    auto column = [](const std::string& text, size_t w) { return text + std::string(w + 1 - text.size(), ' '); };
    // The first number goes on the pair line itself and each further one becomes a continuation
    // line, so three numbers take three lines before the table's header.
    std::string table = pairLine("   Device Number", numbers.empty() ? std::to_string(devices.size()) : numbers[0]);
    for (size_t i = 1; i < numbers.size(); ++i)
        table += continuationLine(numbers[i]);
    // Header, dash rule and one row per device (index, name, "OK") are all continuation lines, so
    // they start at column 40 like a wrapped value.
    table += continuationLine(column("Position", 8) + column("Device", width) + "Status ");
    table += continuationLine(std::string(8, '-') + " " + std::string(width, '-') + " ------ ");
    for (size_t i = 0; i < devices.size(); ++i)
        table += continuationLine(column(std::to_string(i), 8) + column(devices[i], width) + "OK     ");
    return table;
}

}  // namespace

TEST(TextReportScanner, ReadsPhysicalLines)
{
    // Shows that both "\r\n" and "\n" end a line, that a lone "\r" at the very end stays in the
    // last line, and that a NUL byte inside a line is kept.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\n", {"a", "b"}},
        {"\r\n\r\nx\r\n", {"", "", "x"}},
        {"one\r\nlast\r", {"one", "last\r"}},
        // A last line of one byte is read like any other.
        {"x\r\nY", {"x", "Y"}},
        {std::string("nul\0inside\n", 11), {std::string("nul\0inside", 10)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, rawLines(c.text)) << c.text;
}

TEST(TextReportScanner, ReadsOnlyTheGivenLengthOfTheText)
{
    Common::shared_array<unsigned char> bytes(8);
    std::memcpy(bytes.get(), "ab\ncd\nef", 8);
    // The array holds eight bytes; the scanner told five stops after "cd" at byte 5, and the one
    // told 4000 is expected to yield only the three lines the bytes hold.
    TextReportScanner shorter(bytes, 5);
    TextReportScanner longer(bytes, 4000);
    std::string line;
    std::vector<std::string> lines;
    while (shorter.readRawLine(line))
        lines.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), lines);
    lines.clear();
    while (longer.readRawLine(line))
        lines.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"ab", "cd", "ef"}), lines);
}

TEST(TextReportScanner, PairsSplitAtColumnForty)
{
    // A 40-character line, a pair with a padded value, a 45-character line with no blank at column
    // 40, two empty lines and a last pair.
    auto scanner = scannerOver(std::string(40, 'n') + "\r\n" + pairLine("   Firmware Version", "  1.98  ") +
                               std::string(45, 'N') + "value\r\n" + "\r\n\r\n" + pairLine("Last", "v"));
    // Seeded so the failed first call can be seen to leave both outputs alone.
    std::string name = "kept", value = "kept";
    // A line of 40 characters holds no pair and is gone.
    EXPECT_FALSE(scanner->nextPair(name, value));
    EXPECT_EQ("kept", name);
    ASSERT_TRUE(scanner->nextPair(name, value));
    // Leading blanks of the name and the blanks around "  1.98  " are trimmed.
    EXPECT_EQ("Firmware Version", name);
    EXPECT_EQ("1.98", value);
    ASSERT_TRUE(scanner->nextPair(name, value));
    // The name is the first 40 characters and the value is the five Ns past column 40 followed by
    // "value".
    EXPECT_EQ(std::string(40, 'N'), name);
    EXPECT_EQ("NNNNNvalue", value);
    ASSERT_TRUE(scanner->nextPair(name, value));
    // The two empty lines between are passed over.
    EXPECT_EQ("Last", name);
    EXPECT_FALSE(scanner->nextPair(name, value));
}

TEST(TextReportScanner, SectionsAndAreasOfControllers)
{
    auto scanner = scannerOver(
        "Device Summary:\r\n   Veltra Q10 in Slot 1\r\n\r\n"
        "Veltra Q10 in Slot 1 : Identify Controller : Identify Controller (2)\r\n\r\n" +
        pairLine("   Firmware Version", "1.0") + "\r\nVeltra Q10 in Slot 1 : RIS Data Area\r\n" +
        "Veltra Q10 in Slot 1 : Veltra Configuration Metadata\r\n" +
        "Torvex Q20 : Identify Controller : RIS Data Area\r\n" + "Torvex Q20 : Identify Controller\r\n");
    std::string name;
    ASSERT_TRUE(scanner->findNextSection(name));
    // The expected names are each heading up to its last " : Identify Controller", so the "(2)"
    // part is cut and "Torvex Q20 : Identify Controller" gives "Torvex Q20"; the Device Summary
    // block before it is skipped.
    EXPECT_EQ("Veltra Q10 in Slot 1 : Identify Controller", name);
    // The first two areas are the RIS Data Area and configuration metadata headings; the Firmware
    // Version pair before them is passed over.
    EXPECT_TRUE(scanner->findNextArea());
    EXPECT_TRUE(scanner->findNextArea());
    // A heading that holds both keys is an area.
    EXPECT_TRUE(scanner->findNextArea());
    // The next controller's heading ends the areas and is found by the next search.
    EXPECT_FALSE(scanner->findNextArea());
    ASSERT_TRUE(scanner->findNextSection(name));
    EXPECT_EQ("Torvex Q20", name);
    // Nothing is left after the last heading, so both searches fail and name keeps its last value.
    EXPECT_FALSE(scanner->findNextArea());
    EXPECT_FALSE(scanner->findNextSection(name));
    EXPECT_EQ("Torvex Q20", name);
}

TEST(TextReportScanner, DeviceNumberTakesTheDeviceNamesOfItsTable)
{
    // A pair after every table; reading it next proves the whole table was consumed.
    const std::string next = pairLine("   RIS Signature", "SIG");
    const struct {
        std::string text;
        std::string devices;
    } cases[] = {
        {deviceTable({}), ""},
        {deviceTable({"P", "Q", "R"}), "P,Q,R"},
        {deviceTable({"Logical Drive 1", "Plumex Enclosure 2"}), "Logical Drive 1,Plumex Enclosure 2"},
        // No table under the pair: its own value stands.
        {pairLine("   Device Number", "7"), "7"},
        // A list too long for one line runs on before the table (a controller with many drives).
        {deviceTable({"P", "Q", "R"}, {"0x0000", "0x0001", "0x0002"}), "P,Q,R"},
        {pairLine("   Device Number", "0x0000 0x0001") + continuationLine("0x0002"), "0x0000 0x0001 0x0002"},
        // Rows that end before the device column or before the status column stay in the row.
        {deviceTable({"P"}) + std::string(44, ' ') + "\r\n" + std::string(52, ' ') + "QR\r\n", "P,,QR"},
    };
    for (const auto& c : cases) {
        auto scanner = scannerOver(c.text + next);
        std::string name, value;
        ASSERT_TRUE(scanner->nextPair(name, value));
        EXPECT_EQ("Device Number", name);
        // The value is expected to be each row's device column joined by commas, or the count when
        // no table follows.
        EXPECT_EQ(c.devices, value);
        // The line after the table is the next one read.
        ASSERT_TRUE(scanner->nextPair(name, value)) << c.text;
        EXPECT_EQ("RIS Signature", name);
    }
}

TEST(TextReportScanner, HexDumpSpellsTheAreaImage)
{
    // Forty pairs alternating "0a" and "ff" make 119 characters, the length at which hexDumpPair
    // wraps a line.
    std::string fortyPairs;
    for (unsigned i = 0; i < 40; ++i)
        fortyPairs += (i ? " " : "") + std::string(i % 2 ? "ff" : "0a");
    const struct {
        std::string lines;
        std::string bytes;
    } cases[] = {
        {pairLine("   RIS Hex Dump", "00 01 7f 80 ff"), std::string("\x00\x01\x7f\x80\xff", 5)},
        // Forty pairs wrap onto a continuation line at the report's width.
        {pairLine("   RIS Hex Dump", fortyPairs) + continuationLine("12 34"),
         [] {
             std::string b;
             for (unsigned i = 0; i < 40; ++i)
                 b += static_cast<char>(i % 2 ? 0xff : 0x0a);
             return b + "\x12\x34";
         }()},
        // Digits of either case; anything else reads as 0.
        {pairLine("   RIS Hex Dump", "0A Ff zz 1g -1 a"), std::string("\x0a\xff\x00\x00\x00", 5)},
        {pairLine("   RIS Hex Dump", "ab cd "), "\xab\xcd"},
        {pairLine("   RIS Hex Dump", std::string("1\0 22", 5)), std::string("\x00\x22", 2)},
    };
    for (const auto& c : cases) {
        auto scanner = scannerOver(c.lines + pairLine("   Next", "x"));
        std::string name, value;
        ASSERT_TRUE(scanner->nextPair(name, value));
        EXPECT_EQ("RIS Hex Dump", name);
        // In every case the value is exactly RISImageSize bytes: the parsed bytes first, zeros
        // after.
        ASSERT_EQ(RISImageSize, value.size());
        EXPECT_EQ(c.bytes, value.substr(0, c.bytes.size()));
        EXPECT_EQ(std::string(RISImageSize - c.bytes.size(), '\0'), value.substr(c.bytes.size()));
        ASSERT_TRUE(scanner->nextPair(name, value));
        EXPECT_EQ("Next", name);
    }
}

TEST(TextReportScanner, HexDumpStopsStoringWhenTheImageIsFull)
{
    // The serial and the last byte are set so the first and last bytes of the dump both count;
    // three extra pairs are then put past a full image.
    RISImageBuilder image;
    image.serial("FIRST").set(RISImageSize - 1, 0x5A);
    std::string text = hexDumpPair(image, RISImageSize);
    text += continuationLine("ee ee ee") + pairLine("   After", "x");
    auto scanner = scannerOver(text);
    std::string name, value;
    ASSERT_TRUE(scanner->nextPair(name, value));
    // The value equals the image exactly, and reading "After" next shows the extra pairs were
    // still consumed.
    EXPECT_EQ(image.bytes(), value);
    ASSERT_TRUE(scanner->nextPair(name, value));
    EXPECT_EQ("After", name);
}

TEST(TextReportScanner, AreaPairsEndAtTheNextHeading)
{
    auto scanner =
        scannerOver(pairLine("   Device Number", "1") + std::string(40, ' ') + "\r\n" +
                    pairLine("   RIS Signature", "S") + "Veltra Q10 : RIS Data Area\r\n" +
                    pairLine("   RIS Signature", "T") + "A controller name of some length : Identify Controller\r\n");
    std::string name, value;
    // A Device Number pair, a blank 40-column line, a pair, an area heading, a pair, then a
    // controller heading.
    ASSERT_TRUE(scanner->nextAreaPair(name, value));
    EXPECT_EQ("Device Number", name);
    // The short line between is passed over.
    ASSERT_TRUE(scanner->nextAreaPair(name, value));
    EXPECT_EQ("RIS Signature", name);
    // A false result leaves the heading for findNextArea or findNextSection to find.
    EXPECT_FALSE(scanner->nextAreaPair(name, value));
    EXPECT_TRUE(scanner->findNextArea());
    ASSERT_TRUE(scanner->nextAreaPair(name, value));
    EXPECT_EQ("T", value);
    EXPECT_FALSE(scanner->nextAreaPair(name, value));
    ASSERT_TRUE(scanner->findNextSection(name));
    EXPECT_EQ("A controller name of some length", name);
}
