/*
 * Tests the two association rules that query the controller: the drive-to-drive rule, which links
 * an active spare and the drive it replaces by reading each logical drive's status, and the
 * port-to-device rule, which pairs drives with ports by port name or, in mixed HBA mode, by the
 * connectors their phys reach. A ScriptedRoute answers BMIC commands per opcode from scripts built
 * here and records every command sent, so tests can count them. The parameterized suites run each
 * case with and without a Core::AssociationPass alive; with a pass, the command counts show that
 * replies are reused across visits.
 */
#include <gtest/gtest.h>

#include "ControlTree.h"
#include "ScriptedRoute.h"
#include "core/AssociationPass.h"
#include "operations/control/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/control/AssociationPortDevice.h"
#include "structures/payloads/LogicalDrivePayloads.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The association rules that ask the controller: the active spares of its logical drives and
// the connectors its drives' phys reach. Replies are written by hand at the offsets of the
// controller's layouts.

using namespace ControlTest;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

namespace {

// Association names as the rules store them and associated() looks them up.
const char* const ACTIVE_SPARE = "ASSOCIATION_ACTIVE_SPARE";
const char* const PORT_DEVICE = "ASSOCIATION_PORT_DEVICE";

// Little-endian store of the low width bytes: 260 at width 2 becomes 0x04 then 0x01.
void putWord(Bytes& bytes, std::size_t at, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A logical drive's status naming spares at work: spare -> the drive it replaces. Up to 128
// drives in the fixed 16-byte bitmap and byte array; beyond, in extended forms after the fixed
// part, the array in 16-bit entries.
Bytes statusReply(std::uint16_t maxPhysical, const std::map<unsigned, unsigned>& spares)
{
    const std::size_t fixed = sizeof(_LOGICAL_DRIVE_STATUS);
    const bool extended = maxPhysical > 128;
    const std::size_t bitmapBytes = (maxPhysical + 7) / 8;
    // At 128 drives or fewer the reply is just the fixed structure; at 512 it adds a 64-byte
    // bitmap and 1024 bytes of 16-bit entries after it.
    Bytes reply(extended ? fixed + bitmapBytes + 2 * maxPhysical : fixed, 0);
    // The length field holds the whole reply size, extended parts included.
    putWord(reply, offsetof(_LOGICAL_DRIVE_STATUS, dwTotalStructureLength), static_cast<std::uint32_t>(reply.size()), 4);
    const std::size_t bitmap = extended ? fixed : offsetof(_LOGICAL_DRIVE_STATUS, pbBigActiveSpareMap);
    const std::size_t table = extended ? fixed + bitmapBytes : offsetof(_LOGICAL_DRIVE_STATUS, pbBigSpareToReplaceMap);
    if (extended) {
        // Both extended offsets count from the start of the reply; a test zeroes the bitmap's
        // offset to show that an unplaced map names no spare.
        putWord(reply, offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap), static_cast<std::uint32_t>(bitmap), 2);
        putWord(reply, offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedSpareToReplaceMap), static_cast<std::uint32_t>(table), 2);
    }
    for (const auto& spare : spares) {
        // Spare 300 sets bit 4 of bitmap byte 37 and its 16-bit entry at table + 600 holds 260; in
        // the fixed form spare 5 sets bit 5 of byte 0 and table byte 5 holds the replaced drive,
        // so only numbers below 256 fit there.
        reply[bitmap + spare.first / 8] |= static_cast<std::uint8_t>(1u << (spare.first % 8));
        if (extended)
            putWord(reply, table + 2 * spare.first, spare.second, 2);
        else
            reply[table + spare.first] = static_cast<std::uint8_t>(spare.second);
    }
    return reply;
}

// SENSE LOGICAL DRIVE STATUS answered per logical drive number; a number without a reply is
// refused.
ScriptedRoute::BmicScript statusOf(const std::map<unsigned, Bytes>& byLogicalDrive)
{
    // The request index carries the logical drive number; the map is captured by value so the
    // script outlives the caller's map.
    return [byLogicalDrive](BMICRequest& request) {
        const auto reply = byLogicalDrive.find(request.index);
        if (reply == byLogicalDrive.end())
            return refused(request);
        return replyWith(reply->second)(request);
    };
}

// The parameter decides whether an AssociationPass lives during the visit; only the spare is
// visited, so any association on a data drive comes from that one visit.
class ActiveSpareTest : public testing::TestWithParam<bool> {
protected:
    void associate(const DevicePtr& spare)
    {
        std::unique_ptr<Core::AssociationPass> pass(GetParam() ? new Core::AssociationPass() : nullptr);
        Operations::AssociationPhysicalDrivePhysicalDrive operation;
        EXPECT_TRUE(operation.visit(*spare).IsSuccess());
    }

    ScriptedRoute route;
};

