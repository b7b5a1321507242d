/*
 * Checks the RAID-level and stripe-size capability tree that
 * ReadArrayControllerInfo::pCapabilityImpl builds for a controller. Each test fills a Capabilities
 * value with a family, per-level stripe-size maxima, feature flags and identify patches. build()
 * turns that value into a fresh controller, and treeText flattens the resulting tree to one
 * "level: sizes" line per offered level, with the default size starred, so whole trees compare as
 * a single string. The last test checks that a device with no array controller gets a named
 * capability with no children.
 */
#include "ControllerInfoSupport.h"

#include "core/vocabulary/Framework.h"
#include "identity/ControllerCatalogue.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "schema/HostBusAdapter.h"

// The RAID levels and stripe sizes the information read offers as its capability tree, written
// as "level: sizes" lines with the default marked by a star.

using namespace ControllerInfoTest;

namespace {

// Attribute names shared by the level nodes and the stripe-size leaves that treeText reads.
const char* const RAID = "ATTR_NAME_RAID";
const char* const STRIPE = "ATTR_NAME_STRIPE_SIZE";

// Strips the fixed prefix, so "ATTR_VALUE_RAID_10" gives "10"; a value shorter than the prefix
// makes substr throw std::out_of_range.
std::string levelName(const std::string& value)
{
    return value.substr(std::string("ATTR_VALUE_RAID_").size());
}

// One line per offered level.
std::string treeText(const Common::shared_ptr<Core::Capability>& root)
{
    std::string text;
    // Expected nesting is root, attribute nodes (each must name the RAID attribute), level nodes,
    // stripe-size groups, then size leaves; each level ends its line even with no sizes, which is
    // how an empty level shows as "5:".
    for (auto raid = root->ChildrenBegin(); raid != root->ChildrenEnd(); ++raid) {
        EXPECT_EQ(RAID, (*raid)->GetAttributeString("ATTR_NAME_ATTRIBUTE_NAME"));
        for (auto level = (*raid)->ChildrenBegin(); level != (*raid)->ChildrenEnd(); ++level) {
            text += levelName((*level)->GetAttributeString(RAID)) + ":";
            for (auto stripes = (*level)->ChildrenBegin(); stripes != (*level)->ChildrenEnd(); ++stripes)
                for (auto size = (*stripes)->ChildrenBegin(); size != (*stripes)->ChildrenEnd(); ++size)
                    text += " " + (*size)->GetAttributeString(STRIPE) +
                            ((*size)->HasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "*" : "");
            text += "\n";
        }
    }
    return text;
}

// Inputs for one capability build; the defaults give a SAS-family KESTRIN_2 controller with every
// stripe maximum at 0, no flags and a zeroed identify reply.
struct Capabilities {
    std::string name = "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2";
    std::string family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS";
    unsigned short r01 = 0, r45 = 0, r6 = 0;
    Texts flags;
    std::vector<Patch> identify; // for the RAID 5 and triple-mirror flags

