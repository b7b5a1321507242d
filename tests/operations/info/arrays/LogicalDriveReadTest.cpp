/*
 * Runs ReadLogicalDriveInfo::visit over one logical drive against a scripted controller and checks
 * which commands go out, in what order, and which attributes they leave. The fixture scripts
 * answers for the configuration, status, identify, cache-page and surface commands, and run()
 * builds a fresh operation with a top-down or bottom-up context. controller.sends records each
 * command as a code:number string, so a test can pin the whole top-down order or show that
 * bottom-up sends only the configuration read. The logical-drive type and the split-mirror partner
 * search are also checked alone, as static helpers over hand-built trees.
 */
#include "ArraysTestSupport.h"

#include "core/OperationContext.h"
#include "operations/info/ReadLogicalDriveInfo.h"

#include <gtest/gtest.h>

// The logical-drive read as a whole: the commands of each pass in order, the erase progress,
// the boot target, the logical-drive type, and what a failed read leaves.

using namespace ArraysTest;
using Operations::ReadLogicalDriveInfo;

namespace {

const std::uint8_t IDENTIFY_LOGICAL_DRIVE = 0x10, SENSE_STATUS = 0x12, SENSE_CONFIG = 0x50, SURFACE = 0x70,
                   CACHE_PAGES = 0xC1, ERASE_PROGRESS = 0xE5;
// Passed to status() to make the drive erasing; only then does the read send the erase-progress
// command, as the end of the erase test shows.
const std::uint8_t ERASING = 15;

// Builds a 576-byte reply with an offset at byte 4 (512 by default), the reply length at byte 12
// and the state word 6 bytes past 512, where the read finds it when the offset is the default.
Reply eraseState(std::uint16_t word, std::uint32_t offset = 512)
{
    Reply r(512 + 64);
    r.le(4, offset, 4).le(12, 512 + 64, 4).le(512 + 2 * 3, word, 2);
    return r;
}

struct LogicalDriveRead : testing::Test {
    LogicalDriveRead() : array(tree.array({3}, {0, 1})), drive(tree.logicalDrive(array, 3))
    {
        // Fault tolerance 3 with distribution 2 reads as RAID 5, and two drives of 1000 blocks
        // give the 2000 total blocks checked below.
        controller.answer(SENSE_CONFIG, 3,
                          configuration({0, 1}, 2048, 1000).le(Config::FAULT_TOLERANCE, 3, 2).byte(Config::DISTRIBUTION, 2));
        controller.answer(SENSE_STATUS, 3, status());
        // The identifier these bytes make, "6001" then zeros, is the one the boot-target test
        // names as a boot volume.
        controller.answer(IDENTIFY_LOGICAL_DRIVE, Reply(512).text(102, "\x60\x01"));
        controller.answer(CACHE_PAGES, Reply(512));
        controller.answer(SURFACE, Reply(8192));
    }

    // Each call makes a new operation with its own context, so runs share only the tree and the
    // scripted answers.
    Core::OperationReturn run(int mode = Core::OperationContext::MODE_TOP_DOWN)
    {
        ReadLogicalDriveInfo read;
        read.setContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(mode)));
        return read.visit(as<Schema::LogicalDrive>(drive));
    }

    ScriptedController controller;
    Tree tree;
    DevicePtr array;
    DevicePtr drive;
};

} // namespace

TEST_F(LogicalDriveRead, TheTopDownPassReadsConfigurationStatusAndSurface)
{
    EXPECT_TRUE(run().IsSuccess());
    // Top down: configuration, identify, cache pages, status, then surface; the identify,
    // cache-page and surface commands carry 0 where the drive's own reads carry 3.
    EXPECT_EQ((std::vector<std::string>{"50:3", "10:3", "C1:0", "12:3", "70:0"}), controller.sends);
    EXPECT_EQ("ATTR_VALUE_RAID_5", text(drive, "ATTR_NAME_RAID"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", text(drive, "ATTR_NAME_STATUS"));
    EXPECT_EQ("2000", text(drive, "ATTR_NAME_TOTAL_BLOCKS"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE")) << "typed only bottom-up";
}

TEST_F(LogicalDriveRead, TheBottomUpPassOnlyTypesTheLogicalDrive)
{
    // A value set before the run shows that the bottom-up pass leaves the state untouched.
    tree.set(drive, "ATTR_NAME_STATE", "kept");
    EXPECT_TRUE(run(Core::OperationContext::MODE_BOTTOM_UP).IsSuccess());
    EXPECT_EQ((std::vector<std::string>{"50:3"}), controller.sends);
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", text(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE"));
    EXPECT_EQ("kept", text(drive, "ATTR_NAME_STATE"));
}

TEST_F(LogicalDriveRead, AFailedConfigurationReadIsReportedAndEndsTheRead)
{
    for (const char* name : {"ATTR_NAME_STATE", "ATTR_NAME_ERASE_STATUS", "ATTR_NAME_BOOT_TARGET", "ATTR_NAME_RAID"})
        tree.set(drive, name, "before");
    // Only the configuration command is refused; the run must stop after it and report failure in
    // its result.
    controller.refuse(SENSE_CONFIG, 3);
    const Core::OperationReturn result = run();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", text(result, "ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<std::string>{"50:3"}), controller.sends);
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_STATE"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_ERASE_STATUS"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_BOOT_TARGET"));
    // The state, erase and boot attributes are cleared on failure, while the RAID value, published
    // from the configuration that was never read, keeps its old value.
    EXPECT_EQ("before", text(drive, "ATTR_NAME_RAID")) << "a builder that did not run leaves its values";
}

