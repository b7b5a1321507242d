/*
 * Exercises BootUtils, which keeps a table of 8-byte boot records (big-endian 32-bit identifier,
 * type, two creator bytes, a mark) and a count of bytes in use. Load installs a table and a length
 * through Reset, and Held copies the table back for byte comparison. The fixture has no EFI and no
 * agent library, so every save of the order fails, and each reload after a save leaves the length
 * at TABLE_SIZE; several expectations rely on that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/RootedMachine.h"
#include "sysmod/boot/BootUtils.h"

namespace {

using Core::SysMod::BootUtils;

// A record as the table holds it: big-endian identifier, type, two creator bytes, the mark.
std::vector<std::uint8_t> Record(std::uint32_t identifier, std::uint8_t type, std::uint8_t mark = 0)
{
    // Identifier stored most significant byte first, then type, two zero creator bytes and the
    // mark.
    return {static_cast<std::uint8_t>(identifier >> 24), static_cast<std::uint8_t>(identifier >> 16),
            static_cast<std::uint8_t>(identifier >> 8), static_cast<std::uint8_t>(identifier), type, 0, 0, mark};
}

std::vector<std::uint8_t> Table(const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> table(BootUtils::TABLE_SIZE, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::copy(records[i].begin(), records[i].end(), table.begin() + static_cast<long>(i * 8));
    return table;
}

std::vector<std::uint8_t> Held()
{
    return std::vector<std::uint8_t>(BootUtils::Records(), BootUtils::Records() + BootUtils::TABLE_SIZE);
}

// No EFI and no agent library: every read and write of the controller order fails, as in the
// system the records serve.
class BootUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { BootUtils::Reset(); }
    void TearDown() override { BootUtils::Reset(); }

    // By default the whole table counts as in use.
    void Load(const std::vector<std::vector<std::uint8_t>>& records, std::int32_t length = BootUtils::TABLE_SIZE)
    {
        BootUtils::Reset(Table(records).data(), length);
    }

    RootedMachine m_machine;
};

TEST_F(BootUtilsTest, AnAllZeroTableNamesTypeZeroIdentifierZero)
{
    // Arguments are (type, identifier); a zeroed table makes type 0, identifier 0 the first
    // record.
    EXPECT_TRUE(BootUtils::IsFirstBootRecord(0, 0));
    EXPECT_FALSE(BootUtils::IsFirstBootRecord(1, 0));
    EXPECT_FALSE(BootUtils::IsFirstBootRecord(0, 5));
    EXPECT_EQ(BootUtils::TABLE_SIZE, BootUtils::RecordsLength());
}

TEST_F(BootUtilsTest, IdentifiersAreBigEndian)
{
    Load({Record(0x0102A0B0, 3), Record(0x11, 4)});
    EXPECT_TRUE(BootUtils::IsFirstBootRecord(3, 0x0102A0B0));
    // The byte-reversed identifier must not match.
    EXPECT_FALSE(BootUtils::IsFirstBootRecord(3, 0xB0A00201));
    EXPECT_EQ(1, BootUtils::FindRecord(4, 0x11));
    EXPECT_EQ(-1, BootUtils::FindRecord(4, 0x12));
    std::string text;
    EXPECT_EQ(0x0102A0B0, BootUtils::GetFirstRecordId(text));
    // 0x0102A0B0 is 16949424 in decimal.
    EXPECT_EQ("16949424", text);
    Load({Record(0xFFFFFFFE, 1)});
    // The identifier comes back as a signed value, so 0xFFFFFFFE reads as -2.
    EXPECT_EQ(-2, BootUtils::GetFirstRecordId(text));
    EXPECT_EQ("-2", text);
}

TEST_F(BootUtilsTest, ShortLengthsLimitWhatIsScanned)
{
    // A length of 8 covers record 0 only, so record 1 is not searched.
    Load({Record(1, 1), Record(2, 2)}, 8);
    EXPECT_EQ(-1, BootUtils::FindRecord(2, 2));
    Load({Record(1, 1)}, 0);
    EXPECT_FALSE(BootUtils::IsFirstBootRecord(1, 1));
    EXPECT_EQ(-1, BootUtils::FindRecord(1, 1));
    // A length past the table still searches only the table's own records.
    Load({Record(1, 1)}, 4000); // a length past the table reads no record beyond it
    EXPECT_EQ(-1, BootUtils::FindRecord(9, 9));
}

TEST_F(BootUtilsTest, MoveToFrontKeepsEveryPosition)
{
    const auto r0 = Record(10, 1), r1 = Record(11, 1), r2 = Record(12, 1), r3 = Record(13, 1), r4 = Record(14, 1);
    // A record with this identifier in the second slot keeps that slot when another record moves
    // to the front.
    const auto pinned = Record(0x0E11FFFF, 1);
    const struct {
        const char* name;
        std::vector<std::vector<std::uint8_t>> before;
        unsigned index;
        std::vector<std::vector<std::uint8_t>> after;
    } cases[] = {
        {"middle", {r0, r1, r2, r3, r4}, 3, {r3, r0, r1, r2, r4}},
        {"first", {r0, r1, r2}, 0, {r0, r1, r2}},
        {"pinned second stays second", {r0, pinned, r2, r3}, 3, {r3, pinned, r0, r2}},
        {"last position", {r0, r1}, 31, {{}, r0, r1}},
        {"out of range", {r0, r1}, 32, {r0, r1}},
        {"far out of range", {r0, r1}, 255, {r0, r1}},
    };
    for (const auto& c : cases) {
        Load(c.before);
        BootUtils::MoveRecordToFront(static_cast<std::uint8_t>(c.index));
        std::vector<std::vector<std::uint8_t>> expected = c.after;
        // The empty record in "last position" becomes eight zero bytes, matching the zeroed slot.
        for (auto& record : expected)
            record.resize(8, 0);
        EXPECT_EQ(Table(expected), Held()) << c.name;
    }
}

TEST_F(BootUtilsTest, AddRecordUsesTheTableOnlyWhileItHasRoom)
{
    // The new record goes in slot 0 with identifier 00 00 01 02, type 3, creator bytes 5 and 6,
    // and mark 1.
    EXPECT_EQ(0, BootUtils::AddRecord(0x0102, 3, 5, 6));
    std::vector<std::uint8_t> expected = {0, 0, 1, 2, 3, 5, 6, 1};
    EXPECT_EQ(Table({expected}), Held());
    // The save reloads, and the failed read leaves the length at the whole table.
    EXPECT_EQ(BootUtils::TABLE_SIZE, BootUtils::RecordsLength());
    // With the length back at TABLE_SIZE the table counts as full, so a second add is refused.
    EXPECT_EQ(BootUtils::TABLE_FULL, BootUtils::AddRecord(7, 7, 0, 0));

    // A length of 16 means two records are in use, so the new record takes slot 2.
    Load({Record(1, 1), Record(2, 2)}, 16);
    EXPECT_EQ(2, BootUtils::AddRecord(9, 9, 0, 0));
    EXPECT_EQ(2, BootUtils::FindRecord(9, 9));
}

TEST_F(BootUtilsTest, ClearLastRecordZeroesWithinTheLength)
{
    // The last record within a 16-byte length is slot 1; slot 2 lies beyond the length and is
    // kept.
    Load({Record(1, 1), Record(2, 2), Record(3, 3)}, 16);
    BootUtils::ClearLastRecord();
    EXPECT_EQ(Table({Record(1, 1), {0, 0, 0, 0, 0, 0, 0, 0}, Record(3, 3)}), Held());
    EXPECT_EQ(BootUtils::TABLE_SIZE, BootUtils::RecordsLength());

    // Less than one record in use names no last record.
    Load({Record(1, 1)}, 4);
    // Four bytes are less than one record, so nothing is cleared.
    BootUtils::ClearLastRecord();
    EXPECT_EQ(Table({Record(1, 1)}), Held());
}

TEST_F(BootUtilsTest, MakeFirstNeedsTheRecordAndASuccessfulWrite)
{
    Load({Record(1, 1), Record(2, 2)});
    // Already the first record, so no save is needed and it succeeds.
    EXPECT_TRUE(BootUtils::MakeFirstBootRecord(1, 1));
    EXPECT_FALSE(BootUtils::MakeFirstBootRecord(5, 5));
    // The record exists but is not first; moving it needs a save, which fails here.
    EXPECT_FALSE(BootUtils::MakeFirstBootRecord(2, 2)); // the order cannot be saved here
}

} // namespace
