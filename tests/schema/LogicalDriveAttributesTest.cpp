/*
 * Tests the free functions that read and write logical drive attributes: number parsing, the state
 * list, data offset and blocks per drive, data accessibility by status, sorting by a numeric
 * attribute, and split-mirror partner checks. Placed builds a controller, an array and a logical
 * drive, so the functions can look up whether the controller supports drives over 2 TiB.
 * SplitMirror builds two matching RAID 0 halves, and each table row changes one thing about them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/List.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;

// The configuration buffer is sized by the caller, so a test can hold fewer bytes than the whole
// struct.
typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> Config;

// A logical drive under an array of a controller that may support drives over 2 TiB.
struct Placed {
    // Members initialize in declaration order, so tree must come first: root copies tree.root, and
    // each later device is added below the one before it.
    explicit Placed(bool largeDrives)
        : root(tree.root), controller(add(root, make(newController("1")))),
          array(add(controller, make(newArray(0, drives({1}), logicalDrives({0}))))),
          drive(add(array, make(new Schema::LogicalDrive(0, "r"))))
    {
        // Over-2 TiB support is a text attribute on the controller. Without it, the readers use
        // only the 32-bit fields.
        if (largeDrives)
            Schema::publishText(*controller, ControllerNames::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                ControllerNames::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    }
    TestTree tree; // first, so that it outlives the devices
    DevicePtr root, controller, array, drive;
};

Config config(std::uint32_t offset, std::uint32_t blocks, std::uint64_t extendedOffset, std::uint64_t extendedBlocks,
              unsigned int held = sizeof(_LOGICAL_DRIVE_CONFIG))
{
    // The reply holds held bytes; the tests pass 234, 100 and 0 to see how the functions treat
    // fields beyond what is held.
    Config reply(held);
    reply->dwDataOffset = offset;
    reply->dwBlocksPerDrive = blocks;
    reply->qwExtendedOffsetToData = extendedOffset;
    reply->qwExtendedBlocksPerDrive = extendedBlocks;
    return reply;
}

std::vector<std::string> states(const DevicePtr& drive)
{
    std::vector<std::string> texts;
    // Gives an empty vector when the state attribute is missing or is not a list.
    const Core::AttributeValue value = drive->GetAttribute(Names::ATTR_NAME_STATE);
    const Common::list<Core::AttributeValue>* list = value.GetAs<Common::list<Core::AttributeValue> >();
    if (list)
        for (const Core::AttributeValue& state : *list)
            texts.push_back(state.GetText());
    return texts;
}

} // namespace

TEST(LogicalDriveAttributesTest, NumberReadersTable)
{
    const struct {
        const char* text; // null: absent
        unsigned short number;
    } rows[] = {
        {nullptr, 0}, {"", 0}, {"abc", 0}, {"12", 12}, {" 12", 12}, {"+7x", 7}, {"-1", 65535}, {"65536", 0},
    };
    // Both readers parse alike. Leading spaces are skipped and digits are read up to the first
    // non-digit, so " 12" and "+7x" give 12 and 7. Text without digits reads 0, "-1" wraps to
    // 65535, and "65536", beyond unsigned short, reads 0.
    for (const auto& row : rows) {
        DevicePtr drive = make(new Schema::LogicalDrive(9, "r"));
        // The constructor publishes a drive number of 9, so it is removed first to test the absent
        // case.
        drive->RemoveAttribute(Names::ATTR_NAME_DRIVE_NUMBER);
        if (row.text) {
            Schema::publishText(*drive, Names::ATTR_NAME_DRIVE_NUMBER, row.text);
            Schema::publishText(*drive, Names::ATTR_NAME_BLOCK_SIZE, row.text);
        }
        EXPECT_EQ(row.number, Schema::getDriveNumberAttribute(*drive)) << (row.text ? row.text : "absent");
        EXPECT_EQ(row.number, Schema::getLogicalDriveBlockSize(*drive)) << (row.text ? row.text : "absent");
    }
}

TEST(LogicalDriveAttributesTest, StatesAccumulateInCallOrder)
{
    DevicePtr drive = make(new Schema::LogicalDrive(0, "r"));
    Schema::addLogicalDriveState(*drive, "A");
    Schema::addLogicalDriveState(*drive, "B");
    // A repeated state is appended again, not merged.
    Schema::addLogicalDriveState(*drive, "A");
    EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), states(drive));

    Schema::publishText(*drive, Names::ATTR_NAME_STATE, "plain");
    // Once the state holds plain text, the next add starts a new list with only "C".
    Schema::addLogicalDriveState(*drive, "C");
    EXPECT_EQ((std::vector<std::string>{"C"}), states(drive));
}

TEST(LogicalDriveAttributesTest, DataOffsetAndBlocksPerDrive)
{
    const struct {
        const char* what;
        bool largeDrives;
        Config reply;
        std::uint64_t offset;
        std::uint64_t blocks;
    } rows[] = {
        {"plain fields", true, config(2048, 1000, 7, 8), 2048, 1000},
        {"extended without support", false, config(0xFFFFFFFF, 0xFFFFFFFF, 7, 8), 0xFFFFFFFF, 0xFFFFFFFF},
        {"both extended", true, config(0xFFFFFFFF, 0xFFFFFFFF, 0x100000000ULL, 8), 0x100000000ULL, 8},
        {"offset alone extended", true, config(0xFFFFFFFF, 1000, 7, 8), 7, 1000},
        {"blocks alone extended", true, config(2048, 0xFFFFFFFF, 7, 8), 2048, 8},
        {"twins not held", true, config(0xFFFFFFFF, 0xFFFFFFFF, 7, 8, 234), 0xFFFFFFFF, 0xFFFFFFFF},
        {"nothing held", true, config(5, 6, 7, 8, 0), 0, 0},
    };
    // An extended field is read only when three things hold: the controller supports over-2 TiB
    // drives, its 32-bit twin is 0xFFFFFFFF, and the reply holds the extended fields. So "offset
    // alone extended" gives 7 and 1000. A 234-byte reply keeps both 0xFFFFFFFF, and a 0-byte reply
    // gives 0 for both.
    for (const auto& row : rows) {
        Placed placed(row.largeDrives);
        // Both start at 1, so a result of 0 shows that the function wrote it.
        std::uint64_t offset = 1;
        std::uint64_t blocks = 1;
        Schema::getDataOffsetAndBlocksPerDrive(*placed.drive, row.reply, offset, blocks);
        EXPECT_EQ(row.offset, offset) << row.what;
        EXPECT_EQ(row.blocks, blocks) << row.what;
        // The array's configuration reads the same way.
        Schema::getDataOffsetAndBlocksPerDrive(*placed.array, row.reply, offset, blocks);
        EXPECT_EQ(row.offset, offset) << row.what;
    }
    // A device without an array controller above has no support.
    DevicePtr lone = make(new Schema::LogicalDrive(0, "r"));
    std::uint64_t offset = 0;
    std::uint64_t blocks = 0;
    // With no controller above, there is no support: 0xFFFFFFFF stays, and the extended value 7 is
    // ignored.
    Schema::getDataOffsetAndBlocksPerDrive(*lone, config(0xFFFFFFFF, 1, 7, 8), offset, blocks);
    EXPECT_EQ(0xFFFFFFFFu, offset);
}

// Whatever setDataOffset accepts reads back unchanged; what it cannot hold it refuses.
TEST(LogicalDriveAttributesTest, SetDataOffsetRoundTripsOrRefuses)
{
    const struct {
        bool largeDrives;
        std::uint64_t value;
        bool stored;
        std::uint32_t field;
    } rows[] = {
        {false, 0, true, 0},
        {false, 0xFFFFFFFE, true, 0xFFFFFFFE},
        {false, 0xFFFFFFFF, true, 0xFFFFFFFF},
        {false, 0x100000000ULL, false, 1234},
        {false, 0xFFFFFFFFFFFFFFFFULL, false, 1234},
        {true, 0xFFFFFFFE, true, 0xFFFFFFFE},
        {true, 0xFFFFFFFF, true, 0xFFFFFFFF},
        {true, 0x123456789ULL, true, 0xFFFFFFFF},
    };
    // Without support, values up to 0xFFFFFFFF go into the 32-bit field, and larger ones are
    // refused, leaving 1234 there and 0 in the extended field. With support, a value of 0xFFFFFFFF
    // or more sets the 32-bit field to 0xFFFFFFFF, and the read-back shows the extended field
    // holds the value, e.g. 0x123456789.
    for (const auto& row : rows) {
        Placed placed(row.largeDrives);
        Config reply = config(1234, 0, 0, 0);
        EXPECT_EQ(row.stored, Schema::setDataOffset(*placed.drive, reply, row.value)) << row.value;
        EXPECT_EQ(row.field, reply->dwDataOffset) << row.value;
        if (row.stored) {
            std::uint64_t offset = 0;
            std::uint64_t blocks = 0;
            Schema::getDataOffsetAndBlocksPerDrive(*placed.drive, reply, offset, blocks);
            EXPECT_EQ(row.value, offset);
        } else {
            EXPECT_EQ(0u, reply->qwExtendedOffsetToData);
        }
    }
    Placed placed(true);
    // A 100-byte reply does not hold the extended field, so the large value is refused and 1234
    // stays.
    Config shortReply = config(1234, 0, 0, 0, 100);
    EXPECT_FALSE(Schema::setDataOffset(*placed.drive, shortReply, 0x123456789ULL));
    EXPECT_EQ(1234u, shortReply->dwDataOffset);
}

TEST(LogicalDriveAttributesTest, DataAccessibleStatuses)
{
    const struct {
        const char* status; // null: absent
        bool accessible;
    } rows[] = {
        {nullptr, true},
        {Names::ATTR_VALUE_STATUS_OK, true},
        {Names::ATTR_VALUE_STATUS_INTERIM_RECOVERY, true},
        {Names::ATTR_VALUE_STATUS_EXPANDING, true},
        {Names::ATTR_VALUE_STATUS_FAILED, false},
        {Names::ATTR_VALUE_STATUS_NOT_CONFIGURED, false},
        {Names::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED, false},
        {Names::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE, false},
        {Names::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED, false},
        {Names::ATTR_VALUE_STATUS_EJECTED, false},
        {Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, false},
        {Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, false},
    };
    // A missing status counts as accessible; of the listed statuses, only OK, interim recovery and
    // expanding do.
    for (const auto& row : rows) {
        DevicePtr drive = make(new Schema::LogicalDrive(0, "r"));
        if (row.status)
            Schema::publishText(*drive, Names::ATTR_NAME_STATUS, row.status);
        EXPECT_EQ(row.accessible, Schema::isDataAccessibleStatus(*drive)) << (row.status ? row.status : "absent");
    }
}

TEST(LogicalDriveAttributesTest, SortByAttribute)
{
    const struct {
        std::vector<const char*> values;
        bool descending;
        std::vector<unsigned int> order; // indexes into values
    } rows[] = {
        {{"0", "2048"}, true, {1, 0}},
        {{"2048", "0", "4096", "x"}, true, {2, 0, 3, 1}},
        {{"2048", "0", "4096", " 1"}, false, {1, 3, 0, 2}},
        {{"5"}, false, {0}},
        {{}, false, {}},
        // Equal values trade places on every pass: two equal values end reversed.
        {{"7", "7"}, true, {1, 0}},
        {{"7", "7", "7"}, false, {2, 1, 0}},
    };
    // Each drive is owned only by list once the iteration ends; devices keeps raw pointers to map
    // the sorted list back to indexes.
    for (const auto& row : rows) {
        Core::DeviceList list;
        std::vector<Core::Device*> devices;
        for (const char* value : row.values) {
            DevicePtr drive = make(new Schema::LogicalDrive(0, "r"));
            Schema::publishText(*drive, Names::ATTR_NAME_DATA_OFFSET, value);
            list.push_back(drive);
            devices.push_back(drive.get());
        }
        // Traced rows: descending {"2048","0","4096","x"} gives 4096, 2048, x, 0, so "x" lands
        // between 2048 and 0. Ascending, " 1" sorts as 1, between 0 and 2048.
        Schema::sortDevicesByAttribute(list.begin(), list.end(), Names::ATTR_NAME_DATA_OFFSET, row.descending);
        std::vector<unsigned int> order;
        for (const DevicePtr& device : list)
            order.push_back(static_cast<unsigned int>(
                std::find(devices.begin(), devices.end(), device.get()) - devices.begin()));
        EXPECT_EQ(row.order, order) << row.values.size() << (row.descending ? " descending" : "");
        for (const DevicePtr& device : list)
            EXPECT_EQ(1, device.use_count());
    }
}

namespace {

struct SplitMirror {
    // The halves differ only in drive number and in their crossed signatures: each half's other
    // signature is its partner's signature.
    SplitMirror() : controller(make(newController("1"))), a(half(1, "S1", "S2")), b(half(2, "S2", "S1")) {}

    static DevicePtr half(unsigned short number, const char* signature, const char* other)
    {
        DevicePtr drive = make(new Schema::LogicalDrive(number, "r"));
        Schema::publishText(*drive, Names::ATTR_NAME_SIGNATURE, signature);
        Schema::publishText(*drive, Names::ATTR_NAME_SIGNATURE_OTHER, other);
        Schema::publishText(*drive, Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_0);
        Schema::publishText(*drive, Names::ATTR_NAME_TOTAL_BLOCKS, "1000");
        Schema::publishText(*drive, Names::ATTR_NAME_STRIPE_SIZE, "128");
        Schema::publishText(*drive, Names::ATTR_NAME_SECTORS, "32");
        Schema::publishText(*drive, Names::ATTR_NAME_ARRAY_ACCELERATOR, "ENABLED");
        Schema::publishText(*drive, Names::ATTR_NAME_DATA_OFFSET, "0");
        return drive;
    }

    // Controller settings such as n-way mirroring and encryption are switched on as text
    // attributes.
    void set(const char* name, const char* value) { Schema::publishText(*controller, name, value); }

    void encrypt(const char* aState, const char* bState)
    {
        set(ControllerNames::ATTR_NAME_ENCRYPTION_ENABLED, ControllerNames::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
        Schema::publishText(*a, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, aState);
        Schema::publishText(*b, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, bState);
    }

    // Publishes every encryption state as "FALSE" on both halves, so those states are present and
    // equal.
    void bothEncryptionStates()
    {
        static const char* const STATES[] = {
            Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT,
            Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
            Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
            Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
            Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING,
        };
        for (const char* name : STATES) {
            Schema::publishText(*a, name, "FALSE");
            Schema::publishText(*b, name, "FALSE");
        }
    }

    DevicePtr controller, a, b;
};

} // namespace

TEST(LogicalDriveAttributesTest, SplitMirrorPartnerTable)
{
    const char* const nWay = ControllerNames::ATTR_NAME_NWAY_MIRRORING_ENABLED;
    const char* const nWayOn = ControllerNames::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE;
    const char* const on = Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON;
    const struct {
        const char* what;
        std::function<void(SplitMirror&)> change;
        bool partners;
    } rows[] = {
        {"two RAID 0 halves", [](SplitMirror&) {}, true},
        {"same number", [](SplitMirror& m) { Schema::publishText(*m.b, Names::ATTR_NAME_DRIVE_NUMBER, "1"); }, false},
        {"signatures not crossed",
         [](SplitMirror& m) { Schema::publishText(*m.b, Names::ATTR_NAME_SIGNATURE_OTHER, "S9"); }, false},
        {"other signature missing", [](SplitMirror& m) { m.a->RemoveAttribute(Names::ATTR_NAME_SIGNATURE_OTHER); },
         false},
        {"RAID 0 with RAID 1 without n-way",
         [](SplitMirror& m) { Schema::publishText(*m.b, Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_1); }, false},
        {"RAID 0 with RAID 1 of twice the blocks under n-way",
         [=](SplitMirror& m) {
             m.set(nWay, nWayOn);
             Schema::publishText(*m.b, Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_1);
             Schema::publishText(*m.b, Names::ATTR_NAME_TOTAL_BLOCKS, "2001");
         },
         true},
        {"RAID 10 with RAID 0 under n-way, equal blocks",
         [=](SplitMirror& m) {
             m.set(nWay, nWayOn);
             Schema::publishText(*m.a, Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_10);
         },
         false},
        {"RAID 1 with RAID 1", [=](SplitMirror& m) {
             m.set(nWay, nWayOn);
             Schema::publishText(*m.a, Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_1);
             Schema::publishText(*m.b, Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_1);
         },
         false},
        {"other total blocks", [](SplitMirror& m) { Schema::publishText(*m.b, Names::ATTR_NAME_TOTAL_BLOCKS, "999"); },
         false},
        {"other stripe size", [](SplitMirror& m) { Schema::publishText(*m.b, Names::ATTR_NAME_STRIPE_SIZE, "256"); },
         false},
        {"data offset missing on both", [](SplitMirror& m) {
             m.a->RemoveAttribute(Names::ATTR_NAME_DATA_OFFSET);
             m.b->RemoveAttribute(Names::ATTR_NAME_DATA_OFFSET);
         },
         false},
        {"encryption differs on a controller without encryption",
         [=](SplitMirror& m) { Schema::publishText(*m.a, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, on); }, true},
        {"encryption off on both", [](SplitMirror& m) { m.encrypt("OFF", "OFF"); }, true},
        {"encryption differs", [=](SplitMirror& m) { m.encrypt(on, "OFF"); }, false},
        {"encrypted without states", [=](SplitMirror& m) { m.encrypt(on, on); }, false},
        {"encrypted with equal states", [=](SplitMirror& m) {
             m.encrypt(on, on);
             m.bothEncryptionStates();
         },
         true},
        {"volatile keys on one only", [=](SplitMirror& m) {
             m.encrypt(on, on);
             m.bothEncryptionStates();
             Schema::publishText(*m.a, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "T");
         },
         false},
        {"volatile keys equal", [=](SplitMirror& m) {
             m.encrypt(on, on);
             m.bothEncryptionStates();
             Schema::publishText(*m.a, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "T");
             Schema::publishText(*m.b, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "T");
         },
         true},
    };
    // Each row starts from fresh halves. The rows show that RAID 0 pairs with RAID 1 only under
    // n-way mirroring, here 1000 blocks against 2001; a RAID 10 half or two RAID 1 halves do not
    // pair. Total blocks, stripe size and data offset must agree and be present. Encryption counts
    // only once the controller enables it, and then the encryption states and volatile-key
    // attributes must be present and equal.
    for (const auto& row : rows) {
        SplitMirror mirror;
        row.change(mirror);
        EXPECT_EQ(row.partners, Schema::isSplitMirrorPartner(*mirror.a, mirror.controller, *mirror.b)) << row.what;
    }
    SplitMirror itself;
    // A drive is never its own partner.
    EXPECT_FALSE(Schema::isSplitMirrorPartner(*itself.a, itself.controller, *itself.a));
    // With a null controller the halves still pair, so the check does not require a controller.
    EXPECT_TRUE(Schema::isSplitMirrorPartner(*itself.a, DevicePtr(), *itself.b));
}
