/*
 * Tests the steps of ReadArrayInfo, and its full visit, against a ScriptedController that returns
 * canned replies per command and target and a Tree that builds the devices and their attributes.
 * Each test scripts the replies a step will ask for, runs the step, then reads the published
 * attributes back through text, where an unset attribute reads as "(absent)". Table tests build a
 * fresh controller and tree for every row, so no reply or attribute leaks from one row into the
 * next. Identify replies are keyed through driveKey once byTarget has been called for the identify
 * command.
 */
#include "ArraysTestSupport.h"

#include "core/OperationContext.h"
#include "operations/info/ReadArrayInfo.h"

#include <gtest/gtest.h>

#include <limits>

// The array read on hand-written replies: the label, the geometry of the member drives, the
// layout of the logical drives with gaps and free space, the status and the array type.

using namespace ArraysTest;
using Operations::ReadArrayInfo;

namespace {

// Command bytes the scripted controller matches: identify of a member drive, the logical drive
// configuration sense and its status sense. Recorded sends print them in hex, so 0x15 shows as
// "15".
const std::uint8_t IDENTIFY_DRIVE = 0x15, SENSE_CONFIG = 0x50, SENSE_STATUS = 0x12;

// Drive n's identify is addressed by the top byte of the target.
std::uint32_t driveKey(unsigned n)
{
    // Drive 1 gives 16777216, the target seen in the recorded sends. Numbers up to 255 keep
    // distinct keys.
    return n << 24;
}

// The fixture gives each test its own controller and tree. Drive answers are registered by drive
// number rather than by raw target.
struct ArrayRead : testing::Test {
    // Identify answers are matched by their full target, so each member drive can have its own
    // reply.
    ArrayRead() { controller.byTarget(IDENTIFY_DRIVE); }

    void driveAnswers(unsigned n, const Reply& reply) { controller.answer(IDENTIFY_DRIVE, driveKey(n), reply); }
    // The static ReadArrayInfo steps take the Schema::Array view of the device that the tree hands
    // back.
    Schema::Array& arrayOf(const DevicePtr& device) { return as<Schema::Array>(device); }

    ScriptedController controller;
    Tree tree;
};

} // namespace

TEST(ArrayLabel, LettersCountOnPastZ)
{
    // Labels count on like spreadsheet columns: 26 one-letter labels, then 676 two-letter ones
    // from 26 to 701 ("ZZ"), then three letters from 702. The null row removes the number and
    // expects no label at all.
    const struct {
        const char* number;
        const char* label;
    } rows[] = {{"0", "A"}, {"25", "Z"}, {"26", "AA"}, {"27", "AB"}, {"701", "ZZ"}, {"702", "AAA"}, {nullptr, nullptr}};
    for (const auto& row : rows) {
        Tree tree;
        const DevicePtr array = tree.array({}, {});
        if (row.number)
            tree.set(array, "ATTR_NAME_ARRAY_NUMBER", row.number);
        else
            array->RemoveAttribute("ATTR_NAME_ARRAY_NUMBER");
        // publishLabel is given only the array, so the label depends on nothing but the number
        // attribute.
        ReadArrayInfo::publishLabel(as<Schema::Array>(array));
        EXPECT_EQ(row.label ? row.label : "(absent)", text(array, "ATTR_NAME_ARRAY_LABEL")) << (row.number ? row.number : "none");
    }
}

