/*
 * Checks the static steps of ReadLogicalDriveInfo that turn a configuration reply into attributes
 * on logical drive 3 of a test tree. The fixture scripts the controller's identify answer and
 * copies a Reply into a buffer typed as the configuration before passing it to the identity,
 * geometry or full-stripe step. The table tests rerun one step over several rows on the same
 * drive, so each row relies on the step replacing or removing what the row before published.
 * Results are read back as text and compared with "(absent)" where no attribute may be set.
 */
#include "ArraysTestSupport.h"

#include "operations/info/ReadLogicalDriveInfo.h"

#include <gtest/gtest.h>

// What the logical-drive read takes from the configuration: identity, RAID level, parity
// layout, names, geometry and the full stripe.

using namespace ArraysTest;
using Operations::ReadLogicalDriveInfo;

namespace {

// The identity step takes the label and identifier from this command's reply, so every test that
// calls identity() scripts an answer for it first.
const std::uint8_t IDENTIFY_LOGICAL_DRIVE = 0x10;

struct LogicalDriveConfig : testing::Test {
    // Members are built in declaration order, so controller and tree exist before array and drive
    // are made from tree.
    LogicalDriveConfig() : array(tree.array({3}, {0, 1, 2, 3})), drive(tree.logicalDrive(array, 3)) {}

    Schema::LogicalDrive& logical() { return as<Schema::LogicalDrive>(drive); }
    void identity(const Reply& config) { ReadLogicalDriveInfo::readIdentityAndConfiguration(logical(), Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>(bytes(config))); }
    void geometry(const Reply& config) { ReadLogicalDriveInfo::publishGeometry(logical(), bytes(config)); }
    void fullStripe(const Reply& config) { ReadLogicalDriveInfo::publishFullStripeSize(logical(), bytes(config)); }

    // The buffer is sized by the reply's byte count, not by the structure, so the memcpy of every
    // reply byte fits the buffer.
    static Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> bytes(const Reply& reply)
    {
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> held(static_cast<unsigned>(reply.bytes.size()));
        std::memcpy(held.get(), reply.bytes.data(), reply.bytes.size());
        return held;
    }

    ScriptedController controller;
    Tree tree;
    DevicePtr array;
    DevicePtr drive;
};

// Builds a 512-byte identify reply with the label written from byte 30 on, cut at 64 bytes; e.g.
// "DATA" fills bytes 30 to 33 and the rest stays as Reply(512) left it.
Reply labelled(const std::string& label)
{
    Reply r(512);
    for (std::size_t i = 0; i < label.size() && i < 64; ++i)
        r.bytes[30 + i] = static_cast<std::uint8_t>(label[i]);
    return r;
}

} // namespace

TEST_F(LogicalDriveConfig, TheVolumeLabelIsCleanedFromItsEnd)
{
    const struct {
        const char* what;
        std::string label;
        const char* name;
    } rows[] = {
        {"text and zeros", std::string("DATA"), "DATA"},
        {"a zero between", std::string("A\0B", 3), "A B"},
        {"unprintable bytes at the end are dropped", std::string("AB\x01\x7F", 4), "AB"},
        {"unprintable bytes inside are blanks", std::string("A\x01\x02Z", 4), "A  Z"},
        {"the last byte set keeps every byte", std::string(63, '\0') + "Z", nullptr},
        {"nothing", std::string(), "(absent)"},
    };
    // The same drive serves every row, so the name is removed after each check and a later
    // "(absent)" row cannot pass on a leftover value.
    for (const auto& row : rows) {
        controller.answer(IDENTIFY_LOGICAL_DRIVE, labelled(row.label));
        identity(configuration({0}));
        // A null name stands for the row whose 64th byte is set: the 63 zeros before it become
        // blanks and nothing is trimmed, giving 63 spaces then "Z".
        const std::string expected = row.name ? row.name : std::string(63, ' ') + "Z";
        EXPECT_EQ(expected, text(drive, "ATTR_NAME_LOGICAL_DRIVE_NAME")) << row.what;
        drive->RemoveAttribute("ATTR_NAME_LOGICAL_DRIVE_NAME");
    }
}

