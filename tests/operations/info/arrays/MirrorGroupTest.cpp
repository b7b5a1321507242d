/*
 * Tests how mirror groups are found for a mirrored logical drive from a mirror-pair table that the
 * controller returns. Each case builds a tree whose array holds chosen data drives, scripts the
 * table reply for logical drive 2, runs the discovery and compares the data drives of each
 * MirrorGroup child with the expected lists. The RAID level decides whether the controller is
 * asked at all and whether entries are read as partner drives or as set numbers. Malformed tables
 * and a refused read leave no groups while the operation still succeeds, and a controller without
 * the table is not asked.
 */
#include "ArraysTestSupport.h"

#include "operations/info/DiscoverMirrorGroup.h"

#include <gtest/gtest.h>

// Mirror groups of mirrored logical drives from hand-written mirror-pair tables.

using namespace ArraysTest;

namespace {

// Command code of the mirror-pair table, scripted for logical drive 2.
const std::uint8_t MIRROR_PAIRS = 0x5D;

// Entry k of the table for drive k, as listed.
Reply pairs(const std::vector<std::uint16_t>& entries)
{
    // 1024 bytes hold 512 two-byte little-endian entries; entries that are not listed stay zero.
    Reply r(1024);
    for (std::size_t k = 0; k < entries.size(); ++k)
        r.le(2 * k, entries[k], 2);
    return r;
}

std::vector<std::vector<unsigned>> groupsOf(const DevicePtr& drive)
{
    // Only MirrorGroup children count, taken in child order, so the expected lists depend on
    // order.
    std::vector<std::vector<unsigned>> groups;
    for (const DevicePtr& child : SchemaTest::children(drive)) {
        const Schema::MirrorGroup* group = dynamic_cast<const Schema::MirrorGroup*>(child.get());
        if (!group)
            continue;
        std::vector<unsigned> members;
        for (unsigned short member : group->GetDataDrives())
            members.push_back(member);
        groups.push_back(members);
    }
    return groups;
}

// One row holds the RAID attribute, the data drive numbers for the array's maps, the table entries
// in drive order and the expected groups.
struct MirrorCase {
    const char* name;
    const char* raid; // null: no RAID attribute
    std::vector<unsigned> data;
    std::vector<std::uint16_t> table;
    std::vector<std::vector<unsigned>> groups;
};

} // namespace

TEST(MirrorGroups, TwoAndThreeWayMirrors)
{
    typedef std::vector<std::vector<unsigned>> Groups;
    // RAID 1 and 10 entries name a partner: in RAID 10, 0↔2 and 1↔3 give groups {0,1} and {2,3}.
    // 1KXM entries are set numbers: drives 0 to 2 in set 0 and 3 to 5 in set 1 give three groups
    // that pair equal positions, listed from the last. A table with no set 0, a set above 95, or a
    // drive count not divisible by three gives no group. With no data drives there are still two
    // or three groups, all empty.
    const MirrorCase rows[] = {
        {"RAID 1", "ATTR_VALUE_RAID_1", {0, 1}, {1, 0}, Groups{{0}, {1}}},
        {"RAID 10", "ATTR_VALUE_RAID_10", {0, 1, 2, 3}, {2, 3, 0, 1}, Groups{{0, 1}, {2, 3}}},
        {"RAID 1KXM", "ATTR_VALUE_RAID_1KXM", {0, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 1, 1}, Groups{{2, 5}, {1, 4}, {0, 3}}},
        {"set 0 empty", "ATTR_VALUE_RAID_1KXM", {0, 1, 2}, {1, 1, 1}, Groups{}},
        {"a set past 95", "ATTR_VALUE_RAID_10KXM", {0, 1, 2}, {0, 0, 96}, Groups{}},
        {"not a multiple of three", "ATTR_VALUE_RAID_10KXM", {0, 1, 2, 3}, {0, 0, 0, 1}, Groups{}},
        {"two-way without data drives", "ATTR_VALUE_RAID_10", {}, {}, Groups{{}, {}}},
        {"three-way without data drives", "ATTR_VALUE_RAID_1KXM", {}, {}, Groups{{}, {}, {}}},
        {"RAID 5", "ATTR_VALUE_RAID_5", {0, 1, 2}, {0, 0, 0}, Groups{}},
        {"no RAID level", nullptr, {0, 1}, {1, 0}, Groups{}},
    };
    // Each row has its own controller and tree, so send counts and groups do not carry over
    // between rows.
    for (const MirrorCase& row : rows) {
        ScriptedController controller;
        Tree tree;
        tree.answersMirrorPairs();
        // A 16-byte drive map with one bit per drive: drive d sets bit d % 8 of byte d / 8, so
        // drive 5 is bit 5 of byte 0.
        PhysicalDriveMap data(16);
        for (unsigned d : row.data)
            data.data()[d / 8] = static_cast<unsigned char>(data.data()[d / 8] | 1u << (d % 8));
        // The same map fills every drive map of the array.
        const DevicePtr array = SchemaTest::add(
            tree.controller, SchemaTest::make(new Schema::Array(0, SchemaTest::logicalDrives({2}), data, data, data, data,
                                                                data, Schema::Array::LogicalDriveList(), 0, false)));
        const DevicePtr drive = tree.logicalDrive(array, 2);
        if (row.raid)
            tree.set(drive, "ATTR_NAME_RAID", row.raid);
        controller.answer(MIRROR_PAIRS, 2, pairs(row.table));
        EXPECT_TRUE(Operations::DiscoverMirrorGroup().visit(as<Schema::LogicalDrive>(drive)).IsSuccess()) << row.name;
        EXPECT_EQ(row.groups, groupsOf(drive)) << row.name;
        // Only mirrored RAID levels send the table request; RAID 5 and a missing level send
        // nothing.
        const bool asked = row.raid && std::string(row.raid) != "ATTR_VALUE_RAID_5";
        EXPECT_EQ(asked ? 1u : 0u, controller.sends.size()) << row.name;
    }
}