// The smallest OK drive gives the geometry (the first of equal ones); the alignment is the last
// OK drive's physical block against the smallest drive's logical block.
TEST_F(ArrayRead, TheSmallestDriveGivesTheGeometry)
{
    // Drives 1 and 2 tie at 800 blocks. The first one wins, so its reserved value 22 is published
    // rather than 33.
    const DevicePtr array = tree.array({}, {0, 1, 2, 3});
    driveAnswers(0, driveIdentity(1000).le(Drive::RESERVED, 11, 4));
    driveAnswers(1, driveIdentity(800).le(Drive::RESERVED, 22, 4));
    driveAnswers(2, driveIdentity(800).le(Drive::RESERVED, 33, 4));
    // Drive 3 has 512-byte logical blocks with exponent 3, so 512 << 3 = 4096-byte physical
    // blocks. As the last OK drive it sets the alignment: lcm(4096, 512) = 4096.
    driveAnswers(3, driveIdentity(900, 512, 3));
    bool erasing = false;
    EXPECT_TRUE(ReadArrayInfo::readMemberDrives(arrayOf(array), erasing));
    EXPECT_FALSE(erasing);
    EXPECT_EQ("800", text(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"));
    EXPECT_EQ("22", text(array, "ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE"));
    EXPECT_EQ("512", text(array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"));
    EXPECT_EQ("4096", text(array, "ATTR_NAME_ALIGNMENT_SIZE"));
    // The default identity replies report a SAS interface and no shingled recording.
    EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS", text(array, "ATTR_NAME_INTERFACE"));
    EXPECT_EQ("ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE", text(array, "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT"));
    // This controller lacks I/O bypass support, so no acceleration mode is published; the erasing
    // test below sets it.
    EXPECT_EQ("(absent)", text(array, "ATTR_NAME_ACCELERATION_MODE"));
}

namespace {

// One row per member set. largeDrives turns on the controller's greater-than-2TiB support, and ok
// is the expected return of readMemberDrives.
struct MemberCase {
    const char* name;
    std::vector<Reply> drives;
    bool largeDrives;
    const char* total;
    const char* blockSize;
    const char* alignment;
    bool ok;
};

} // namespace

// Block sizes and counts as drives report them, the 4K native and odd ones included: nothing
// traps, a zero or overflowing block leaves the alignment where it was.
TEST(ArrayMembers, GeometryTable)
{
    const std::uint64_t all = 0xFFFFFFFFu;
    // Worked rows: a 0-byte block or 512 << 63 adds nothing, so the alignment keeps its starting
    // 512. A 6000000000-block drive reads as 32-bit all ones unless the controller supports large
    // drives. A missing drive makes the read fail, leaving "0" for both total and block size.
    const MemberCase cases[] = {
        {"4K native", {driveIdentity(500, 4096), driveIdentity(400, 4096)}, false, "400", "4096", "4096", true},
        {"512e: 4096-byte physical blocks", {driveIdentity(500, 512, 3)}, false, "500", "512", "4096", true},
        {"a block size of 0", {driveIdentity(500, 0)}, false, "500", "0", "512", true},
        {"an exponent that shifts the block out of 64 bits", {driveIdentity(500, 512, 63)}, false, "500", "512", "512", true},
        {"32-bit count all ones without large drives", {driveIdentity(6000000000ull)}, false, "4294967295", "512", "512", true},
        {"32-bit count all ones with large drives", {driveIdentity(6000000000ull)}, true, "6000000000", "512", "512", true},
        {"a drive not present", {driveIdentity(500), Reply(Drive::SIZE), driveIdentity(300)}, false, "0", "0", "512", false},
    };
    (void)all;
    // A fresh controller and tree per row, so replies scripted for one row cannot answer another.
    for (const MemberCase& c : cases) {
        ScriptedController controller;
        controller.byTarget(IDENTIFY_DRIVE);
        Tree tree;
        // Only the large-drive row sets this controller attribute, which lifts the 32-bit cap on
        // the block count.
        if (c.largeDrives)
            tree.set(tree.controller, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                     "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
        std::vector<unsigned> numbers;
        // Drive n answers at driveKey(n), and the array lists drives 0 to size-1 in that same
        // order.
        for (unsigned n = 0; n < c.drives.size(); ++n) {
            controller.answer(IDENTIFY_DRIVE, driveKey(n), c.drives[n]);
            numbers.push_back(n);
        }
        const DevicePtr array = tree.array({}, numbers);
        bool erasing = false;
        EXPECT_EQ(c.ok, ReadArrayInfo::readMemberDrives(as<Schema::Array>(array), erasing)) << c.name;
        EXPECT_EQ(c.total, text(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE")) << c.name;
        EXPECT_EQ(c.blockSize, text(array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE")) << c.name;
        EXPECT_EQ(c.alignment, text(array, "ATTR_NAME_ALIGNMENT_SIZE")) << c.name;
        if (!c.ok) {
            // The walk stops at the missing drive; the interface comes from the first present one.
            EXPECT_EQ((std::vector<std::string>{"15:0", "15:16777216", "15:0"}), controller.sends) << c.name;
            EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS", text(array, "ATTR_NAME_INTERFACE")) << c.name;
        }
    }
}

// With no member drives the minimum search never runs. The total keeps its uint64 maximum, the
// block size 0 and the alignment 512, and no interface is published.
TEST_F(ArrayRead, AnArrayWithoutDataDrivesKeepsTheStartingValues)
{
    const DevicePtr array = tree.array({}, {});
    bool erasing = false;
    EXPECT_TRUE(ReadArrayInfo::readMemberDrives(arrayOf(array), erasing));
    EXPECT_EQ(std::to_string(std::numeric_limits<std::uint64_t>::max()), text(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"));
    EXPECT_EQ("0", text(array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"));
    EXPECT_EQ("512", text(array, "ATTR_NAME_ALIGNMENT_SIZE"));
    EXPECT_EQ("(absent)", text(array, "ATTR_NAME_INTERFACE"));
}

TEST_F(ArrayRead, AnErasingDriveAndTheAccelerationModeAreReported)
{
    // I/O bypass support on the controller is what allows an acceleration mode to be published at
    // all.
    tree.set(tree.controller, "ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE");
    const DevicePtr array = tree.array({}, {0}, 0, {}, {}, true);
    // The flag 0x10 in the two-byte EXTRA_FLAGS field marks the drive as erasing, the same value
    // the status table uses.
    driveAnswers(0, driveIdentity(100).le(Drive::EXTRA_FLAGS, 0x10, 2));
    bool erasing = false;
    // The return value is not checked here; only the erasing output and the published mode matter.
    ReadArrayInfo::readMemberDrives(arrayOf(array), erasing);
    EXPECT_TRUE(erasing);
    EXPECT_EQ("ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH", text(array, "ATTR_NAME_ACCELERATION_MODE"));
}

// Worked values: gcd(512, 384) = 128, so 512 * 384 / 128 = 1536. A zero operand yields the other
// operand, two zeros yield 0, and a product past 64 bits (3 * 2^63) also yields 0.
TEST(ArrayMembers, LeastCommonMultipleSkipsZerosAndNeverOverflows)
{
    EXPECT_EQ(4096u, ReadArrayInfo::leastCommonMultiple(4096, 512));
    EXPECT_EQ(1536u, ReadArrayInfo::leastCommonMultiple(512, 3 * 128));
    EXPECT_EQ(512u, ReadArrayInfo::leastCommonMultiple(0, 512));
    EXPECT_EQ(512u, ReadArrayInfo::leastCommonMultiple(512, 0));
    EXPECT_EQ(0u, ReadArrayInfo::leastCommonMultiple(0, 0));
    EXPECT_EQ(0u, ReadArrayInfo::leastCommonMultiple(std::uint64_t(1) << 63, 3)) << "does not fit in 64 bits";
}

// The array's smallest data drive is set to 1000 blocks. A spare of equal size passes, and only
// spares listed by the array are compared.
TEST_F(ArrayRead, SparesAreCheckedAgainstTheSmallestDataDrive)
{
    const DevicePtr array = tree.array({}, {0}, 0, {4, 5});
    tree.set(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000");
    const DevicePtr big = tree.physicalDrive(4, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    tree.set(big, "ATTR_NAME_TOTAL_BLOCKS", "1000");
    const DevicePtr unknown = tree.physicalDrive(5, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    EXPECT_TRUE(ReadArrayInfo::checkSpareDriveSize(arrayOf(array))) << "a spare without a size does not count";
    // One block short of the data drive is enough to fail the check.
    tree.set(unknown, "ATTR_NAME_TOTAL_BLOCKS", "999");
    EXPECT_FALSE(ReadArrayInfo::checkSpareDriveSize(arrayOf(array)));
    // Drive 6 is a spare the array does not list, so its 1-block size is ignored once drive 5 is
    // large again.
    const DevicePtr other = tree.physicalDrive(6, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    tree.set(other, "ATTR_NAME_TOTAL_BLOCKS", "1");
    tree.set(unknown, "ATTR_NAME_TOTAL_BLOCKS", "5000");
    EXPECT_TRUE(ReadArrayInfo::checkSpareDriveSize(arrayOf(array))) << "another array's spare";
}

TEST_F(ArrayRead, ADataDriveFailedByPredictiveSpareActivationIsFound)
{
    const DevicePtr array = tree.array({}, {0, 1});
    // Drive 1 is in the array's list; drive 7 is not, so its PSA failure must not count.
    const DevicePtr member = tree.physicalDrive(1);
    const DevicePtr outsider = tree.physicalDrive(7);
    tree.set(outsider, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA");
    EXPECT_FALSE(ReadArrayInfo::hasFailedDriveFromPredictiveSpare(arrayOf(array)));
    tree.set(member, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA");
    EXPECT_TRUE(ReadArrayInfo::hasFailedDriveFromPredictiveSpare(arrayOf(array)));
}

namespace {

// Logical drive n at `offset` with `blocks` per drive and alignment exponent `exponent`.
struct Placed {
    // Fields of one placed logical drive: the number selects its bit in the logical drive map and
    // its scripted replies; the others are in member-drive blocks, plus the raw alignment exponent
    // byte.
    unsigned number;
    std::uint64_t offset;
    std::uint64_t blocks;
    unsigned exponent;
};

// One layout row: the array's block size and alignment as attribute strings, the placed logical
// drives, and attribute name and expected value pairs.
struct LayoutCase {
    const char* name;
    const char* blockSize;
    const char* alignment;
    std::vector<Placed> drives;
    std::vector<std::pair<const char*, const char*>> expected;
};

// Builds an array over member drives 0 to 2 whose map holds only the row's logical drives. Each
// gets a configuration and an OK status reply, and the array's geometry attributes are set the way
// readMemberDrives would leave them.
DevicePtr laidOut(Tree& tree, ScriptedController& controller, const LayoutCase& c)
{
    DevicePtr array = tree.array({0, 1, 2, 3}, {0, 1, 2});
    // The map is reached through a const accessor, so it is cast to be rewritten. reset clears
    // whatever the tree put there first.
    LogicalDriveMap& map = const_cast<LogicalDriveMap&>(as<Schema::Array>(array).GetLogicalDriveMap());
    map.reset();
    for (const Placed& drive : c.drives) {
        // Sets bit number % 8 of byte number / 8; for example, logical drive 1 sets 0x02 in byte
        // 0.
        map.data()[drive.number / 8] = static_cast<unsigned char>(map.data()[drive.number / 8] | 1u << (drive.number % 8));
        Reply config = configuration({0, 1, 2}, drive.offset, drive.blocks);
        // The exponent goes straight into the ALIGNMENT byte, so out-of-range values such as 60
        // can be scripted.
        config.byte(Config::ALIGNMENT, static_cast<std::uint8_t>(drive.exponent));
        controller.answer(SENSE_CONFIG, drive.number, config);
        controller.answer(SENSE_STATUS, drive.number, status());
    }
    tree.set(array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", c.blockSize);
    tree.set(array, "ATTR_NAME_ALIGNMENT_SIZE", c.alignment);
    // 100000 blocks per drive with nothing reserved leave free space on each of the three members
    // of 100000 minus the end of the last logical drive.
    tree.set(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000");
    tree.set(array, "ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0");
    return array;
}

} // namespace

// The layout of logical drives on the member drives, in member-drive blocks.
TEST(ArrayLayout, GapsAlignmentAndFreeSpace)
{
    const char* const UNALIGNED = "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES";
    // Worked rows: 1002 = 0b1111101010 has lowest set bit 1, so offsets align to 2 blocks of 512,
    // 1024 bytes. Holes of 1048 and 5144 blocks fall on either side of the alignment, and free
    // space is 3 * (100000 - 3048) = 290856. In the 4K row, offset 100 has lowest set bit 2: 4 *
    // 4096 = 16384. 0xFFFFFFFF + 0xFFFFFFFF = 8589934590 lies past the drive, so nothing is free.
    const LayoutCase cases[] = {
        // Packed: 1002 is no multiple of 8 blocks (4096 bytes), its lowest bit is bit 1.
        {"packed, unaligned",
         "512",
         "4096",
         {{0, 0, 1002, 0}, {1, 1002, 500, 0}},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "(absent)"},
          {UNALIGNED, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"},
          {"ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", "1024"},
          {"ATTR_NAME_NEXT_DATA_OFFSET", "1504"},
          {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"},
          {"ATTR_NAME_FREE_BLOCKS", "295464"}}},
        // A hole smaller than the logical drive's own alignment is no gap.
        {"a hole within the alignment",
         "512",
         "512",
         {{0, 0, 1000, 11}, {1, 2048, 1000, 11}},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "(absent)"}, {UNALIGNED, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"},
          {"ATTR_NAME_NEXT_DATA_OFFSET", "3048"}, {"ATTR_NAME_FREE_BLOCKS", "290856"}}},
        {"a hole past the alignment",
         "512",
         "512",
         {{0, 0, 1000, 11}, {1, 6144, 1000, 11}},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}, {"ATTR_NAME_NEXT_DATA_OFFSET", "7144"},
          {"ATTR_NAME_FREE_BLOCKS", "278568"}}},
        // 4K native drives: a 512-byte alignment is smaller than a block; an exponent of 55 or
        // more is no alignment at all. Neither divides by zero.
        {"4K native, alignment under a block",
         "4096",
         "4096",
         {{0, 0, 100, 0}, {1, 100, 100, 60}},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "(absent)"}, {UNALIGNED, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"},
          {"ATTR_NAME_NEXT_DATA_OFFSET", "200"}, {"ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", "16384"}}},
        {"a block size of 0 reads as 512, an alignment of 0 as one block",
         "0",
         "0",
         {{0, 0, 10, 0}, {1, 10, 10, 0}},
         {{"ATTR_NAME_NEXT_DATA_OFFSET", "20"}, {"ATTR_NAME_FREE_BLOCKS", "299940"}}},
        {"offsets and sizes at the top of 64 bits",
         "512",
         "512",
         {{0, 0xFFFFFFFF, 0xFFFFFFFF, 0}},
         {{"ATTR_NAME_NEXT_DATA_OFFSET", "8589934590"}, {"ATTR_NAME_FREE_BLOCKS", "0"}}},
    };
    for (const LayoutCase& c : cases) {
        ScriptedController controller;
        Tree tree;
        const DevicePtr array = laidOut(tree, controller, c);
        bool erasing = false, initializing = false;
        Core::OperationReturn result;
        // The result is checked for success, and the published attributes are compared one pair at
        // a time.
        ReadArrayInfo::readLayout(as<Schema::Array>(array), false, erasing, initializing, result);
        EXPECT_TRUE(result.IsSuccess()) << c.name;
        for (const auto& expected : c.expected)
            EXPECT_EQ(expected.second, text(array, expected.first)) << c.name << ": " << expected.first;
    }
}

TEST_F(ArrayRead, AnArrayWithoutLogicalDrivesIsAllFree)
{
    // The array's logical drive map has none set, so readLayout sends nothing. Free space is 3 *
    // (1000 - 10) = 2970 and the next offset is 0.
    const DevicePtr array = tree.array({}, {0, 1, 2});
    tree.set(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000");
    tree.set(array, "ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "10");
    bool erasing = false, initializing = false;
    Core::OperationReturn result;
    ReadArrayInfo::readLayout(arrayOf(array), true, erasing, initializing, result);
    EXPECT_EQ("0", text(array, "ATTR_NAME_NEXT_DATA_OFFSET"));
    EXPECT_EQ("2970", text(array, "ATTR_NAME_FREE_BLOCKS"));
    EXPECT_TRUE(controller.sends.empty());
}

TEST_F(ArrayRead, LayoutFlagsAndAFailedRead)
{
    // Multi-path support on the controller is needed for the multi-domain status to be published.
    tree.set(tree.controller, "ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
    const DevicePtr array = tree.array({0, 1}, {0, 1});
    tree.set(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000");
    Reply ft = configuration({0, 1}, 0, 100);
    // A non-zero fault tolerance in logical drive 0's configuration makes the array report a
    // fault-tolerant drive.
    ft.le(Config::FAULT_TOLERANCE, 2, 2);
    controller.answer(SENSE_CONFIG, 0, ft);
    controller.answer(SENSE_STATUS, 0, status(18).byte(Status::CABLING, 0x02)); // initialising, a path down
    controller.answer(SENSE_CONFIG, 1, configuration({0, 1}, 100, 100));
    controller.answer(SENSE_STATUS, 1, status(15));                             // erasing
    bool erasing = false, initializing = false;
    Core::OperationReturn result;
    ReadArrayInfo::readLayout(arrayOf(array), true, erasing, initializing, result);
    // Each flag comes from a different logical drive, so readLayout must set the outputs without
    // clearing them between drives.
    EXPECT_TRUE(erasing && initializing);
    EXPECT_EQ("ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE", text(array, "ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE"));
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", text(array, "ATTR_NAME_MULTI_DOMAIN_STATUS"));
    EXPECT_EQ("0", text(array, "ATTR_NAME_FREE_BLOCKS")) << "members not all OK";

    // From now on, a configuration request for logical drive 1 is refused.
    controller.refuse(SENSE_CONFIG, 1);
    Core::OperationReturn failed;
    ReadArrayInfo::readLayout(arrayOf(array), false, erasing, initializing, failed);
    EXPECT_FALSE(failed.IsSuccess());
    // The last-deleteable attribute is removed before the drives are read, so a failed read leaves
    // it unset. The multi-domain status from the first read stays.
    EXPECT_EQ("(absent)", text(array, "ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE")) << "removed, not published again";
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", text(array, "ATTR_NAME_MULTI_DOMAIN_STATUS"));
}

namespace {

// One status row: members failed through the failed-drive map, whether drive 1 answers identify,
// drive 0's extra flags, logical drive 1's offset, its unit status byte, the spare's block count
// and the expected array status.
struct StatusCase {
    const char* name;
    std::vector<unsigned> failed;
    bool drivePresent;
    std::uint16_t extraFlags;
    std::uint64_t secondOffset;
    std::uint8_t unitStatus;
    const char* spare;
    const char* status;
};

} // namespace

// The first condition that holds decides the array's status.
TEST(ArrayStatus, PrecedenceTable)
{
    // The rows are ordered by precedence. Each adds one condition to an otherwise healthy array,
    // except the second, which shows a failed drive beating initialising (status 18).
    const StatusCase cases[] = {
        {"all well", {}, true, 0, 100, 0, "200000", "ATTR_VALUE_STATUS_OK"},
        {"a failed drive wins over initialising", {1}, true, 0, 100, 18, "200000",
         "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE"},
        {"a member not present", {}, false, 0, 100, 0, "200000", "ATTR_VALUE_STATUS_FAILED"},
        {"an erasing drive", {}, true, 0x10, 100, 0, "200000", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"},
        {"a gap", {}, true, 0, 50000, 0, "200000", "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS"},
        {"a spare too small", {}, true, 0, 100, 0, "10", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"},
        {"initialising", {}, true, 0, 100, 18, "200000", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"},
    };
    for (const StatusCase& c : cases) {
        ScriptedController controller;
        controller.byTarget(IDENTIFY_DRIVE);
        Tree tree;
        tree.set(tree.controller, "ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                 "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE");
        // Array number 0, hence label "A". It has two logical drives, two member drives and spare
        // 5.
        const DevicePtr array = tree.array({0, 1}, {0, 1}, 0, {5}, {});
        if (!c.failed.empty())
            const_cast<PhysicalDriveMap&>(as<Schema::Array>(array).GetFailedDriveMap()).data()[0] = 0x02;
        // Row values: 10 blocks against the 100000-block data drives makes the spare too small;
        // 200000 passes.
        tree.set(tree.physicalDrive(5, Schema::PhysicalDrive::DRIVE_TYPE_SPARE), "ATTR_NAME_TOTAL_BLOCKS", c.spare);
        Reply present = driveIdentity(100000).le(Drive::EXTRA_FLAGS, c.extraFlags, 2);
        controller.answer(IDENTIFY_DRIVE, driveKey(0), present);
        // An identify reply of bare size stands for a drive that is not present, as in the member
        // table.
        controller.answer(IDENTIFY_DRIVE, driveKey(1), c.drivePresent ? driveIdentity(100000) : Reply(Drive::SIZE));
        controller.answer(SENSE_CONFIG, 0, configuration({0, 1}, 0, 100).byte(Config::ALIGNMENT, 0));
        // An offset of 100 packs logical drive 1 right after logical drive 0; 50000 leaves a gap.
        controller.answer(SENSE_CONFIG, 1, configuration({0, 1}, c.secondOffset, 100));
        controller.answer(SENSE_STATUS, 0, status());
        controller.answer(SENSE_STATUS, 1, status(c.unitStatus));
        Operations::ReadArrayInfo read;
        // The full visit runs in the default context. The last two checks show that neither the
        // predictive-spare attribute nor the array type is published in it.
        EXPECT_TRUE(read.visit(as<Schema::Array>(array)).IsSuccess()) << c.name;
        EXPECT_EQ(c.status, text(array, "ATTR_NAME_STATUS")) << c.name;
        EXPECT_EQ("A", text(array, "ATTR_NAME_ARRAY_LABEL")) << c.name;
        EXPECT_EQ("(absent)", text(array, "ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD")) << c.name;
        EXPECT_EQ("(absent)", text(array, "ATTR_NAME_ARRAY_TYPE")) << c.name;
    }
}

TEST_F(ArrayRead, APredictiveSpareFailureIsPublishedWhereTheControllerRebuildsPredictively)
{
    // With predictive spare rebuild enabled on the controller, the flag is published even for an
    // empty array, and it reads false.
    tree.set(tree.controller, "ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    const DevicePtr array = tree.array({}, {});
    Operations::ReadArrayInfo read;
    read.visit(arrayOf(array));
    EXPECT_EQ("ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE",
              text(array, "ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD"));
}

namespace {

struct TypeCase {
    const char* name;
    // Each entry becomes a logical drive of the array, numbered by position.
    std::vector<const char*> driveTypes; // null: no type attribute
    // Partner logical drives are numbered from 10, inside an array numbered 1.
    std::vector<const char*> partnerTypes; // logical drives of the partner's array; empty: no partner
    const char* arrayType;
    // The tests treat null as unchanged: each drive keeps the type it was given, or stays unset.
    const char* resetTo; // what every logical drive of the array reads afterwards; null: unchanged
};

const char* const DATA = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
const char* const PRIMARY = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
const char* const BACKUP = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
const char* const ORPHAN = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
const char* const CACHE = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";

} // namespace

// The bottom-up pass types the array from its logical drives, and a split-mirror side whose
// other side does not hold as many logical drives is no split mirror.
TEST(ArrayType, FromTheLogicalDrivesTypes)
{
    // Worked rows: a primary pairs only when the partner array holds as many logical drives, two
    // against two. One against two fails, and the drives are reset to data. A backup whose partner
    // holds three, or that has no partner, becomes an orphan, and its drives are rewritten as
    // orphans. Data before primary reads as mixed, giving a data array.
    const TypeCase cases[] = {
        {"no logical drive", {}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA", nullptr},
        {"primary, then data; partner pairs", {PRIMARY, DATA}, {BACKUP, BACKUP}, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY", nullptr},
        {"primary whose pairing fails", {PRIMARY, DATA}, {BACKUP}, "ATTR_VALUE_ARRAY_TYPE_DATA", DATA},
        {"data, then primary: mixed", {DATA, PRIMARY}, {BACKUP, BACKUP}, "ATTR_VALUE_ARRAY_TYPE_DATA", DATA},
        {"backup pairing with two", {BACKUP, BACKUP}, {PRIMARY, PRIMARY}, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP", nullptr},
        {"backup, partner holds three", {BACKUP, BACKUP}, {PRIMARY, PRIMARY, PRIMARY}, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", ORPHAN},
        {"backup without a partner", {BACKUP}, {}, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", ORPHAN},
        {"an orphan later", {BACKUP, ORPHAN}, {PRIMARY, PRIMARY}, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", nullptr},
        {"a logical drive without a type", {PRIMARY, nullptr}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA", nullptr},
        {"cache", {CACHE}, {}, "ATTR_VALUE_ARRAY_TYPE_CACHE", nullptr},
    };
    for (const TypeCase& c : cases) {
        Tree tree;
        const DevicePtr array = tree.array({}, {0});
        std::vector<DevicePtr> drives;
        for (std::size_t i = 0; i < c.driveTypes.size(); ++i) {
            drives.push_back(tree.logicalDrive(array, static_cast<unsigned short>(i)));
            if (c.driveTypes[i])
                tree.set(drives.back(), "ATTR_NAME_LOGICAL_DRIVE_TYPE", c.driveTypes[i]);
        }
        if (!drives.empty()) {
            // Logical drive 0's SIGNATURE_OTHER of 200 matches the SIGNATURE of the partner's
            // first logical drive; that is how the two sides find each other.
            tree.set(drives[0], "ATTR_NAME_SIGNATURE", "100");
            tree.set(drives[0], "ATTR_NAME_SIGNATURE_OTHER", "200");
        }
        if (!c.partnerTypes.empty()) {
            const DevicePtr other = tree.array({}, {1}, 1);
            for (std::size_t i = 0; i < c.partnerTypes.size(); ++i) {
                const DevicePtr partner = tree.logicalDrive(other, static_cast<unsigned short>(10 + i));
                tree.set(partner, "ATTR_NAME_LOGICAL_DRIVE_TYPE", c.partnerTypes[i]);
                if (i == 0)
                    tree.set(partner, "ATTR_NAME_SIGNATURE", "200");
            }
        }
        Operations::ReadArrayInfo read;
        // The bottom-up context makes the visit type the array and nothing else, so no status is
        // published.
        read.setContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(Core::OperationContext::MODE_BOTTOM_UP)));
        EXPECT_TRUE(read.visit(as<Schema::Array>(array)).IsSuccess()) << c.name;
        EXPECT_EQ(c.arrayType, text(array, "ATTR_NAME_ARRAY_TYPE")) << c.name;
        EXPECT_EQ("(absent)", text(array, "ATTR_NAME_STATUS")) << c.name << ": the bottom-up pass reads nothing else";
        // Checks every logical drive of the array, to confirm that a failed pairing rewrites all
        // of them and a successful one touches none.
        for (std::size_t i = 0; i < drives.size(); ++i)
            EXPECT_EQ(c.resetTo ? c.resetTo : (c.driveTypes[i] ? c.driveTypes[i] : "(absent)"),
                      text(drives[i], "ATTR_NAME_LOGICAL_DRIVE_TYPE"))
                << c.name << ": logical drive " << i;
    }
}

TEST(ArrayType, ACacheArrayKeepsItsType)
{
    Tree tree;
    const DevicePtr array = tree.array({}, {0});
    // The array is preset as a cache array while its logical drive is marked data;
    // publishArrayType still leaves the cache type in place.
    tree.set(array, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
    tree.set(tree.logicalDrive(array, 0), "ATTR_NAME_LOGICAL_DRIVE_TYPE", DATA);
    ReadArrayInfo::publishArrayType(as<Schema::Array>(array));
    EXPECT_EQ("ATTR_VALUE_ARRAY_TYPE_CACHE", text(array, "ATTR_NAME_ARRAY_TYPE"));
}