TEST_F(LogicalDriveRead, TheEraseProgressOfAnErasingLogicalDrive)
{
    const struct {
        std::uint16_t word;
        const char* status;
        const char* pattern;
        const char* percent;
    } rows[] = {
        {0x3222, "ATTR_VALUE_ERASE_STATUS_ERASING", "ATTR_VALUE_ERASE_PATTERN_2", "50"},
        {0x0003, "ATTR_VALUE_ERASE_STATUS_COMPLETED", "(absent)", "(absent)"},
        {0x0000, "ATTR_VALUE_ERASE_STATUS_ERASING", "(absent)", "(absent)"},
        {0x7FC1, "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_ERASE_UNMAP", "127"},
    };
    // Every row runs with the drive erasing, so the erase-progress command is sent each time.
    controller.answer(SENSE_STATUS, 3, status(ERASING));
    for (const auto& row : rows) {
        controller.answer(ERASE_PROGRESS, eraseState(row.word));
        run();
        EXPECT_EQ(row.status, text(drive, "ATTR_NAME_ERASE_STATUS")) << std::hex << row.word;
        EXPECT_EQ(row.pattern, text(drive, "ATTR_NAME_ERASE_PATTERN")) << std::hex << row.word;
        EXPECT_EQ(row.percent, text(drive, "ATTR_NAME_ERASE_PERCENT_COMPLETE")) << std::hex << row.word;
    }
    // An offset past the reply, or none, gives no erase attributes.
    for (const std::uint32_t offset : {0u, 0xFFFFFFF0u}) {
        controller.answer(ERASE_PROGRESS, eraseState(0x3222, offset));
        run();
        EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_ERASE_STATUS")) << offset;
    }
    // Not erasing: no erase command at all.
    controller.answer(SENSE_STATUS, 3, status());
    // Sends are cleared so that only this last run's commands are checked.
    controller.sends.clear();
    run();
    EXPECT_TRUE(controller.sendsOf(ERASE_PROGRESS).empty());
}

TEST_F(LogicalDriveRead, TheControllersBootVolumesMakeABootTarget)
{
    const std::string identifier = "60010000000000000000000000000000";
    const struct {
        const char* primary;
        const char* secondary;
        bool target;
    } rows[] = {
        {"OTHER", identifier.c_str(), true}, {identifier.c_str(), nullptr, true}, {nullptr, identifier.c_str(), false},
        {"OTHER", nullptr, false},
    };
    for (const auto& row : rows) {
        // Both controller attributes are cleared for each row so that absent columns really are
        // absent.
        tree.controller->RemoveAttribute("ATTR_NAME_BOOT_VOLUME_PRIMARY");
        tree.controller->RemoveAttribute("ATTR_NAME_BOOT_VOLUME_SECONDARY");
        if (row.primary)
            tree.set(tree.controller, "ATTR_NAME_BOOT_VOLUME_PRIMARY", row.primary);
        if (row.secondary)
            tree.set(tree.controller, "ATTR_NAME_BOOT_VOLUME_SECONDARY", row.secondary);
        run();
        EXPECT_EQ(row.target ? "ATTR_VALUE_BOOT_TARGET_TRUE" : "(absent)", text(drive, "ATTR_NAME_BOOT_TARGET"))
            << (row.primary ? row.primary : "-") << " " << (row.secondary ? row.secondary : "-");
    }
    // Checked in the bottom-up pass too.
    tree.set(tree.controller, "ATTR_NAME_BOOT_VOLUME_PRIMARY", identifier);
    // The target attribute is removed first, so only the bottom-up run can put it back.
    drive->RemoveAttribute("ATTR_NAME_BOOT_TARGET");
    run(Core::OperationContext::MODE_BOTTOM_UP);
    EXPECT_EQ("ATTR_VALUE_BOOT_TARGET_TRUE", text(drive, "ATTR_NAME_BOOT_TARGET"));
}

