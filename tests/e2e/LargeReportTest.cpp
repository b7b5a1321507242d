#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmulatedRun.h"

namespace EndToEnd {
namespace {

// The sections of a report text under headings that end with the title: each from its heading
// to the next line that starts in the first column.
std::vector<std::string> Sections(const std::string& text, const std::string& title)
{
    std::vector<std::string> sections;
    const std::string heading = "\n" + title + "\n";
    for (std::string::size_type at = text.find(heading); at != std::string::npos; at = text.find(heading, at + 1)) {
        std::string::size_type end = at + heading.size();
        for (;;) {
            const std::string::size_type next = text.find('\n', end);
            if (next == std::string::npos || (next + 1 < text.size() && text[next + 1] != ' ' && text[next + 1] != '\n')) {
                end = next;
                break;
            }
            end = next + 1;
        }
        sections.push_back(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    }
    return sections;
}

// The report's lines end with "\r\n"; a text of this size is taken in one pass.
std::string WithLineFeeds(const std::string& text)
{
    std::string lines;
    lines.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            lines += c;
    return lines;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// large's controllers have 200 drives and up to 40 logical drives each: their replies carry the
// extended maps. Its report text is too big to read as a golden, so its sections are asserted.
TEST(LargeReportTest, EachControllerShowsItsConfigurationDataAndExtendedCacheMap)
{
    if (MachineFile("large").empty())
        GTEST_SKIP() << "the machine large is not bundled";
    EmulatedRun emulated("large");
    const RunResult result = emulated.run({"-kru", "-txt"});
    ASSERT_EQ("", Misbehaviour(result));
    EXPECT_EQ(0, result.exitCode);
    const std::string log = emulated.commandLog();
    EXPECT_EQ("", StrictProblems(log));
    const std::string text = WithLineFeeds(result.out);

    for (const std::string controller : {"Veltra Salder 24 in slot 1", "Veltra Salder 24 in slot 2"}) {
        // The drive-present map lists the enclosure processors and expanders too, which hold no
        // area, and the 200 drives, whose areas are one configuration.
        const std::vector<std::string> groups = Sections(text, controller + " : Veltra Configuration Metadata");
        ASSERT_EQ(2u, groups.size()) << controller;
        EXPECT_TRUE(Has(groups[0], "   RIS Hex Dump                         empty")) << groups[0];
        const std::string& drives = groups[1];
        EXPECT_TRUE(Has(drives, "   Device Number                        0x0000 0x0001 0x0002")) << controller;
        EXPECT_TRUE(Has(drives, " 0x00c6 0x00c7\n")) << controller;
        EXPECT_EQ(200u, Count(drives, " Physical Drive (2.4 TB SAS HDD) ")) << controller;
        EXPECT_TRUE(Has(drives, "   RIS Signature                        QVRA_RIS")) << controller;
        EXPECT_TRUE(Has(drives, "   RIS Hex Dump                         00 00 00 00 ")) << controller;

        // The cache configuration is read whole, with the extended map at the offset it states.
        const std::vector<std::string> cache = Sections(text, controller + " : Cache Config Status");
        ASSERT_EQ(1u, cache.size()) << controller;
        EXPECT_TRUE(Has(cache[0], "   Offset To Extended Cache Disabled Map 512 (0x0200)")) << cache[0];
        EXPECT_TRUE(Has(cache[0], "   Total Structure Length               520 (0x00000208)")) << cache[0];
        EXPECT_TRUE(Has(cache[0], "   Extended Cache Disabled Map          0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00\n"))
            << cache[0];
    }
    // Every drive's 320-block area read eight blocks at a time; the areas lie past block 2^32 - 1,
    // or reach past it, so every read is a READ(16).
    EXPECT_EQ(400u * 40u, Count(log, "\"cdb\":\"88"));
    EXPECT_EQ(0u, Count(log, "\"cdb\":\"28"));
}

} // namespace EndToEnd
