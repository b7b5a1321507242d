/*
 * Checks that the shared byte array zero-fills on creation, that copies and assignments share one
 * buffer and one count, and that release empties only the holder it is called on.
 */
#include "common/SharedArray.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedArray, CopiesShareOneZeroFilledBuffer)
{
    Common::shared_array<unsigned char> a(16);
    EXPECT_EQ(a.length(), 16u);
    EXPECT_EQ(a[15], 0);
    Common::shared_array<unsigned char> b(a);
    b[3] = 7;
    EXPECT_EQ(a[3], 7);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.use_count(), 2);
}

TEST(SharedArray, ReleaseDropsOneReferenceAndEmptiesTheHolder)
{
    Common::shared_array<unsigned char> a(4);
    Common::shared_array<unsigned char> b(a);
    a.release();
    EXPECT_FALSE(a);
    EXPECT_EQ(b.use_count(), 1);
    a.release(); // a second release of an emptied holder changes nothing
    EXPECT_EQ(b.use_count(), 1);
    b.release();
    EXPECT_FALSE(b);
}

TEST(SharedArray, AssignmentMovesBetweenBuffers)
{
    Common::shared_array<unsigned char> a(4);
    Common::shared_array<unsigned char> b(8);
    Common::shared_array<unsigned char> keep(b);
    // After this, b shares the 4-byte buffer of a, giving a count of 2, and the 8-byte buffer is
    // left to keep alone.
    b = a;
    EXPECT_EQ(b.length(), 4u);
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(keep.use_count(), 1);
    b = b;
    EXPECT_EQ(a.use_count(), 2);
}

} // namespace
