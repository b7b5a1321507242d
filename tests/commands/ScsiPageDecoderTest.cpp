/*
 * Tests the page decoders by feeding each command a recorded fixture reply through a scripted
 * RecordingScsiDevice, rendering what it decoded as strings, and comparing them with a table. Many
 * cases check that a walk over descriptors or pages stops at the length the reply declares and at
 * the end of the buffer. Others check that a failed read leaves none of an earlier success behind,
 * and that conversions happen only when a read succeeds. The enclosure test needs two reads in
 * order: the configuration page first, then the descriptors it is used to interpret.
 */
#include "FixtureReplies.h"

#include "commands/BlockCommands.h"
#include "commands/EnclosureCommands.h"
#include "commands/EnclosureVersionCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/LogPageCommands.h"
#include "commands/ModeSense10.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using TestSupport::fixtureReply;
using TestSupport::hexOf;
using TestSupport::RecordingScsiDevice;

namespace {

// Overload for std::string contents, forwarding the raw bytes to TestSupport::hexOf.
std::string hexOf(const std::string& bytes)
{
    return TestSupport::hexOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A descriptor as "type/code set/association/length: bytes".
std::string describe(const VPDPage83::Descriptor& d)
{
    // Gives strings such as "3/1/0/16: 60 AB ...", where the length field and the number of bytes
    // shown can be checked against each other.
    return std::to_string(d.bIdentifierType) + "/" + std::to_string(d.bCodeSet) + "/" +
           std::to_string(d.bAssociation) + "/" + std::to_string(d.bIdentifierLength) + ": " + hexOf(d.bIdentifier);
}

// result receives execute's return value. Descriptors are collected whether or not execute
// succeeded.
std::vector<std::string> readDescriptors(const std::string& fixture, bool& result)
{
    RecordingScsiDevice device;
    device.script(fixtureReply("vpd83", fixture));
    VPDPage83 page;
    result = page.execute(device);
    std::vector<std::string> found;
    for (VPDPage83::const_iterator it = page.begin(); it != page.end(); ++it)
        found.push_back(describe(*it));
    return found;
}

} // namespace

TEST(ScsiPageDecoderTest, IdentificationPageDescriptorsStopAtThePageAndTheBuffer)
{
    struct Case {
        const char* fixture;
        std::vector<std::string> descriptors;
    };
    // page-length-7 yields no descriptor, yet execute still succeeds. In empty-designator, a
    // zero-length designator is kept with an empty byte list, and the walk continues to the next
    // one.
    const Case cases[] = {
        {"naa-and-vendor",
         {"3/1/0/16: 60 AB 0C 00 00 00 00 01 20 21 22 23 24 25 26 27", "0/2/0/4: 41 42 43 44"}},
        {"page-length-7", {}},
        {"page-length-8", {"1/2/0/4: 50 4C 55 4D"}},
        {"empty-designator", {"8/3/1/0: ", "0/2/0/4: 57 58 59 5A"}},
        // The second descriptor claims 240 bytes of a 157-byte buffer: the walk ends before it.
        {"overlong-page", {"3/1/0/16: 60 AB 0C 00 00 00 00 02 30 31 32 33 34 35 36 37"}},
    };
    for (const Case& c : cases) {
        bool result = false;
        EXPECT_EQ(c.descriptors, readDescriptors(c.fixture, result)) << c.fixture;
        EXPECT_TRUE(result) << c.fixture;
    }
}

TEST(ScsiPageDecoderTest, IdentificationPageKeepsNothingOfAnEarlierRead)
{
    RecordingScsiDevice device;
    device.script(fixtureReply("vpd83", "naa-and-vendor"));
    // The second read meets a check condition instead of page data.
    device.script(TestSupport::checkCondition({0x70, 0, 0x05}));
    VPDPage83 page;
    EXPECT_TRUE(page.execute(device));
    EXPECT_FALSE(page.execute(device));
    // After the failed read, iteration is empty, so the descriptors from the first successful read
    // must have been cleared.
    EXPECT_TRUE(page.begin() == page.end());
}

TEST(ScsiPageDecoderTest, VolumeIdentifierTakesNaa6AndTheVendorDesignator)
{
    struct Case {
        const char* fixture;
        bool result;
        std::string identifier;
    };
    // The first 16 bytes stay zero when no accepted NAA designator is found. The last four bytes
    // hold the vendor designator.
    const std::string none = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // naa5 fails yet still copies the vendor designator's four bytes after the zeros.
    // page-length-27 fails and leaves all twenty bytes zero.
    const Case cases[] = {
        {"naa-and-vendor", true, "60 AB 0C 00 00 00 00 01 20 21 22 23 24 25 26 27 41 42 43 44"},
        {"naa5", false, none + " 76 6F 6C 31"},
        {"page-length-27", false, none + " 00 00 00 00"},
    };
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        device.script(fixtureReply("vpd83", c.fixture));
        std::uint8_t identifier[VolumeIdentification::RECORD_LENGTH] = {};
        VolumeIdentification command(identifier);
        EXPECT_EQ(c.result, command.execute(device)) << c.fixture;
        EXPECT_EQ(c.identifier, hexOf(identifier, sizeof identifier)) << c.fixture;
    }
}

