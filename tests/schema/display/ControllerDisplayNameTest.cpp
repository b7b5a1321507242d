/*
 * Checks getControllerDisplayName on controllers built from chosen attributes. The name begins
 * with the marketing name or, without one, a fixed name chosen from the adapter type. A mode in
 * parentheses follows, then the slot, then a bracketed location, which appears only when a slot
 * and all five location parts are published. Each case is a NameCase run through expectNames.
 */
#include <gtest/gtest.h>

#include "schema/display/DisplayNames.h"
#include "schema/ArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/schema/display/DisplayTestSupport.h"

using namespace DisplayTest;

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Every case uses the same constructor arguments, so cases differ only in the attributes that
// with() publishes on top.
DevicePtr controller(Attributes attributes)
{
    return with(SchemaTest::make(new Schema::ArrayController("ac-record", 0, 32, 128, "AC1")), attributes);
}

// Its text must appear unchanged at the start of the expected names.
const Attribute MARKETING = {Names::ATTR_NAME_MARKETING_NAME, "Veltra Kestrin Eight"};
const Attribute TULVO = {Names::ATTR_NAME_ADAPTER_TYPE, Names::ATTR_VALUE_ADAPTER_TYPE_TULVO_HBA};
const Attribute HBA_SUPPORTED = {Names::ATTR_NAME_HBA_MODE_SUPPORTED, Names::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE};
const Attribute HBA_MODE = {Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_HBA};
const Attribute RAID_MODE = {Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_VELTRA};
// Call it with the slot text, e.g. slot("3"), to get the slot attribute. "0" reads as the embedded
// slot and the unknown value as an unknown slot; any other text is shown as given.
const AttributeOf slot{Names::ATTR_NAME_SLOT};
const Attribute CABINET = {Names::ATTR_NAME_CABINET, "C1"};
const Attribute CELL = {Names::ATTR_NAME_CELL, "2"};
const Attribute IO_CABINET = {Names::ATTR_NAME_IO_CABINET, "IOC3"};
const Attribute IO_BAY = {Names::ATTR_NAME_IO_BAY, "B4"};
const Attribute IO_CHASSIS = {Names::ATTR_NAME_IO_CHASSIS, "CH5"};

} // namespace

TEST(ControllerDisplayNameTest, NameModeSlotAndLocation)
{
    // Copied out as std::string so expected names can be built with +.
    const std::string marketing = MARKETING.second;
    // HBA mode is shown whenever it is published. RAID mode appears only with both the TULVO
    // adapter type and HBA mode published as supported; without either, no mode is shown. The
    // failed controller has no marketing name and falls back to the same fixed name as an empty
    // controller.
    const NameCase cases[] = {
        {"marketing name, HBA mode, slot 3", controller({MARKETING, HBA_MODE, slot("3")}),
         marketing + " (HBA Mode) in slot 3"},
        {"embedded slot", controller({MARKETING, slot("0")}), marketing + " in Embedded Slot"},
        {"unknown slot", controller({MARKETING, slot(Names::ATTR_VALUE_SLOT_UNKNOWN)}), marketing + " in Unknown Slot"},
        {"slot text kept as published", controller({MARKETING, slot("0b")}), marketing + " in slot 0b"},
        {"no slot: no location either",
         controller({MARKETING, CABINET, CELL, IO_CABINET, IO_BAY, IO_CHASSIS}), marketing},
        {"four of five location parts", controller({MARKETING, slot("3"), CABINET, CELL, IO_CABINET, IO_BAY}),
         marketing + " in slot 3"},
        {"all five location parts", controller({MARKETING, slot("3"), CABINET, CELL, IO_CABINET, IO_BAY, IO_CHASSIS}),
         marketing + " in slot 3 (C1,2,IOC3,B4,CH5)"},
        {"Tulvo HBA able to switch, in RAID mode", controller({TULVO, HBA_SUPPORTED, RAID_MODE, slot("2")}),
         "Tulvo HBA Controller (RAID Mode) in slot 2"},
        {"Tulvo HBA in HBA mode", controller({TULVO, HBA_SUPPORTED, HBA_MODE, slot("2")}),
         "Tulvo HBA Controller (HBA Mode) in slot 2"},
        {"Tulvo HBA that cannot switch", controller({TULVO, RAID_MODE}), "Tulvo HBA Controller"},
        {"RAID mode on a marketing name", controller({MARKETING, TULVO, HBA_SUPPORTED, RAID_MODE}),
         marketing + " (RAID Mode)"},
        {"RAID mode needs the Tulvo adapter type", controller({HBA_SUPPORTED, RAID_MODE}), "Veltra Controller"},
        {"generic controller",
         controller({{Names::ATTR_NAME_ADAPTER_TYPE, Names::ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER}}),
         "Generic Array Controller"},
        {"nothing known", controller({}), "Veltra Controller"},
        {"failed controller",
         with(SchemaTest::make(new Schema::FailedArrayController("FAC1")), {slot("5")}),
         "Veltra Controller in slot 5"},
    };
    // expectNames compares every case and tags each failure with its description.
    expectNames(getControllerDisplayName, cases);
}
