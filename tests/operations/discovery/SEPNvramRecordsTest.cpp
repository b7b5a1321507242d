/*
 * Runs each hand-written 256-byte area through parseSEPNVRAMRecords twice and compares what the
 * enclosure publishes. The first pass starts at offset 0 and returns where a second record list
 * begins, or 256 when there is none. A second pass from that offset runs only when it lies inside
 * the area. Both passes publish onto the same StorageEnclosure, so each case's expected texts are
 * the items of both lists together.
 */
#include "ReplyFixtures.h"

#include "operations/discovery/SEPNvramRecords.h"
#include "schema/StorageEnclosure.h"

#include <gtest/gtest.h>

#include <string>

// The records of an enclosure's sub-component memory area, parsed from hand-written areas.

namespace {

// The attribute names handed to the parser; the expected texts in the cases are written with these
// same names.
const Operations::NvramNames NAMES = {"BOARD_SN", "SN", "PN", "SPARE_PN", "SKU",
                                      "LOG_SERVICE", "LOG_POST", "LOG_RUNTIME", "LOG_CODE", "LOG_TEXT"};

// Sized to the area so ReplyFixture zero-pads any shorter fixture up to 256 bytes.
struct Area {
    unsigned char bytes[256];
};

struct NvramCase {
    const char* fixture;
    std::size_t secondList; // what the first pass returns
    OperationsTest::AttributeTexts published; // by both passes
};

} // namespace

TEST(SEPNvramRecords, ItemsArePublishedAndListsFollowed)
{
    const NvramCase cases[] = {
        {"end-first", 256, {}},
        {"second-list", 0x40, {{"PN", "QVE-IOM-01"}}},
        {"second-list-far", 256, {}},
        {"serial-padding", 256, {{"SN", "ABC"}, {"SKU", "SKU-1"}}},
        {"blank-part-number", 256, {{"SPARE_PN", "SP-01"}}},
        {"board-record", 256, {{"BOARD_SN", "BRD-007"}}},
        {"log-record", 256,
         {{"LOG_SERVICE", "5A"}, {"LOG_POST", "0B"}, {"LOG_RUNTIME", "00000001"}, {"LOG_CODE", "000A000000FF"},
          {"LOG_TEXT", "FAN FAULT"}}},
        {"log-record-short", 256, {{"LOG_SERVICE", "11"}, {"LOG_POST", "22"}}},
        // An item that reaches past the area ends the pass; what came before stays.
        {"crosses-end", 256, {{"SN", "SN1"}}},
        {"header-at-end", 256, {{"SN", "OK"}}},
        {"small-crosses-end", 256, {{"SN", "OK"}}},
    };
    for (const NvramCase& c : cases) {
        const DiscoveryTest::ReplyFixture<Area> area("sep-nvram", c.fixture);
        // Each fixture must fill the whole area, so the parser never reads the zero padding.
        ASSERT_EQ(256u, area.held()) << c.fixture;
        Schema::StorageEnclosure sep(0, "", "S", 0);
        const std::size_t second = Operations::parseSEPNVRAMRecords(area.data(), 256, 0, sep, NAMES);
        EXPECT_EQ(c.secondList, second) << c.fixture;
        // second-list returns 0x40 and gets a second pass into the same enclosure; second-list-far
        // returns 256 and gets none.
        if (second < 256)
            Operations::parseSEPNVRAMRecords(area.data(), 256, second, sep, NAMES);
        OperationsTest::AttributeTexts published = DiscoveryTest::publishedTexts(sep);
        // Box and serial number are dropped so only the memory area's items are compared.
        published.erase("ATTR_NAME_BOX");
        published.erase("ATTR_NAME_SERIAL_NUMBER");
        EXPECT_EQ(c.published, published) << c.fixture;
    }
}