TEST(ScsiPageDecoderTest, ModePagesStopAtTheModeDataAndTheBuffer)
{
    struct Case {
        const char* fixture;
        bool result;
        std::size_t headerLength;
        std::vector<std::string> pages; // "code: first bytes ... (size)"
    };
    // Page sizes include the 2-byte page header: for example, page length 0xFE gives 254 + 2 =
    // 256. lengths-zero and no-page fail and leave no header. page-crossing-end keeps only the
    // page that fits.
    const Case cases[] = {
        {"two-pages-same-code", true, 16, {"8: 08 02 AA BB (4)", "28: 1C 02 11 22 (4)"}},
        {"page-length-fe", true, 8, {"2: 02 FE 01 02 (256)", "3: 03 00 (2)"}},
        {"lengths-zero", false, 0, {}},
        {"no-page", false, 0, {}},
        {"page-crossing-end", true, 8, {"1: 01 0A 80 00 (12)"}},
        {"length-beyond-buffer", true, 8, {"0: 00 00 (2)", "63: 3F 02 01 02 (4)"}},
    };
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        device.script(fixtureReply("mode-sense10", c.fixture));
        ModeSense10 command;
        EXPECT_EQ(c.result, command.execute(device)) << c.fixture;
        EXPECT_EQ(c.headerLength, command.getHeader().size()) << c.fixture;
        std::vector<std::string> pages;
        for (ModeSense10::PageMap::const_iterator it = command.begin(); it != command.end(); ++it)
            pages.push_back(std::to_string(it->first) + ": " + hexOf(it->second.substr(0, 4)) + " (" +
                            std::to_string(it->second.size()) + ")");
        EXPECT_EQ(c.pages, pages) << c.fixture;
    }
}

TEST(ScsiPageDecoderTest, SupportedLogPagesSetTheirBitsAndKeepTheCallers)
{
    struct Case {
        const char* fixture;
        std::vector<unsigned> codes;
    };
    const Case cases[] = {{"three-pages", {0x00, 0x0D, 0x2F, 0x80}}, {"none", {0x80}}};
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        device.script(fixtureReply("log-pages", c.fixture));
        std::uint8_t bitmap[ReadSupportedLogPages::BITMAP_LENGTH] = {};
        // Bit 0 of byte 16 stands for code 0x80. It appears in both results, so execute only sets
        // bits and never clears the caller's.
        bitmap[0x80 / 8] = 0x01; // a bit the caller set
        ReadSupportedLogPages command(bitmap);
        EXPECT_TRUE(command.execute(device)) << c.fixture;
        std::vector<unsigned> codes;
        for (unsigned code = 0; code < 256; ++code) {
            if (bitmap[code / 8] & (1u << (code % 8)))
                codes.push_back(code);
        }
        EXPECT_EQ(c.codes, codes) << c.fixture;
    }
}

