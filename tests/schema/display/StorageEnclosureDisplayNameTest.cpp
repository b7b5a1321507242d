/*
 * Checks getStorageEnclosureDisplayName: a base name followed by " at Port p" and " : Box b" for
 * whichever of port and box are published. An internal enclosure gets the generic cage name unless
 * it has a non-generic marketing name and a nonempty serial number, in which case that marketing
 * name is used. Any other enclosure uses a non-generic marketing name, else the product
 * identifier, else the generic enclosure name.
 */
#include <gtest/gtest.h>

#include "schema/display/DisplayNames.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "tests/schema/display/DisplayTestSupport.h"

using namespace DisplayTest;

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;

DevicePtr enclosure(Attributes attributes)
{
    DevicePtr device = SchemaTest::make(new Schema::StorageEnclosure(1, "SN", "ENC1", 0));
    // The constructor publishes its own box and serial number. bare() removes them so each case
    // sets them itself; only the last case keeps the constructor's box 3.
    return with(bare(device, {Names::ATTR_NAME_BOX, Names::ATTR_NAME_SERIAL_NUMBER}), attributes);
}

// Only this location value counts as internal; the external case uses a different text.
const Attribute INTERNAL = {Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_INTERNAL};
const Attribute MARKETING = {Names::ATTR_NAME_MARKETING_NAME, "Plumex Shelf 12"};
const Attribute GENERIC_MARKETING = {Names::ATTR_NAME_MARKETING_NAME, "Storage Enclosure"};
const Attribute PRODUCT = {Names::ATTR_NAME_PRODUCT_ID, "TORVEX JBOD 24"};
const Attribute SERIAL = {Names::ATTR_NAME_SERIAL_NUMBER, "SN7"};
const Attribute PORT = {Names::ATTR_NAME_PORT, "1I"};
const Attribute BOX = {Names::ATTR_NAME_BOX, "1"};

} // namespace

TEST(StorageEnclosureDisplayNameTest, NameAndPlace)
{
    // The internal named cases with an empty or missing serial number publish no port or box, so
    // they show the base name alone.
    const NameCase cases[] = {
        {"internal, no marketing name", enclosure({INTERNAL, PORT, BOX}), "Internal Drive Cage at Port 1I : Box 1"},
        {"internal, named, with serial number", enclosure({INTERNAL, MARKETING, SERIAL, PORT, BOX}),
         "Plumex Shelf 12 at Port 1I : Box 1"},
        {"internal, named, empty serial number",
         enclosure({INTERNAL, MARKETING, {Names::ATTR_NAME_SERIAL_NUMBER, ""}}), "Internal Drive Cage"},
        {"internal, named, no serial number", enclosure({INTERNAL, MARKETING}), "Internal Drive Cage"},
        {"internal, generic marketing name counts as unnamed",
         enclosure({INTERNAL, GENERIC_MARKETING, SERIAL, PRODUCT}),
         "Internal Drive Cage"},
        {"generic marketing name: product identifier", enclosure({GENERIC_MARKETING, PRODUCT}), "TORVEX JBOD 24"},
        {"generic marketing name, no product", enclosure({GENERIC_MARKETING}), "Storage Enclosure"},
        {"no marketing name: product identifier", enclosure({PRODUCT, PORT}), "TORVEX JBOD 24 at Port 1I"},
        {"marketing name wins over product", enclosure({MARKETING, PRODUCT}), "Plumex Shelf 12"},
        {"external enclosure", enclosure({{Names::ATTR_NAME_LOCATION, "ATTR_VALUE_LOCATION_EXTERNAL"}, PORT, BOX}),
         "Storage Enclosure at Port 1I : Box 1"},
        {"box only", enclosure({{Names::ATTR_NAME_BOX, "2"}}), "Storage Enclosure at Box 2"},
        {"port only", enclosure({{Names::ATTR_NAME_PORT, "2E"}}), "Storage Enclosure at Port 2E"},
        {"neither port nor box", enclosure({}), "Storage Enclosure"},
        {"as discovered: box from the constructor",
         SchemaTest::make(new Schema::StorageEnclosure(3, "SN", "ENC2", 0)), "Storage Enclosure at Box 3"},
    };
    expectNames(getStorageEnclosureDisplayName, cases);
}