    // Sets the three maxima as unsigned short values, then the flags, then applies the identify
    // flags, and only then reads the tree; each call builds a new controller, so calling it twice
    // gives the same text.
    std::string build() const
    {
        TestController controller(name, family);
        controller->SetAttribute(Core::Attribute("ATTR_NAME_RAID_01_STRIPE_SIZE", Core::AttributeValue(r01)));
        controller->SetAttribute(Core::Attribute("ATTR_NAME_RAID_45_STRIPE_SIZE", Core::AttributeValue(r45)));
        controller->SetAttribute(Core::Attribute("ATTR_NAME_RAID_6_STRIPE_SIZE", Core::AttributeValue(r6)));
        for (const auto& flag : flags)
            controller.set(flag.first, flag.second);
        controller->UpdateIdentifyFlags(zeros<_IDENTIFY_CONTROLLER>(identify).get());
        Operations::ReadArrayControllerInfo operation;
        return treeText(operation.pCapabilityImpl(controller->GetSharedThis()));
    }
};

const Texts ALL_FLAGS = {{"ATTR_NAME_IS_QDG_SUPPORTED", "ATTR_VALUE_IS_QDG_SUPPORTED_TRUE"},
                         {"ATTR_NAME_RAID_50_ENABLED", "ATTR_VALUE_RAID_50_ENABLED_TRUE"},
                         {"ATTR_NAME_RAID_60_ENABLED", "ATTR_VALUE_RAID_60_ENABLED_TRUE"},
                         {"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}};

} // namespace

TEST(ControllerRaidCapabilityTest, LimitedTree)
{
    Capabilities small;
    // A maximum of 100 cuts the 0, 1 and 10 lists after 64 and marks no default; with r45 left at
    // 0, level 5 is listed with no sizes.
    small.r01 = 100;
    EXPECT_EQ("0: 16 32 64\n1: 16 32 64\n10: 16 32 64\n5:\n", small.build());

    Capabilities turnel;
    turnel.family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL";
    // Maxima of 4096 still stop the lists at 2048, and r6 = 12 is below the smallest size of 16,
    // so the "6:" and "60:" lines come out empty while 50 gets the full list.
    turnel.r01 = 4096;
    turnel.r45 = 4096;
    turnel.r6 = 12;
    turnel.flags = ALL_FLAGS;
    EXPECT_EQ("0: 16 32 64 128 256 512* 1024 2048\n1: 16 32 64 128 256 512* 1024 2048\n"
              "10: 16 32 64 128 256 512* 1024 2048\n5: 16 32 64 128 256 512* 1024 2048\n6:\n"
              "50: 16 32 64 128 256 512* 1024 2048\n60:\n",
              turnel.build());

    Capabilities fellok = turnel;
    fellok.family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK";
    // Same maxima without flags: this family stops levels 0, 1 and 10 at 512 but lets level 5
    // reach 2048, and no 6, 50 or 60 line appears.
    fellok.flags = {};
    EXPECT_EQ("0: 16 32 64 128 256 512*\n1: 16 32 64 128 256 512*\n10: 16 32 64 128 256 512*\n"
              "5: 16 32 64 128 256 512* 1024 2048\n",
              fellok.build());

    Capabilities tiny;
    tiny.r01 = 12;
    // A maximum of 12 empties every list, and the triple-mirror identify patch adds the 1KXM and
    // 10KXM levels.
    tiny.identify = {{118 + 5, 0x02, 1}}; // triple mirror
    EXPECT_EQ("0:\n1:\n1KXM:\n10:\n10KXM:\n5:\n", tiny.build());
}

TEST(ControllerRaidCapabilityTest, FixedTree)
{
    Capabilities others;
    // With r01 at 0, levels 0, 1 and 10 get the list up to 512 with 256 as the default, while r45
    // = 256 still gives level 5 only 16 to 128 with 32 as the default.
    others.r45 = 256;
    EXPECT_EQ("0: 16 32 64 128 256* 512\n1: 16 32 64 128 256* 512\n10: 16 32 64 128 256* 512\n5: 16 32* 64 128\n",
              others.build());

    Capabilities prask;
    prask.family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK";
    prask.flags = {{"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}};
    // On this family the MPG flag alone brings both 50 and 60, whose default differs from level
    // 5's.
    prask.identify = {{118 + 5, 0x02, 1}};
    EXPECT_EQ("0: 16 32 64 128 256 512*\n1: 16 32 64 128 256 512*\n10: 16 32 64 128 256 512*\n"
              "5: 16 32 64 128* 256 512\n50: 16 32* 64 128 256 512\n60: 16 32* 64 128 256 512\n",
              prask.build());

    Capabilities noRaid5;
    noRaid5.flags = ALL_FLAGS;
    // The identify patch at 184 removes level 5, and with it 50 and 60, even though ALL_FLAGS
    // enables those two.
    noRaid5.identify = {{184, 1, 4}};
    EXPECT_EQ("0: 16 32 64 128 256* 512\n1: 16 32 64 128 256* 512\n10: 16 32 64 128 256* 512\n", noRaid5.build());
}

TEST(ControllerRaidCapabilityTest, SpecialModelsAndTheFormOfTheMaximum)
{
    Capabilities first;
    // This model keeps the 256-default list up to 512 and an empty level 5, although its family
    // and its 4096 maximum give the long TURNEL lists above.
    first.name = firstStripeSizeModel();
    first.family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL";
    first.r01 = 4096;
    EXPECT_EQ("0: 16 32 64 128 256* 512\n1: 16 32 64 128 256* 512\n10: 16 32 64 128 256* 512\n5:\n", first.build());

    Capabilities second;
    second.name = secondStripeSizeModel();
    // Only the text from the level 5 line on is compared; if "5:" were missing, find would return
    // npos and substr would throw.
    EXPECT_EQ("5: 16 32 64 128* 256 512\n", second.build().substr(second.build().find("5:")));

    // A maximum held as text counts as none: the fixed tree.
    TestController controller;
    controller.set("ATTR_NAME_RAID_01_STRIPE_SIZE", "256");
    Operations::ReadArrayControllerInfo operation;
    const std::string tree = treeText(operation.pCapabilityImpl(controller->GetSharedThis()));
    // Only the first line is compared, taken up to the first newline.
    EXPECT_EQ("0: 16 32 64 128 256 512*", tree.substr(0, tree.find('\n')));
}

TEST(ControllerRaidCapabilityTest, DevicesWithoutAnArrayControllerGetAnEmptyTree)
{
    const Common::shared_ptr<Core::Device> root((new Schema::ModRoot())->GetSharedThis());
    Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter("h0"));
    // The adapter sits under a root that holds no array controller; the read on the adapter and
    // buildRaidCapability on the root both give a capability without children.
    root->AddDevice(adapter);
    Operations::ReadArrayControllerInfo operation;
    const Common::shared_ptr<Core::Capability> tree = operation.pCapabilityImpl(adapter);
    EXPECT_TRUE(tree->ChildrenBegin() == tree->ChildrenEnd());
    EXPECT_EQ("ATTR_NAME_CAPABILITY", tree->GetName());
    const Common::shared_ptr<Core::Capability> nothing = Operations::buildRaidCapability(root);
    EXPECT_TRUE(nothing->ChildrenBegin() == nothing->ChildrenEnd());
}
