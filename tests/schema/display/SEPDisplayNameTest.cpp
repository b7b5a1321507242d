/*
 * Checks getSEPDisplayName for enclosure processors placed under a storage enclosure, under a
 * controller, or in no tree. A marketing name other than "SEP" is the whole name. Otherwise the
 * name is SEP, preceded by Enclosure when the parent is a storage enclosure, followed by the
 * vendor and product identifiers in parentheses. The product's trailing NULs and blanks are
 * dropped, while a vendor alone keeps its trailing blank.
 */
#include <string>

#include <gtest/gtest.h>

#include "schema/display/DisplayNames.h"
#include "schema/ArrayController.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/SEPNames.h"
#include "tests/schema/display/DisplayTestSupport.h"

using namespace DisplayTest;

namespace {

namespace Names = Interface::StorageMod::SEP;

const std::pair<const char*, std::string> VENDOR = {Names::ATTR_NAME_VENDOR_ID, " TORVEX "};

// Each processor of a test at an address of its own, so that none is taken for another.
DevicePtr processor(Attributes attributes)
{
    // Static, so numbering carries on across calls and tests, and each processor built in the
    // process gets a distinct address.
    static unsigned int next = 0;
    const std::string address = "CISS:" + std::to_string(next++);
    return with(SchemaTest::make(new Schema::SEP(SchemaTest::deviceRecord("/x", "1", address))), attributes);
}

} // namespace

TEST(SEPDisplayNameTest, MarketingNameOrKindWithVendorAndProduct)
{
    SchemaTest::TestTree tree;
    // A controller under the tree root, with an enclosure below it, gives the two parent kinds the
    // cases need.
    DevicePtr controller =
        SchemaTest::add(tree.root, SchemaTest::make(new Schema::ArrayController("ac-record", 0, 32, 128, "AC1")));
    DevicePtr enclosure = SchemaTest::add(controller, SchemaTest::make(new Schema::StorageEnclosure(1, "SN", "E", 0)));
    // Built with an explicit length of 11 so the two NUL bytes are part of the value; a bare
    // literal would end at the first NUL.
    const std::pair<const char*, std::string> nulPadded = {Names::ATTR_NAME_PRODUCT_ID,
                                                           std::string("SHELF 24 \0\0", 11)};
    const struct {
        const char* what;
        DevicePtr parent; // null: not in a tree
        DevicePtr device;
        std::string name;
    } cases[] = {
        {"under an enclosure", enclosure, processor({VENDOR, nulPadded}), "Enclosure SEP (TORVEX SHELF 24)"},
        {"under a controller", controller, processor({VENDOR, nulPadded}), "SEP (TORVEX SHELF 24)"},
        {"no vendor or product", enclosure, processor({}), "Enclosure SEP ()"},
        {"product only", controller, processor({nulPadded}), "SEP (SHELF 24)"},
        {"vendor only keeps its blank", controller, processor({VENDOR}), "SEP (TORVEX )"},
        {"marketing name SEP counts as none", enclosure,
         processor({{Names::ATTR_NAME_MARKETING_NAME, "SEP"}, VENDOR}), "Enclosure SEP (TORVEX )"},
        {"marketing name alone", enclosure,
         processor({{Names::ATTR_NAME_MARKETING_NAME, "Plumex Shelf Processor"}, VENDOR, nulPadded}),
         "Plumex Shelf Processor"},
        {"not in a tree", DevicePtr(), processor({VENDOR}), "SEP (TORVEX )"},
    };
    for (const auto& test : cases) {
        // The name depends on the parent's kind, so the device is attached before it is named. A
        // null parent leaves it outside any tree, which names it like a processor under a
        // controller.
        if (test.parent)
            SchemaTest::add(test.parent, test.device);
        EXPECT_EQ(test.name, getSEPDisplayName(test.device)) << test.what;
    }
}
