#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "common/Clock.h"
#include "tests/commands/RecordingBmicDevice.h"

#include <gtest/gtest.h>

using namespace CommandsTest;

namespace {

const unsigned char IDENTIFY_CONTROLLER = IdentifyControllerTrait::opcode;
const std::uint32_t LENGTH_MEMBER = IdentifyControllerTrait::sizeProbeOffset;

typedef SenseControllerCommand<IdentifyControllerTrait> IdentifyController;
typedef SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> LogicalDriveStatus;

bool failing(BMICRequest& request)
{
    request.lowLevelStatus = 5;
    return false;
}

} // namespace

// The first data-in command of a probing opcode learns the reply's length from the reply: sent
// once more with a buffer of that length when it is larger, and remembered for the next ones.
TEST(BmicReplySizingTest, FirstCommandOfAnOpcodeLearnsTheReplyLength)
{
    struct Case {
        const char* what;
        std::uint32_t announced;
        std::size_t sends;
        std::uint32_t remembered;
        std::uint32_t buffer;
    };
    const Case cases[] = {
        {"larger", 1024, 2, 1024, 1024},
        {"none", 0, 1, 512, 512},
        {"smaller", 300, 1, 300, 512},
        {"equal", 512, 1, 512, 512},
        // The CDB carries 16 bits of length: nothing larger is asked for or allocated.
        {"beyond the CDB", 0x00100000, 2, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        RecordingBmicDevice device;
        device.answer = announcing(LENGTH_MEMBER, c.announced);
        IdentifyController command;
        EXPECT_TRUE(command.execute(device)) << c.what;
        EXPECT_EQ(c.sends, device.sends.size()) << c.what;
        EXPECT_EQ(512u, device.sends[0].request.dataLength) << c.what;
        EXPECT_EQ(c.buffer, device.sends.back().request.dataLength) << c.what;
        EXPECT_EQ(c.remembered, device.sizes[IDENTIFY_CONTROLLER]) << c.what;
        EXPECT_EQ(c.buffer, command.getPayload().byteSize()) << c.what;

        IdentifyController next;
        device.sends.clear();
        EXPECT_TRUE(next.execute(device)) << c.what;
        ASSERT_EQ(1u, device.sends.size()) << c.what;
        EXPECT_EQ(c.buffer, device.sends[0].request.dataLength) << c.what;
    }
}

// Commands that read other pages of one opcode share its remembered size: the SSD-cache memory
// page (0xC1, no probe) leaves 512 remembered, and the cache configuration read after it, whose
// reply states 1024 bytes, is read again whole; the larger size is remembered for the next ones.
TEST(BmicReplySizingTest, AStatedLengthBeyondTheRememberedSizeIsReadAgain)
{
    const unsigned char CACHE_PAGES = SenseControllerCacheConfigStatusTrait::opcode;
    typedef SenseControllerCommand<SenseControllerCacheConfigStatusTrait> CacheConfiguration;
    RecordingBmicDevice device(64, 256);
    const auto configuration = announcing(SenseControllerCacheConfigStatusTrait::sizeProbeOffset, 1024);
    device.answer = [&configuration](BMICRequest& request) {
        return request.target == 0 ? configuration(request) : true; // the memory page states nothing
    };

    SenseControllerCacheRamInfo memory;
    EXPECT_TRUE(memory.execute(device));
    ASSERT_EQ(1u, device.sends.size());
    EXPECT_EQ(512u, device.sizes[CACHE_PAGES]);

    device.sends.clear();
    CacheConfiguration cache;
    EXPECT_TRUE(cache.execute(device));
    ASSERT_EQ(2u, device.sends.size());
    EXPECT_EQ(512u, device.sends[0].request.dataLength);
    EXPECT_EQ(1024u, device.sends[1].request.dataLength);
    EXPECT_EQ(1024u, cache.getPayload().byteSize());
    EXPECT_EQ(1024u, device.sizes[CACHE_PAGES]);

    // Once known, the length is read at once; a page without a probe reads the larger buffer once.
    device.sends.clear();
    CacheConfiguration again;
    EXPECT_TRUE(again.execute(device));
    SenseControllerCacheRamInfo memoryAgain;
    EXPECT_TRUE(memoryAgain.execute(device));
    ASSERT_EQ(2u, device.sends.size());
    EXPECT_EQ(1024u, device.sends[0].request.dataLength);
    EXPECT_EQ(1024u, device.sends[1].request.dataLength);

    // A reply that states no more than its buffer is not read again, nor is a failed one.
    RecordingBmicDevice remembered(64, 256);
    remembered.sizes[CACHE_PAGES] = 2048;
    remembered.answer = configuration;
    CacheConfiguration fits;
    EXPECT_TRUE(fits.execute(remembered));
    ASSERT_EQ(1u, remembered.sends.size());
    EXPECT_EQ(2048u, remembered.sizes[CACHE_PAGES]);

    RecordingBmicDevice refusing(64, 256);
    refusing.sizes[CACHE_PAGES] = 512;
    refusing.answer = [&configuration](BMICRequest& request) {
        configuration(request);
        request.lowLevelStatus = 5;
        return false;
    };
    CacheConfiguration refused;
    EXPECT_FALSE(refused.execute(refusing));
    EXPECT_EQ(1u, refusing.sends.size());
    EXPECT_EQ(512u, refusing.sizes[CACHE_PAGES]);
}

// A remembered size is never taken beyond what the CDB can carry, whoever stored it.
TEST(BmicReplySizingTest, RememberedSizesAreCapped)
{
    RecordingBmicDevice device;
    device.sizes[IDENTIFY_CONTROLLER] = 200000;
    IdentifyController command;
    command.execute(device);
    ASSERT_EQ(1u, device.sends.size());
    EXPECT_EQ(0xFFFFu, device.sends[0].request.dataLength);
    EXPECT_EQ(0xFFFFu, command.getPayload().byteSize());
}

// A failed probe leaves the default size remembered; the failure is the command's, with no
// second send. The retry that follows starts from the remembered default, and its reply, which
// states a larger length, is read again at that length.
TEST(BmicReplySizingTest, FailedProbeKeepsTheDefault)
{
    RecordingBmicDevice device;
    device.answer = failing;
    IdentifyController command;
    EXPECT_FALSE(command.execute(device));
    EXPECT_EQ(1u, device.sends.size());
    EXPECT_EQ(512u, device.sizes[IDENTIFY_CONTROLLER]);

    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    RecordingBmicDevice retried;
    int sends = 0;
    retried.answer = [&sends](BMICRequest& request) {
        if (sends++ == 0)
            return checkCondition(request, 0x06, 0x29);
        request.scsiStatus = 0;
        return announcing(LENGTH_MEMBER, 4096)(request);
    };
    IdentifyController again;
    EXPECT_TRUE(again.execute(retried));
    ASSERT_EQ(3u, retried.sends.size());
    EXPECT_EQ(512u, retried.sends[1].request.dataLength);
    EXPECT_EQ(4096u, retried.sends[2].request.dataLength);
    EXPECT_EQ(4096u, retried.sizes[IDENTIFY_CONTROLLER]);
    EXPECT_EQ(4096u, again.getPayload().byteSize());
}

// Only data-in commands probe; a no-data command offers no buffer although it holds one.
TEST(BmicReplySizingTest, DataOutAndNoDataCommandsNeverProbe)
{
    RecordingBmicDevice device;
    device.answer = announcing(SenseMaintenanceTrait::sizeProbeOffset, 4096);
    SetControllerCommand<SenseMaintenanceTrait> set;
    EXPECT_TRUE(set.execute(device));
    ASSERT_EQ(1u, device.sends.size());
    EXPECT_EQ(512u, device.sends[0].request.dataLength);
    EXPECT_TRUE(device.sizes.empty());

    NoTransferControllerCommand<SoftResetControllerTrait> reset;
    EXPECT_TRUE(reset.execute(device));
    EXPECT_EQ(nullptr, device.sends[1].request.data);
    EXPECT_EQ(0u, device.sends[1].request.dataLength);
}

// Logical-drive commands probe only on controllers beyond the regular counts, and there the
// final send always follows the probe.
TEST(BmicReplySizingTest, LogicalDriveCommandsProbeOnlyOnLargeControllers)
{
    struct Case {
        const char* what;
        std::uint16_t maxLogical;
        std::uint16_t maxPhysical;
        std::uint32_t announced;
        std::size_t sends;
        std::uint32_t buffer;
    };
    const Case cases[] = {
        {"regular controller", 32, 128, 4096, 1, 1536},
        {"many logical drives, default length", 64, 128, 1536, 2, 1536},
        {"many physical drives, larger length", 32, 256, 4096, 2, 4096},
    };
    for (const Case& c : cases) {
        RecordingBmicDevice device(c.maxLogical, c.maxPhysical);
        device.answer = announcing(SenseLogicalDriveStatusTrait::sizeProbeOffset, c.announced);
        LogicalDriveStatus command(5);
        EXPECT_TRUE(command.execute(device)) << c.what;
        EXPECT_EQ(c.sends, device.sends.size()) << c.what;
        EXPECT_EQ(c.buffer, device.sends.back().request.dataLength) << c.what;
        EXPECT_EQ(5u, device.sends.back().request.index) << c.what;
    }
}
