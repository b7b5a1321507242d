/*
 * Checks how ArrayController derives six capability flags from a raw identify reply, along with
 * its expansion values, status and firmware family. flagsOf gathers the six getters into a Flags
 * value. Each table row zeroes a reply, sets one byte and compares all six flags, so a bit that
 * leaks into the wrong flag also fails.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/schema/KindTestSupport.h"

namespace Names = Interface::StorageMod::ArrayController;

namespace {

// Offsets of the identify reply that the flags come from.
const unsigned int FEATURE_BYTE_OFFSET = 123;
// The MORE_CONTROLLER_FLAGS byte feeds four flags, each from its own bit.
const unsigned int MORE_CONTROLLER_FLAGS_OFFSET = 145;
const unsigned int YET_MORE_CONTROLLER_FLAGS_OFFSET = 184;

// Holds only bools, so operator== can compare it with memcmp.
struct Flags {
    bool raid5;
    bool tripleMirror;
    bool extendedDriveMap;
    bool bit7;
    bool extendedInfo;
    bool mirrorPair;
};

Flags flagsOf(const Schema::ArrayController& controller)
{
    return {controller.IsRaid5Supported(),         controller.IsTripleMirrorSupported(),
            controller.IsExtendedDriveMapSupported(), controller.GetMoreControllerFlagsBit7(),
            controller.HasExtendedControllerInfo(),  controller.IsMirrorPairInfoSupported()};
}

// Byte comparison of the six bools, used so a whole row can be checked in one expectation.
bool operator==(const Flags& a, const Flags& b)
{
    return std::memcmp(&a, &b, sizeof(Flags)) == 0;
}

} // namespace

TEST(ArrayControllerTest, FreshControllerSupportsRaid5Only)
{
    Schema::ArrayController controller("record", 0, 32, 128, "1");
    // A new controller reports RAID 5 support and nothing else, and has no expansion value yet.
    EXPECT_TRUE(flagsOf(controller) == (Flags{true, false, false, false, false, false}));
    EXPECT_FALSE(controller.GetExpansionAbilityFlag());
    EXPECT_FALSE(controller.HasExpansionAbilityValue());
    EXPECT_EQ(Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
              controller.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
}

// Each flag comes from its own bit of the raw reply; every update replaces all six.
TEST(ArrayControllerTest, IdentifyFlagsFromTheReplyBytes)
{
    const struct {
        unsigned int offset;
        unsigned char value;
        Flags flags;
    } rows[] = {
        {0, 0, {true, false, false, false, false, false}},
        {YET_MORE_CONTROLLER_FLAGS_OFFSET, 0x01, {false, false, false, false, false, false}},
        {YET_MORE_CONTROLLER_FLAGS_OFFSET, 0xFE, {true, false, false, false, false, false}},
        {FEATURE_BYTE_OFFSET, 0x02, {true, true, false, false, false, false}},
        {FEATURE_BYTE_OFFSET, 0xFD, {true, false, false, false, false, false}},
        {MORE_CONTROLLER_FLAGS_OFFSET, 0x40, {true, false, true, false, false, false}},
        {MORE_CONTROLLER_FLAGS_OFFSET, 0x80, {true, false, false, true, false, false}},
        {MORE_CONTROLLER_FLAGS_OFFSET, 0x20, {true, false, false, false, true, false}},
        {MORE_CONTROLLER_FLAGS_OFFSET, 0x10, {true, false, false, false, false, true}},
        {MORE_CONTROLLER_FLAGS_OFFSET, 0x0F, {true, false, false, false, false, false}},
    };
    Schema::ArrayController controller("record", 0, 32, 128, "1");
    for (const auto& row : rows) {
        // A zeroed buffer copied into the struct sets exactly one byte without depending on the
        // struct's field names.
        unsigned char bytes[sizeof(_IDENTIFY_CONTROLLER)] = {};
        bytes[row.offset] = row.value;
        _IDENTIFY_CONTROLLER reply;
        std::memcpy(&reply, bytes, sizeof(reply));
        _IDENTIFY_CONTROLLER* pointer = &reply;
        // The same controller is reused across rows, so each row also shows that the previous
        // row's flags were replaced. For example, after byte 184 set to 0x01 has cleared RAID 5,
        // the next row's 0xFE brings it back.
        controller.UpdateIdentifyFlags(pointer);
        EXPECT_TRUE(flagsOf(controller) == row.flags) << row.offset << " " << int(row.value);
    }

    _IDENTIFY_CONTROLLER* none = nullptr;
    // The last row already left the default flags, so this only shows that a null reply is
    // accepted and leaves them as they are.
    controller.UpdateIdentifyFlags(none);
    EXPECT_TRUE(flagsOf(controller) == (Flags{true, false, false, false, false, false}));
}

TEST(ArrayControllerTest, ExpansionValues)
{
    Schema::ArrayController controller("record", 0, 32, 128, "1");
    controller.SetExpansionAbilityFlag(true);
    // A value with the top bit set checks that the full unsigned range round-trips.
    controller.SetExpansionAbilityValue(0x80000000u);
    EXPECT_TRUE(controller.GetExpansionAbilityFlag());
    EXPECT_TRUE(controller.HasExpansionAbilityValue());
    EXPECT_EQ(0x80000000u, controller.GetExpansionAbilityValue());
}

TEST(ArrayControllerTest, StateAndFirmwareFamily)
{
    Schema::ArrayController controller("record", 0, 32, 128, "1");
    EXPECT_FALSE(controller.IsFirmwareFamilyAstriv());
    // One call sets both the status and the controller-state attributes.
    controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_NOT_OK, controller.GetAttributeString(Names::ATTR_NAME_STATUS));
    EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM,
              controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_STATE));
    // The firmware family is read from the attribute, so publishing the text is enough to change
    // the answer.
    Schema::publishText(controller, Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                        Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV);
    EXPECT_TRUE(controller.IsFirmwareFamilyAstriv());
}
