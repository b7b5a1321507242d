/*
 * Checks addPhys, which adds one child to a parent for each phy in a physical drive status reply,
 * and checks the offsets of that reply's per-phy tables. physOf runs addPhys under a fresh ModRoot
 * and returns each child's published texts. attached builds the six texts expected for a phy with
 * a device; an unattached phy publishes only its number and a not-attached status.
 */
#include "ReplyFixtures.h"
#include "core/ModRoot.h"
#include "operations/discovery/DiscoverPhy.h"
#include "schema/Phy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using DiscoveryTest::ReplyFixture;
using DiscoveryTest::publishedTexts;
using OperationsTest::AttributeTexts;

namespace {

std::vector<AttributeTexts> physOf(const char* fixture)
{
    const ReplyFixture<_PHYSICAL_DRIVE_STATUS> reply("physical-drive-status", fixture);
    Common::shared_ptr<Core::Device> parent = (new Schema::ModRoot())->GetSharedThis();
    Operations::addPhys(*parent, reply.get());
    std::vector<AttributeTexts> phys;
    for (Core::DeviceList::iterator it = parent->ChildrenBegin(); it != parent->ChildrenEnd(); ++it)
        phys.push_back(publishedTexts(**it));
    return phys;
}

AttributeTexts attached(const char* number, const char* negotiated, const char* maximum, const char* type,
                        const char* index)
{
    // Rate values are the attribute's value prefix plus the given suffix, so "12_0_GBPS" expects
    // ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS.
    return {{"ATTR_NAME_PHY_NUMBER", number},
            {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
            {"ATTR_NAME_NEGOTIATED_LINK_RATE", std::string("ATTR_VALUE_NEGOTIATED_LINK_RATE_") + negotiated},
            {"ATTR_NAME_MAXIMUM_LINK_RATE", std::string("ATTR_VALUE_MAXIMUM_LINK_RATE_") + maximum},
            {"ATTR_NAME_ATTACHED_DEVICE_TYPE", type},
            {"ATTR_NAME_ATTACHED_BMIC_INDEX", index}};
}

} // namespace

TEST(Phys, EachListedPhyTellsWhatIsAttachedAndAtWhichRate)
{
    // Attached indexes of 256 and 65535 are expected in full, so the index is not cut to a byte.
    // Codes such as PHY_DISABLED and NEGOTIATION_FAILED still publish an OK status.
    const struct {
        const char* fixture;
        std::vector<AttributeTexts> phys;
    } cases[] = {
        {"dual-port",
         {attached("0", "12_0_GBPS", "12_0_GBPS", "2", "5"),
          {{"ATTR_NAME_PHY_NUMBER", "1"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED"}}}},
        {"rate-codes",
         {attached("0", "UNKNOWN", "UNKNOWN", "1", "256"), attached("1", "1_5_GBPS", "3_0_GBPS", "5", "65535"),
          attached("2", "PHY_DISABLED", "6_0_GBPS", "6", "0"),
          attached("3", "SATA_SPIN_UP_HOLD", "NEGOTIATION_FAILED", "0", "7")}},
        {"no-phys", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.phys, physOf(c.fixture)) << c.fixture;
}

// The per-phy tables hold 256 entries: a larger count never reads past them.
TEST(Phys, PhyCountsBeyondTheTablesAreReadAs256)
{
    const std::vector<AttributeTexts> phys = physOf("many-phys");
    // ASSERT comes first, so back() is never taken on an empty result.
    ASSERT_EQ(256u, phys.size());
    EXPECT_EQ("255", phys.back().at("ATTR_NAME_PHY_NUMBER"));
}

TEST(Phys, TablesLieWhereTheControllerPutsThem)
{
    // These offsets fix where addPhys reads each table; a change to the structure that moves a
    // member fails here.
    EXPECT_EQ(194u, offsetof(_PHYSICAL_DRIVE_STATUS, wPHYCount));
    EXPECT_EQ(196u, offsetof(_PHYSICAL_DRIVE_STATUS, bPHYConnectedDeviceType));
    EXPECT_EQ(708u, offsetof(_PHYSICAL_DRIVE_STATUS, wPHYToAttachedDeviceIndex));
    EXPECT_EQ(1224u, offsetof(_PHYSICAL_DRIVE_STATUS, bNegotiatedLinkRate));
    EXPECT_EQ(2031u, offsetof(_PHYSICAL_DRIVE_STATUS, bMaxLinkRate));
}
