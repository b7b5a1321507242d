#include "StatedOffsets.h"

#include "emulator/replies/BmicReply.h"

#include <gtest/gtest.h>

namespace {

// Two transcriptions made apart, the catalogue of payload layouts and the offsets the prose
// states, must agree: a member placed wrongly in one of them fails here.
TEST(StatedOffsets, TheStructureCatalogueAgreesWithEveryStatedOffset)
{
    const std::vector<StatedOffset> rows = statedOffsets();
    ASSERT_FALSE(rows.empty());
    for (const StatedOffset& row : rows) {
        const Emu::BmicReply::Field field = Emu::BmicReply(row.structure).field(row.member);
        EXPECT_EQ(row.offset, field.offset) << row.structure << "." << row.member;
        EXPECT_EQ(row.size, field.size) << row.structure << "." << row.member;
    }
}

} // namespace