TEST_P(ActiveSpareTest, TheSpareAndTheDriveItReplacesListEachOther)
{
    ControlTree t;
    const DevicePtr d2 = t.drive(2), d3 = t.drive(3);
    const DevicePtr spare = t.drive(5, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    const DevicePtr array = t.array(0, SchemaTest::drives({2, 3}), SchemaTest::drives({5}), SchemaTest::drives({}));
    t.logicalDrive(array, 0);
    t.logicalDrive(array, 1);
    // The one reply names drive 5 as the spare working in place of drive 2.
    route.bmic[0x12] = statusOf({{1, statusReply(128, {{5, 2}})}}); // logical drive 0 is refused
    associate(spare);
    EXPECT_EQ(keys({d2}), associated(spare, ACTIVE_SPARE)) << "a failed status leaves the next logical drive to match";
    EXPECT_EQ(keys({spare}), associated(d2, ACTIVE_SPARE));
    EXPECT_EQ(Strings(), associated(d3, ACTIVE_SPARE));
    // Each logical drive's status is read once in the visit, not once per data drive.
    EXPECT_EQ(2u, route.sentBmic(0x12).size());
}

TEST_P(ActiveSpareTest, ExtendedFormsAndDriveNumbersAbove255)
{
    ControlTree t(512);
    const DevicePtr d260 = t.drive(260), d4 = t.drive(4);
    const DevicePtr spare = t.drive(300, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    const DevicePtr array = t.array(0, SchemaTest::drives({4, 260}, 64), SchemaTest::drives({300}, 64),
                                    SchemaTest::drives({}, 64));
    t.logicalDrive(array, 0);
    // Spare 300 replaces 260; 260 cut to a byte would be 4, which is why drive 4 exists and must
    // stay unassociated.
    route.bmic[0x12] = statusOf({{0, statusReply(512, {{300, 260}})}});
    associate(spare);
    EXPECT_EQ(keys({d260}), associated(spare, ACTIVE_SPARE)) << "260 is not read as 4";
    EXPECT_EQ(Strings(), associated(d4, ACTIVE_SPARE));
}

TEST_P(ActiveSpareTest, AnExtendedMapThatTheReplyDoesNotPlaceNamesNoSpare)
{
    ControlTree t(256);
    const DevicePtr d1 = t.drive(1);
    const DevicePtr spare = t.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    const DevicePtr array = t.array(0, SchemaTest::drives({1}, 32), SchemaTest::drives({0}, 32), SchemaTest::drives({}, 32));
    t.logicalDrive(array, 0);
    // The reply still sets the spare's bit, but with the bitmap's offset zeroed the rule must find
    // no spare.
    Bytes reply = statusReply(256, {{0, 1}});
    putWord(reply, offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap), 0, 2);
    route.bmic[0x12] = statusOf({{0, reply}});
    associate(spare);
    EXPECT_EQ(Strings(), associated(spare, ACTIVE_SPARE));
}

TEST(ActiveSpareFilter, OnlySparesOfAConfiguredController)
{
    // Each row builds a fresh tree with one drive numbered 1 and checks the filter's verdict; an
    // empty reason means the drive is available, and -1 is passed as the drive type to give none.
    struct Row {
        const char* what;
        const char* logicalDriveCount; // null: absent
        int driveType;                 // -1: none
        const char* reason;
        const char* comment;
    } rows[] = {
        {"a spare", "2", Schema::PhysicalDrive::DRIVE_TYPE_SPARE, "", ""},
        {"no logical drive", "0", Schema::PhysicalDrive::DRIVE_TYPE_SPARE,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", ""},
        {"no count", nullptr, Schema::PhysicalDrive::DRIVE_TYPE_SPARE,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", ""},
        {"a data drive", "2", Schema::PhysicalDrive::DRIVE_TYPE_DATA, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
         "Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE"},
        {"no drive type", "2", -1, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
         "Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE"},
    };
    Operations::AssociationPhysicalDrivePhysicalDrive operation;
    for (const Row& row : rows) {
        ControlTree t;
        // A row without a count leaves the attribute unset, which the filter refuses like a count
        // of 0.
        if (row.logicalDriveCount)
            set(t.controller, "ATTR_NAME_LOGICAL_DRIVE_COUNT", row.logicalDriveCount);
        const DevicePtr drive = t.drive(1, row.driveType);
        const Core::FilterReturn answer = operation.pFilterImpl()->apply(drive);
        EXPECT_EQ(row.reason[0] == '\0', answer.available) << row.what;
        EXPECT_EQ(row.reason, answer.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON")) << row.what;
        EXPECT_EQ(row.comment, answer.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << row.what;
    }
    // Even on a configured controller, a 4KN drive is refused as not a physical drive.
    ControlTree t;
    set(t.controller, "ATTR_NAME_LOGICAL_DRIVE_COUNT", "1");
    const DevicePtr native = t.drive4kn(3);
    EXPECT_EQ("Device is not a physical drive - ATTR_NAME_TYPE == ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
              operation.pFilterImpl()->apply(native).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

// IDENTIFY PHYSICAL DRIVE answered per drive number with the connectors of its four phys; a
// number without an entry is refused.
ScriptedRoute::BmicScript connectorsOf(const std::map<unsigned, Bytes>& byDrive)
{
    return [byDrive](BMICRequest& request) {
        // The drive number arrives split: its low byte in the target's top byte and its high byte
        // in the index's high byte, so drive 300 (0x12C) comes as target byte 0x2C and index
        // 0x0100.
        const unsigned drive = (request.target >> 24) | (request.index & 0xFF00);
        const auto connectors = byDrive.find(drive);
        if (connectors == byDrive.end())
            return refused(request);
        Bytes reply(sizeof(_PHYSICAL_DRIVE_STATUS), 0);
        // Only the four connector bytes are filled; a phy whose byte is 0xFF matches none of the
        // ports in these tests.
        std::memcpy(reply.data() + offsetof(_PHYSICAL_DRIVE_STATUS, bConnectorInfo), connectors->second.data(), 4);
        return replyWith(reply)(request);
    };
}

// Unlike ActiveSpareTest, the test itself opens the pass, so one pass spans the visits of all
// three ports.
class PortTest : public testing::TestWithParam<bool> {
protected:
    void associate(const DevicePtr& port)
    {
        Operations::AssociationPortDevice operation;
        EXPECT_TRUE(operation.visit(*port).IsSuccess());
    }

    ScriptedRoute route;
};

// Without mixed mode, drives are paired with the port whose name equals their port attribute, and
// no BMIC command is sent.
TEST(PortRule, WithoutMixedModeByPortNameAndNoCommand)
{
    ScriptedRoute route;
    ControlTree t;
    const DevicePtr port1 = t.port(0, "Port 1I"), port2 = t.port(1, "Port 2I");
    const DevicePtr d0 = t.drive(0), d1 = t.drive(1), d2 = t.drive(2);
    set(d0, "ATTR_NAME_PORT", "Port 1I");
    set(d1, "ATTR_NAME_PORT", "Port 2I");
    Operations::AssociationPortDevice operation;
    operation.visit(*port1);
    operation.visit(*port2);
    EXPECT_EQ(keys({d0}), associated(port1, PORT_DEVICE));
    EXPECT_EQ(keys({d1}), associated(port2, PORT_DEVICE));
    EXPECT_EQ(keys({port1}), associated(d0, PORT_DEVICE));
    EXPECT_EQ(Strings(), associated(d2, PORT_DEVICE)) << "a drive without a port name";
    EXPECT_TRUE(route.bmics.empty());
}

TEST_P(PortTest, InMixedModeByTheConnectorsOfEachDrivesPhys)
{
    ControlTree t(512);
    set(t.controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    const DevicePtr port0 = t.port(0, "Port 1I"), port1 = t.port(1, "Port 2I");
    const DevicePtr wide = t.port(2, "Port 3I");
    // Replaces the byte-typed connection number with an unsigned int 2; the rule then reads 0, so
    // this port matches connector 0 like port0.
    wide->SetAttribute(Core::Attribute("ATTR_NAME_PORT_CONNECTION_NUMBER", Core::AttributeValue(2u)));
    // Drive 3 gets no identify reply; drive 4 is a 4KN drive matched only by its port name.
    const DevicePtr single = t.drive(1), dual = t.drive(300), failing = t.drive(3);
    const DevicePtr native = t.drive4kn(4);
    set(native, "ATTR_NAME_PORT", "Port 2I");
    // Drive 1's first phy reaches connector 1; drive 300's second and third phys reach connectors
    // 0 and 1.
    route.bmic[0x15] = connectorsOf({{1, {1, 0xFF, 0xFF, 0xFF}}, {300, {0xFF, 0, 1, 0xFF}}});
    {
        // The scope keeps one pass over all three port visits and ends it before the checks.
        std::unique_ptr<Core::AssociationPass> pass(GetParam() ? new Core::AssociationPass() : nullptr);
        associate(port0);
        associate(port1);
        associate(wide);
    }
    EXPECT_EQ(keys({dual}), associated(port0, PORT_DEVICE)) << "a failed identify is no match for connector 0";
    EXPECT_EQ(keys({single, dual, native}), associated(port1, PORT_DEVICE));
    EXPECT_EQ(keys({dual}), associated(wide, PORT_DEVICE)) << "a connection number not held as a byte reads as 0";
    EXPECT_EQ(keys({port0, port1, wide}), associated(dual, PORT_DEVICE));
    EXPECT_EQ(Strings(), associated(failing, PORT_DEVICE));
    // Drive 300 is addressed whole: target byte 0x2C and index high byte 1.
    bool sawWholeNumber = false;
    for (const SentBmic& sent : route.sentBmic(0x15))
        sawWholeNumber = sawWholeNumber || ((sent.request.target >> 24) == 0x2C && (sent.request.index >> 8) == 1);
    EXPECT_TRUE(sawWholeNumber);
    // In an association phase every drive is identified once, whatever the number of ports.
    EXPECT_EQ(GetParam() ? 3u : 9u, route.sentBmic(0x15).size());
}

// testing::Bool() runs each case with false (no pass) and with true (a pass).
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, ActiveSpareTest, testing::Bool());
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, PortTest, testing::Bool());

} // namespace