// The table has no entry past its 256 drives and past the reply, unless the reply gives an
// extended table; a failed read or a controller without the table makes no group.
TEST(MirrorGroups, EntriesPastTheTableAndFailures)
{
    ScriptedController controller;
    Tree tree(32, 1024);
    tree.answersMirrorPairs();
    // Drives 300, 301 and 900 lie past the 256 entries of the base table.
    const DevicePtr array = tree.array({2}, {0, 300, 301, 900});
    const DevicePtr drive = tree.logicalDrive(array, 2);
    tree.set(drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_1");
    // Entry 0 of the base table names drive 300.
    Reply table = pairs({300});
    table.le(512, 1024, 2);                       // extended table at 1024
    // 1024 + 2 × 302 = 1628 bytes reach entry 301 of the extended table; the entry for 900 would
    // sit at 1024 + 1800, past the end.
    Reply extended(1024 + 2 * 302);
    extended.bytes = table.bytes;
    extended.bytes.resize(1024 + 2 * 302, 0);
    // Entry 301 is set to 0, and the four bytes at 516 hold the reply length, 1628.
    extended.le(1024 + 2 * 301, 0, 2).le(516, extended.bytes.size(), 4);
    controller.answer(MIRROR_PAIRS, 2, extended);
    Operations::DiscoverMirrorGroup().visit(as<Schema::LogicalDrive>(drive));
    // 0 pairs with 300; 301 pairs with 0; 900 lies past the reply and is left out.
    EXPECT_EQ((std::vector<std::vector<unsigned>>{{0, 301}, {300, 0}}), groupsOf(drive));

    ScriptedController refusing;
    Tree other;
    other.answersMirrorPairs();
    const DevicePtr refused = other.logicalDrive(other.array({2}, {0, 1}), 2);
    other.set(refused, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_1");
    refusing.refuse(MIRROR_PAIRS, 2);
    // A refused read does not fail the operation; it only yields no groups.
    EXPECT_TRUE(Operations::DiscoverMirrorGroup().visit(as<Schema::LogicalDrive>(refused)).IsSuccess());
    EXPECT_TRUE(groupsOf(refused).empty());

    ScriptedController unasked;
    Tree without;
    // This tree never calls answersMirrorPairs.
    const DevicePtr plain = without.logicalDrive(without.array({2}, {0, 1}), 2);
    without.set(plain, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_1");
    Operations::DiscoverMirrorGroup().visit(as<Schema::LogicalDrive>(plain));
    EXPECT_TRUE(unasked.sends.empty()) << "a controller without the table is not asked";
}
