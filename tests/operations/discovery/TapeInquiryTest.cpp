/*
 * Passes each special inquiry fixture to kbrtMode and compares the attribute value it returns. The
 * fixture is zero-padded to the whole structure before it is read.
 */
#include "ReplyFixtures.h"

#include "operations/discovery/DiscoverTapeDrive.h"

#include <gtest/gtest.h>

#include <string>

// The boot-recovery mode of a tape drive, from hand-written special inquiry replies.

TEST(TapeInquiry, BootRecoveryNeedsTheMakersVendorTextAndSignature)
{
    // Only the first two fixtures give a supported mode; the short vendor text and the missing
    // signature both give not supported.
    const std::pair<const char*, std::string> cases[] = {
        {"kbrt-optical", "ATTR_VALUE_KBRT_MODE_SUPPORTED_ENABLED"},
        {"kbrt-sequential", "ATTR_VALUE_KBRT_MODE_SUPPORTED_DISABLED"},
        {"kbrt-short-vendor", "ATTR_VALUE_KBRT_MODE_NOT_SUPPORTED"},
        {"kbrt-no-signature", "ATTR_VALUE_KBRT_MODE_NOT_SUPPORTED"},
    };
    for (const auto& c : cases) {
        const DiscoveryTest::ReplyFixture<_PASS_THROUGH_SPECIAL_INQUIRY> reply("pass-through-inquiry", c.first);
        EXPECT_EQ(c.second, Operations::kbrtMode(reply.get())) << c.first;
    }
}