TEST_F(LogicalDriveConfig, TheIdentifierComesFromThePage83BytesOfTheIdentify)
{
    Reply id(512);
    // Bytes 102 to 117 make 16 bytes printed as 32 hex digits: 60 0A 0B, twelve zero bytes, then
    // FF.
    id.text(102, "\x60\x0A\x0B").byte(117, 0xFF);
    controller.answer(IDENTIFY_LOGICAL_DRIVE, id);
    identity(configuration({0}));
    EXPECT_EQ("600A0B000000000000000000000000FF", text(drive, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER"));
    // All zero: the page of the volume itself is asked (here it does not answer), and no
    // identifier stays from before.
    controller.answer(IDENTIFY_LOGICAL_DRIVE, Reply(512));
    // The same drive is read again, so an identifier published by the first call must be removed,
    // not kept.
    identity(configuration({0}));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER"));
}

namespace {

// One row: the fault tolerance, distribution and drive-count fields written into the
// configuration, the RAID value expected, and whether parity attributes should appear.
struct RaidCase {
    std::uint8_t faultTolerance;
    std::uint8_t distribution;
    std::uint16_t drives;
    const char* raid;
    bool parity;
};

} // namespace

TEST_F(LogicalDriveConfig, RaidLevelsAndTheirParityLayout)
{
    const RaidCase rows[] = {
        {0, 2, 0, "ATTR_VALUE_RAID_0", false},   {1, 2, 1, "ATTR_VALUE_RAID_4", true},
        {2, 2, 1, "ATTR_VALUE_RAID_1", false},   {2, 2, 2, "ATTR_VALUE_RAID_10", false},
        {3, 2, 1, "ATTR_VALUE_RAID_5", true},    {3, 7, 2, "ATTR_VALUE_RAID_50", true},
        {4, 2, 1, "ATTR_VALUE_RAID_51", true},   {5, 2, 2, "ATTR_VALUE_RAID_6", true},
        {5, 7, 4, "ATTR_VALUE_RAID_60", true},   {6, 2, 2, "ATTR_VALUE_RAID_1KXM", true},
        {6, 2, 4, "ATTR_VALUE_RAID_10KXM", true},
    };
    // One zeroed identify answer serves all rows, since only the configuration changes.
    controller.answer(IDENTIFY_LOGICAL_DRIVE, Reply(512));
    for (const RaidCase& row : rows) {
        Reply config = configuration({0});
        config.le(Config::FAULT_TOLERANCE, row.faultTolerance, 2).byte(Config::DISTRIBUTION, row.distribution);
        config.le(Config::FT_DRIVES, row.drives, 2).byte(Config::PARITY_GROUPS, 3);
        // Parity shift and mode are written the same way in every row; the parity attributes are
        // expected only on rows marked parity, and absent on the others.
        config.byte(Config::PARITY_SHIFT, 64).byte(Config::PARITY_MODE, 0xF3);
        identity(config);
        EXPECT_EQ(row.raid, text(drive, "ATTR_NAME_RAID"));
        // The group count of 3 is published only for the rows with distribution 7, the RAID 50 and
        // RAID 60 rows.
        EXPECT_EQ(row.distribution == 7 ? "3" : "(absent)", text(drive, "ATTR_NAME_PARITY_GROUP_COUNT")) << row.raid;
        EXPECT_EQ(row.parity ? "ATTR_VALUE_PARITY_SHIFT_NEVER" : "(absent)", text(drive, "ATTR_NAME_PARITY_SHIFT")) << row.raid;
        EXPECT_EQ(row.parity ? "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC" : "(absent)",
                  text(drive, "ATTR_NAME_PARITY_DISTRIBUTION"))
            << row.raid;
    }
}

TEST_F(LogicalDriveConfig, FlagsSignaturesOffsetAndTimeStamp)
{
    controller.answer(IDENTIFY_LOGICAL_DRIVE, Reply(512));
    Reply config = configuration({0}, 0xFFFFFFFF);
    config.le(Config::SIGNATURE, 0xFEEDF00D, 4).le(Config::OTHER_SIGNATURE, 7, 4).byte(Config::BIOS_FLAGS, 0x03);
    config.byte(Config::DRIVE_MIX, 1).byte(Config::MORE_UNIT_FLAGS, 0x01).byte(Config::CONFIGURATION_FLAGS, 0x01);
    // The backup time packs year, month, day, hour and minute into shifted fields: 2015, 3, 7, 9
    // and 5 read back as "2015-03-07 09:05".
    config.le(Config::BACKUP_TIME, (2015u << 20) | (3u << 16) | (7u << 11) | (9u << 6) | 5u, 4);
    // The 8-byte offset is published only once the controller reports support for drives over 2
    // TiB; until then the 32-bit value is used.
    config.le(Config::EXTENDED_OFFSET, 6000000000ull, 8);
    identity(config);
    EXPECT_EQ("4277006349", text(drive, "ATTR_NAME_SIGNATURE"));
    EXPECT_EQ("7", text(drive, "ATTR_NAME_SIGNATURE_OTHER"));
    EXPECT_EQ("ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE", text(drive, "ATTR_NAME_IS_VOLUME_HIDDEN"));
    EXPECT_EQ("ATTR_VALUE_BOOT_SUPPORT_DISABLED", text(drive, "ATTR_NAME_BOOT_SUPPORT"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_MIX_TRUE", text(drive, "ATTR_NAME_DRIVE_MIX"));
    EXPECT_EQ("ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", text(drive, "ATTR_NAME_SPARE_REBUILD_MODE"));
    EXPECT_EQ("2015-03-07 09:05", text(drive, "ATTR_NAME_BACKUP_TIMESTAMP"));
    EXPECT_EQ("ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", text(drive, "ATTR_NAME_STATE"));
    EXPECT_EQ("4294967295", text(drive, "ATTR_NAME_DATA_OFFSET")) << "without drives over 2 TiB";
    tree.set(tree.controller, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
             "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
    // Reading the same configuration again after the controller attribute is set switches the
    // offset to the 8-byte field.
    identity(config);
    EXPECT_EQ("6000000000", text(drive, "ATTR_NAME_DATA_OFFSET"));
}

TEST_F(LogicalDriveConfig, AnEncryptedVolumeOnAnAcceleratedArrayWarnsWhereTheControllerCannotMixThem)
{
    controller.answer(IDENTIFY_LOGICAL_DRIVE, Reply(512));
    // The warning needs all three: an accelerated array, a controller that cannot mix, and the
    // drive's own encryption attribute.
    tree.set(array, "ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH");
    tree.set(tree.controller, "ATTR_NAME_ENCRYPTION_MERVO_MIXING_SUPPORTED", "ATTR_VALUE_ENCRYPTION_MERVO_MIXING_SUPPORTED_FALSE");
    identity(configuration({0}));
    // The identity step does not set encryption itself, so without the drive attribute no warning
    // appears.
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_ENCRYPTION_MERVO_MIXING_WARNING")) << "no encryption read yet";
    tree.set(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON");
    identity(configuration({0}));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_MERVO_MIXING_WARNING_TRUE", text(drive, "ATTR_NAME_ENCRYPTION_MERVO_MIXING_WARNING"));
}

namespace {

// One row: the block size and alignment exponent written, the data offset, and the alignment text
// expected.
struct GeometryCase {
    const char* name;
    std::uint16_t blockSize;
    unsigned exponent;
    std::uint64_t offset;
    const char* alignment;
};

} // namespace

TEST_F(LogicalDriveConfig, AlignmentKeepsToTheDataOffset)
{
    // The rows expect the block size times 2^exponent when the offset is a multiple of 2^exponent,
    // and the block size alone otherwise: 2048 with exponent 3 gives 512·8 = 4096, while 2049 or 0
    // gives 512. An exponent of 60 would shift 512 past 64 bits, and a block size of 0 is counted
    // as 512.
    const GeometryCase rows[] = {
        {"aligned offset", 512, 3, 2048, "4096"},
        {"offset off the alignment", 512, 3, 2049, "512"},
        {"offset 0", 512, 3, 0, "512"},
        {"block size 0 reads as 512", 0, 11, 4096, "1048576"},
        {"an alignment under a block", 4096, 0, 8, "4096"},
        {"an exponent past 64 bits", 512, 60, 2048, "512"},
    };
    for (const GeometryCase& row : rows) {
        // Four drives of 1000 blocks each, with the row's data offset.
        Reply config = configuration({0, 1, 2, 3}, row.offset, 1000);
        config.le(Config::BLOCK_SIZE, row.blockSize, 2).byte(Config::ALIGNMENT, static_cast<std::uint8_t>(row.exponent));
        geometry(config);
        EXPECT_EQ(row.alignment, text(drive, "ATTR_NAME_ALIGNMENT_SIZE")) << row.name;
        EXPECT_EQ(row.blockSize == 0 ? "512" : std::to_string(row.blockSize), text(drive, "ATTR_NAME_BLOCK_SIZE")) << row.name;
    }
}

TEST_F(LogicalDriveConfig, SizesAndTheEmulatedGeometry)
{
    // Total blocks are the 4 drives times 1000 blocks per drive, 4000.
    Reply config = configuration({0, 1, 2, 3}, 0, 1000);
    config.le(Config::CYLINDERS, 1023, 2).byte(Config::HEADS, 255).byte(Config::SECTORS, 63);
    // With this property byte set, the 8-byte block count is published as useable blocks and the
    // drive is marked big, while the 32-bit count holds 0xFFFFFFFF.
    config.le(Config::BLOCKS_ON_VOLUME, 0xFFFFFFFF, 4).le(Config::BIG_BLOCKS, 8000000000ull, 8).byte(Config::PROPERTY, 0x01);
    geometry(config);
    EXPECT_EQ("255", text(drive, "ATTR_NAME_HEADS"));
    EXPECT_EQ("63", text(drive, "ATTR_NAME_SECTORS"));
    EXPECT_EQ("1023", text(drive, "ATTR_NAME_CYLINDERS"));
    EXPECT_EQ("4000", text(drive, "ATTR_NAME_TOTAL_BLOCKS"));
    EXPECT_EQ("1000", text(drive, "ATTR_NAME_BLOCKS_PER_DRIVE"));
    EXPECT_EQ("8000000000", text(drive, "ATTR_NAME_USEABLE_BLOCKS"));
    EXPECT_EQ("ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE", text(drive, "ATTR_NAME_IS_BIG_LOGICAL_DRIVE"));
}

namespace {

// One row: the RAID attribute, or null for none; the parity group count, or null; the drives set
// in the array's maps; and the full-stripe text expected.
struct StripeCase {
    const char* raid;
    const char* groups; // null: no group count published
    std::vector<unsigned> dataDrives;
    const char* full;
};

} // namespace

// The data of one full stripe by RAID level, in strips of 512; a level that needs parity groups
// and has none, or fewer drives than its parity takes, has none.
TEST(FullStripe, ByRaidLevel)
{
    // RAID 5 over 4 drives gives (4−1)·512 = 1536; RAID 50 in 2 groups over 8 drives gives
    // (4−1)·512 = 1536 for one group, RAID 60 (4−2)·512 = 1024. The mirror rows count every drive:
    // 2·512 = 1024 and 6·512 = 3072.
    const StripeCase rows[] = {
        {"ATTR_VALUE_RAID_5", nullptr, {0, 1, 2, 3}, "1536"},
        {"ATTR_VALUE_RAID_6", nullptr, {0, 1, 2, 3, 4, 5}, "2048"},
        {"ATTR_VALUE_RAID_50", "2", {0, 1, 2, 3, 4, 5, 6, 7}, "1536"},
        {"ATTR_VALUE_RAID_60", "2", {0, 1, 2, 3, 4, 5, 6, 7}, "1024"},
        {"ATTR_VALUE_RAID_1", nullptr, {0, 1}, "1024"},
        {"ATTR_VALUE_RAID_10KXM", nullptr, {0, 1, 2, 3, 4, 5}, "3072"},
        {"ATTR_VALUE_RAID_50", nullptr, {0, 1, 2, 3}, "0"},
        {"ATTR_VALUE_RAID_60", "0", {0, 1, 2, 3}, "0"},
        {"ATTR_VALUE_RAID_60", "3", {0, 1, 2, 3}, "0"},
        {"ATTR_VALUE_RAID_6", nullptr, {0}, "0"},
        {"ATTR_VALUE_RAID_5", nullptr, {}, "0"},
        {nullptr, nullptr, {0, 1}, "0"},
    };
    for (const StripeCase& row : rows) {
        Tree tree;
        PhysicalDriveMap data(16);
        for (unsigned d : row.dataDrives)
            data.data()[d / 8] = static_cast<unsigned char>(data.data()[d / 8] | 1u << (d % 8));
        // The same map fills every drive-map argument of the array.
        const DevicePtr array = SchemaTest::add(
            tree.controller, SchemaTest::make(new Schema::Array(0, SchemaTest::logicalDrives({0}), data, data, data, data,
                                                                data, Schema::Array::LogicalDriveList(), 0, false)));
        const DevicePtr drive = tree.logicalDrive(array, 0);
        if (row.raid)
            tree.set(drive, "ATTR_NAME_RAID", row.raid);
        if (row.groups)
            tree.set(drive, "ATTR_NAME_PARITY_GROUP_COUNT", row.groups);
        tree.set(drive, "ATTR_NAME_STRIPE_SIZE", "512");
        // Level, groups and stripe size come from the attributes set above; the configuration
        // holder passed here is empty.
        ReadLogicalDriveInfo::publishFullStripeSize(as<Schema::LogicalDrive>(drive), Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>());
        EXPECT_EQ(row.full, text(drive, "ATTR_NAME_STRIPE_SIZE_FULL_VOLUME"))
            << (row.raid ? row.raid : "no level") << " over " << row.dataDrives.size();
    }
}

TEST_F(LogicalDriveConfig, AFullStripeTooLargeForTheControllersTransformation)
{
    // These rows keep the fixture's drive as RAID 5 and change only the stripe size and the
    // controller limits.
    tree.set(drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
    const struct {
        const char* stripe;
        const char* maxSafe;
        const char* cache;
        const char* tooLarge;
    } rows[] = {
        {"1024", "4096", "2048", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"},
        {"682", "4096", "2048", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"},
        {"1024", "4096", nullptr, "(absent)"},
        {"1024", nullptr, "2048", "(absent)"},
    };
    for (const auto& row : rows) {
        tree.set(drive, "ATTR_NAME_STRIPE_SIZE", row.stripe);
        // Both limits are removed first so that a row without one does not inherit the row
        // before's value.
        tree.controller->RemoveAttribute("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE");
        tree.controller->RemoveAttribute("ATTR_NAME_TRANSFORMATION_CACHE_SIZE");
        if (row.maxSafe)
            tree.set(tree.controller, "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", row.maxSafe);
        if (row.cache)
            tree.set(tree.controller, "ATTR_NAME_TRANSFORMATION_CACHE_SIZE", row.cache);
        fullStripe(configuration({0}));
        EXPECT_EQ(row.tooLarge, text(drive, "ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM")) << row.stripe;
    }
    // A cache logical unit has no full stripe.
    fullStripe(configuration({0}).byte(Config::PROPERTY, 0x04));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_STRIPE_SIZE_FULL_VOLUME"));
}