TEST(ScsiPageDecoderTest, CapacityTurnsToHostOrderOnlyOnSuccess)
{
    RecordingScsiDevice device;
    device.script(fixtureReply("read-capacity10", "ffff-512"));
    TestSupport::ScriptedReply failed = fixtureReply("read-capacity10", "ffff-512");
    // The second reply carries the same data but completes with check-condition status 0x02.
    failed.scsiStatus = 0x02;
    device.script(failed);
    std::uint32_t words[2] = {};
    SCSIReadCapacity10 command(0, words);
    EXPECT_TRUE(command.execute(device));
    // 0x0000FFFF and 0x00000200 from the reply read as 65535 and 512 in host order after the
    // successful read.
    EXPECT_EQ(65535u, words[0]);
    EXPECT_EQ(512u, words[1]);
    EXPECT_FALSE(command.execute(device));
    // After the failed read, the words hold the reply's bytes exactly as received, big-endian,
    // because the conversion is skipped.
    EXPECT_EQ("00 00 FF FF 00 00 02 00", hexOf(reinterpret_cast<std::uint8_t*>(words), sizeof words));
}

TEST(ScsiPageDecoderTest, ComponentVersionsListTheRecordsUpToTheFirstWithoutMarker)
{
    struct Case {
        const char* fixture;
        std::vector<std::string> versions;
    };
    // One string per component kind. The no-marker fixture leaves every kind empty, while
    // getVersions still returns true.
    const Case cases[] = {
        {"records", {"", "(1) 1.2, (2) 2.0", "", "", "", "", "(1) 0100"}},
        {"no-marker", {"", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        device.script(fixtureReply("enclosure-components", c.fixture));
        std::uint8_t reply[ReadEnclosureSubcomponentVersions::REPLY_LENGTH] = {};
        ReadEnclosureSubcomponentVersions command(reply);
        ASSERT_TRUE(command.execute(device)) << c.fixture;
        EXPECT_TRUE(command.getVersions()) << c.fixture;
        EXPECT_EQ(c.versions, std::vector<std::string>(command.versions, command.versions + COMPONENT_KINDS))
            << c.fixture;
    }
}

TEST(ScsiPageDecoderTest, ElementVersionsFollowTheConfigurationWithinWhatArrived)
{
    struct Case {
        const char* configuration;
        const char* descriptors;
        std::string sepVersion;
        std::vector<std::pair<unsigned, std::string>> versions; // the positions that are not empty
    };
    // Each case scripts two replies, and the order of the two execute calls below must match them.
    const Case cases[] = {
        // Only port B's link module reports: port A's list becomes the same.
        {"config-22-types", "port-b-only", "03.1", {{6, "(1) 0102"}, {12, "(1) 0102"}}},
        // An overall descriptor text gives one version however many elements there are.
        {"config-five-types", "five-types", "1.20", {{3, "(1) 2.10"}, {4, "(1) 1.0"}}},
        {"config-five-types", "five-types-cut", "1.20", {}},
    };
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        device.script(fixtureReply("element-descriptors", c.configuration));
        device.script(fixtureReply("element-descriptors", c.descriptors));
        std::vector<std::uint8_t> configuration(ReadEnclosureConfigurationDiagnosticPage::PAGE_LENGTH);
        std::vector<std::uint8_t> descriptors(ReadEnclosureSubcomponentVersions2::PAGE_LENGTH);
        ReadEnclosureConfigurationDiagnosticPage configurationRead(configuration.data());
        ReadEnclosureSubcomponentVersions2 versionRead(descriptors.data());
        ASSERT_TRUE(configurationRead.execute(device)) << c.descriptors;
        ASSERT_TRUE(versionRead.execute(device)) << c.descriptors;
        EXPECT_EQ(c.sepVersion, configurationRead.getSEPVersion()) << c.descriptors;
        // The configuration page is passed in so the descriptors can be matched to element type
        // positions. five-types-cut yields no versions at all.
        EXPECT_TRUE(versionRead.getVersions(configuration.data())) << c.descriptors;
        std::vector<std::pair<unsigned, std::string>> found;
        // Only the non-empty positions are collected with their index, so the table lists just
        // those.
        for (unsigned k = 0; k < ELEMENT_TYPE_POSITIONS; ++k) {
            if (!versionRead.versions[k].empty())
                found.push_back({k, versionRead.versions[k]});
        }
        EXPECT_EQ(c.versions, found) << c.descriptors;
    }
}
