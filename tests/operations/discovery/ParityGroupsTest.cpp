/*
 * Checks buildParityGroups, which sorts the drives of a data-drive map into numbered groups,
 * either by each drive's group entry in a reply or by mirror pairs. mapOf sets the bits for the
 * given drives. groupsOf converts the result into a std::map of vectors, so whole results, member
 * order included, can be compared.
 */
#include "ReplyFixtures.h"
#include "operations/discovery/ParityGroups.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using DiscoveryTest::ReplyFixture;

namespace {

typedef std::map<unsigned, std::vector<unsigned> > Groups;

PhysicalDriveMap mapOf(std::uint32_t bytes, const std::vector<unsigned>& drives)
{
    PhysicalDriveMap map(bytes);
    // Drive n sets bit n%8 of byte n/8; drive 10 sets 0x04 in byte 1. The byte count must cover
    // the highest drive, hence 64 bytes for drive 511.
    for (unsigned drive : drives)
        map.data()[drive / 8] |= static_cast<unsigned char>(1u << (drive % 8));
    return map;
}

Groups groupsOf(bool mirrorPairs, const PhysicalDriveMap& dataDrives, const char* fixture)
{
    const ReplyFixture<_MIRROR_DRIVE_PAIR_INFO> reply("mirror-pairs", fixture);
    const Operations::ParityGroupMap built = Operations::buildParityGroups(mirrorPairs, dataDrives, reply.get());
    Groups groups;
    for (Operations::ParityGroupMap::const_iterator group = built.begin(); group != built.end(); ++group)
        groups[group->first] = std::vector<unsigned>(group->second.begin(), group->second.end());
    return groups;
}

} // namespace

TEST(ParityGroups, DataDrivesFormGroupsByEntryOrByMirrorPair)
{
    // In the high-byte case drive 0 lands in group 1, taking only the low byte of its entry. With
    // mirror pairs each group is a drive followed by its partner, so drive 2's group is {2, 500}.
    const struct {
        const char* name;
        bool mirrorPairs;
        PhysicalDriveMap dataDrives;
        const char* fixture;
        Groups groups;
    } cases[] = {
        {"by group number", false, mapOf(16, {0, 1, 2, 3, 4, 5}), "parity-groups", {{0, {0, 1, 2}}, {1, {3, 4, 5}}}},
        {"by mirror pair", true, mapOf(16, {0, 1, 2, 3}), "mirror-pairs", {{0, {0, 2}}, {1, {1, 3}}}},
        // A partner outside the data drives still joins the pair; one beyond the map is not
        // looked up in it.
        {"partners outside", true, mapOf(16, {0, 1, 2}), "partners-outside", {{0, {0, 9}}, {1, {1, 0}}, {2, {2, 500}}}},
        {"low byte of the entry", false, mapOf(16, {0}), "high-byte", {{1, {0}}}},
        // Drives 256 and above have no entry in the reply's table and are left out.
        {"drives beyond the table", false, mapOf(64, {10, 300, 511}), "parity-groups", {{2, {10}}}},
        {"mirror pairs beyond the table", true, mapOf(64, {1, 3, 300}), "mirror-pairs", {{0, {1, 3}}}},
        {"no data drives", false, mapOf(16, {}), "parity-groups", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.groups, groupsOf(c.mirrorPairs, c.dataDrives, c.fixture)) << c.name;
}