namespace {

// One row: the property byte of this drive's configuration, whether the two drives carry crossed
// signatures, the partner's hidden, stamped and failed states, whether both share the same
// geometry, and the type expected.
struct TypeCase {
    const char* name;
    std::uint8_t property;     // of this logical drive's configuration
    bool signatures;
    bool partnerHidden;
    bool partnerStamped;
    bool partnerFailed;
    bool partnerPairs;         // same geometry: the pair test passes
    const char* type;
};

} // namespace

TEST(LogicalDriveType, CacheDataAndTheSidesOfASplitMirror)
{
    const char* const PRIMARY = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
    const char* const BACKUP = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
    const char* const ORPHAN = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
    const char* const DATA = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
    // Property 0x04 types the drive as cache at once; 0x02 rows are the backup side and 0x00 rows
    // the primary side. A backup is an orphan unless its partner is failed neither, hidden nor
    // stamped and pairs; a primary is one only when its partner is both hidden and stamped and
    // pairs.
    const TypeCase rows[] = {
        {"cache logical unit", 0x04, true, true, true, false, true, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"},
        {"no signatures", 0x02, false, false, false, false, true, DATA},
        {"backup of a visible, unstamped primary", 0x02, true, false, false, false, true, BACKUP},
        {"backup whose primary failed", 0x02, true, false, false, true, true, ORPHAN},
        {"backup whose primary is hidden", 0x02, true, true, false, false, true, ORPHAN},
        {"backup whose primary is stamped", 0x02, true, false, true, false, true, ORPHAN},
        {"backup that does not pair", 0x02, true, false, false, false, false, ORPHAN},
        {"primary of a hidden, stamped backup", 0x00, true, true, true, false, true, PRIMARY},
        {"primary of a visible backup", 0x00, true, false, true, false, true, DATA},
        {"primary that does not pair", 0x00, true, true, true, false, false, DATA},
    };
    for (const TypeCase& row : rows) {
        ScriptedController controller;
        Tree tree;
        const DevicePtr drive = tree.logicalDrive(tree.array({0}, {0}), 0);
        const DevicePtr partner = tree.logicalDrive(tree.array({1}, {1}, 1), 1);
        // The type step sends its own configuration read for drive 0, so its property byte decides
        // the cache, backup and primary cases.
        controller.answer(SENSE_CONFIG, 0, configuration({0}).byte(Config::PROPERTY, row.property));
        for (const DevicePtr& side : {drive, partner}) {
            tree.set(side, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0");
            tree.set(side, "ATTR_NAME_TOTAL_BLOCKS", "1000");
            for (const char* name : {"ATTR_NAME_STRIPE_SIZE", "ATTR_NAME_SECTORS", "ATTR_NAME_ARRAY_ACCELERATOR",
                                     "ATTR_NAME_DATA_OFFSET"})
                tree.set(side, name, "1");
        }
        // A different stripe size on the partner is enough to break the pairing.
        if (!row.partnerPairs)
            tree.set(partner, "ATTR_NAME_STRIPE_SIZE", "2");
        if (row.signatures) {
            // Each drive's other signature is the partner's own, 10 and 20 crossed, which is how
            // the partner is found.
            tree.set(drive, "ATTR_NAME_SIGNATURE", "10");
            tree.set(drive, "ATTR_NAME_SIGNATURE_OTHER", "20");
            tree.set(partner, "ATTR_NAME_SIGNATURE", "20");
            tree.set(partner, "ATTR_NAME_SIGNATURE_OTHER", "10");
        }
        if (row.partnerHidden)
            tree.set(partner, "ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE");
        if (row.partnerStamped)
            tree.set(partner, "ATTR_NAME_BACKUP_TIMESTAMP", "2024-05-01 10:00");
        if (row.partnerFailed)
            tree.set(partner, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
        ReadLogicalDriveInfo::publishLogicalDriveType(as<Schema::LogicalDrive>(drive));
        EXPECT_EQ(row.type, text(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE")) << row.name;
    }
}

TEST(LogicalDriveType, AFailedConfigurationReadTypesAsNeitherBitSet)
{
    ScriptedController controller;
    Tree tree;
    const DevicePtr drive = tree.logicalDrive(tree.array({0}, {0}), 0);
    // With the read refused, neither the cache nor the backup property is seen, so the drive types
    // as data.
    controller.refuse(SENSE_CONFIG, 0);
    ReadLogicalDriveInfo::publishLogicalDriveType(as<Schema::LogicalDrive>(drive));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", text(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE"));
}

namespace {

// A logical drive of a split-mirror search: on controller 0 or 1, in array `array` of it.
struct Placed {
    // Used only to look the drive up after the search.
    const char* label;
    // An index into the controllers array: 0 is the tree's own controller, 1 the added one.
    int controller;
    unsigned short array;
    unsigned short number;
    const char* signature;
};

struct PartnerCase {
    const char* name;
    int searcherController;
    std::vector<Placed> others;
    // An empty string expects no partner, which is compared as a null pointer.
    const char* partner; // the label found, or "" for none
};

} // namespace

TEST(LogicalDriveType, ThePartnerIsTheFirstDriveOfTheSameControllerWithTheOtherSignature)
{
    // The rows expect the search to stay on the searching drive's controller and take the first
    // match in tree order: a match only on the other controller is never found, and of two on one
    // controller the one in array 1 wins over array 2.
    const PartnerCase rows[] = {
        {"in a later array of its controller", 1, {{"mate", 1, 1, 5, "20"}}, "mate"},
        {"only on the other controller", 1, {{"stranger", 0, 1, 5, "20"}}, ""},
        {"only on the other controller, searched from the first", 0, {{"stranger", 1, 1, 5, "20"}}, ""},
        {"on both controllers, the earlier one first in the tree", 1,
         {{"stranger", 0, 1, 5, "20"}, {"mate", 1, 2, 6, "20"}}, "mate"},
        {"two on its controller: the first array's", 0, {{"first", 0, 1, 5, "20"}, {"second", 0, 2, 6, "20"}},
         "first"},
        {"in its own array", 0, {{"neighbour", 0, 0, 1, "20"}}, "neighbour"},
        {"other signatures only", 0, {{"unrelated", 0, 1, 5, "30"}, {"stranger", 1, 0, 1, "10"}}, ""},
    };
    for (const PartnerCase& row : rows) {
        Tree tree;
        const DevicePtr controllers[] = {
            tree.controller,
            SchemaTest::add(tree.tree.root, SchemaTest::make(new Schema::ArrayController("ac", 0, 32, 128, "C1")))};
        std::map<std::pair<int, unsigned short>, DevicePtr> arrays;
        // Makes each (controller, number) array on first use and returns the same one after, so
        // several drives can share an array.
        const auto arrayOf = [&](int controller, unsigned short number) {
            DevicePtr& array = arrays[std::make_pair(controller, number)];
            if (!array)
                array = SchemaTest::add(controllers[controller],
                                        SchemaTest::make(SchemaTest::newArray(number, SchemaTest::drives({number}),
                                                                              SchemaTest::logicalDrives({}))));
            return array;
        };
        // The searching drive sits in array 0 of its controller, with signature 10 and other
        // signature 20.
        const DevicePtr drive = tree.logicalDrive(arrayOf(row.searcherController, 0), 0);
        tree.set(drive, "ATTR_NAME_SIGNATURE", "10");
        tree.set(drive, "ATTR_NAME_SIGNATURE_OTHER", "20");
        std::map<std::string, DevicePtr> placed;
        for (const Placed& other : row.others) {
            const DevicePtr device = tree.logicalDrive(arrayOf(other.controller, other.array), other.number);
            tree.set(device, "ATTR_NAME_SIGNATURE", other.signature);
            placed[other.label] = device;
        }
        // Drives added after the arrays, as discovery adds them: the arrays stay behind them.
        for (const DevicePtr& controller : controllers)
            SchemaTest::add(controller,
                            SchemaTest::make(new Schema::PhysicalDrive("pd", 7, Schema::PhysicalDrive::DRIVE_TYPE_DATA)));
        const DevicePtr found = ReadLogicalDriveInfo::findSplitMirrorPartner(drive);
        const std::string expected = row.partner;
        // Compares raw pointers so that "no partner" is checked as a null result.
        EXPECT_EQ(expected.empty() ? nullptr : placed[expected].get(), found.get()) << row.name;
    }
}
