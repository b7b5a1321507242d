/*
 * Drives the firmware download commands, which are enclosure and drive WRITE BUFFER flashes and
 * ATA microcode downloads, against a recording SCSI device and a fake clock. segmentsOf reads the
 * offset and length out of each sent CDB. With it the tests check how an image is split into
 * chunks, which modes and sizes are refused before anything is sent, and how unit attentions and
 * full task sets are retried. They also check that S-record text goes in batches of whole records,
 * and that no offset or count is sent that its CDB field cannot hold.
 */
#include "RecordingDevices.h"

#include "commands/ATADownloadMicrocode.h"
#include "commands/SRecordText.h"
#include "commands/WriteBuffer.h"
#include "common/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::RecordingScsiDevice;
using TestSupport::ScriptedReply;

namespace {

const std::uint32_t CHUNK = 1024;

// The buffer offset and length fields of each WRITE BUFFER sent.
std::vector<std::pair<std::uint32_t, std::uint32_t>> segmentsOf(const RecordingScsiDevice& device)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> segments;
    for (const TestSupport::SentScsi& sent : device.sent) {
        unsigned bytes[10];
        std::sscanf(sent.cdb.c_str(), "%x %x %x %x %x %x %x %x %x %x", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                    &bytes[4], &bytes[5], &bytes[6], &bytes[7], &bytes[8], &bytes[9]);
        // Bytes 3–5 and 6–8 of a 10-byte WRITE BUFFER CDB are its 24-bit big-endian buffer offset
        // and parameter list length.
        segments.push_back({bytes[3] << 16 | bytes[4] << 8 | bytes[5], bytes[6] << 16 | bytes[7] << 8 | bytes[8]});
    }
    return segments;
}

ScriptedReply unitAttention(std::uint8_t information)
{
    // Fixed-format sense with sense key 6 and additional sense code 0x29; the argument goes in
    // byte 6, the low byte of the information field that getSenseInformation reports.
    return TestSupport::checkCondition({0x70, 0x00, 0x06, 0x00, 0x00, 0x00, information, 0x0A, 0, 0, 0, 0, 0x29});
}

ScriptedReply taskSetFull()
{
    ScriptedReply reply;
    // Status 0x28 with no sense data, the SCSI TASK SET FULL status.
    reply.scsiStatus = 0x28;
    return reply;
}

struct SegmentCase {
    const char* name;
    std::uint32_t mode;
    std::uint32_t length;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> segments;
    unsigned pauses;
};

} // namespace

TEST(FirmwareDownloadTest, EnclosureImagesGoInSegmentsWithAPauseAfterEachWholeOne)
{
    // A pause follows each whole chunk but not a short tail; 100 bytes in mode 14 and the
    // single-transfer mode 5 send once with no pause.
    const SegmentCase cases[] = {
        {"three whole chunks", 7, 3 * CHUNK, {{0, CHUNK}, {CHUNK, CHUNK}, {2 * CHUNK, CHUNK}}, 3},
        {"one byte more", 1, 3 * CHUNK + 1, {{0, CHUNK}, {CHUNK, CHUNK}, {2 * CHUNK, CHUNK}, {3 * CHUNK, 1}}, 3},
        {"shorter than a chunk", 14, 100, {{0, 100}}, 0},
        {"whole image", 5, 3 * CHUNK + 1, {{0, 3 * CHUNK + 1}}, 0},
    };
    for (const SegmentCase& c : cases) {
        Common::FakeClock clock;
        Common::ScopedClock installed(clock);
        std::vector<std::uint8_t> image(c.length, 0x5A);
        RecordingScsiDevice device;
        FlashSESFirmware flash(c.mode, image.data(), c.length, CHUNK, 0x02);
        EXPECT_TRUE(flash.execute(device)) << c.name;
        EXPECT_EQ(c.segments, segmentsOf(device)) << c.name;
        EXPECT_EQ(c.pauses, clock.sleepCount()) << c.name;
    }
}

TEST(FirmwareDownloadTest, NothingIsSentForAnUnknownModeOrAZeroChunk)
{
    std::vector<std::uint8_t> image(2048, 0);
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::uint32_t length;
        std::uint32_t chunk;
    };
    const Case cases[] = {{"unknown mode", 2, 2048, CHUNK}, {"zero chunk", 7, 2048, 0}, {"empty image", 7, 0, CHUNK}};
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        FlashSESFirmware enclosure(c.mode, image.data(), c.length, c.chunk, 0);
        FlashPhysicalDriveFirmware drive(c.mode, image.data(), c.length, c.chunk, 0);
        // Mode 7 becomes 3 for the ATA command, while mode 2 stays unknown for all three commands.
        FlashATAPhysicalDriveFirmware ata(c.mode == 7 ? 3 : c.mode, image.data(), c.length, c.chunk);
        EXPECT_FALSE(enclosure.execute(device)) << c.name;
        EXPECT_FALSE(drive.execute(device)) << c.name;
        EXPECT_FALSE(ata.execute(device)) << c.name;
        EXPECT_TRUE(device.sent.empty()) << c.name;
    }
}

// A transfer the transport could not deliver, with no status at all: the flash must not read as
// done.
TEST(FirmwareDownloadTest, EnclosureFlashReportsItsLastTransfer)
{
    std::vector<std::uint8_t> image(3 * CHUNK, 0);
    struct Case {
        std::uint32_t mode;
        std::size_t transfers;
    };
    const Case cases[] = {{5, 1}, {7, 2}};
    for (const Case& c : cases) {
        Common::FakeClock clock;
        Common::ScopedClock installed(clock);
        RecordingScsiDevice device;
        device.script(ScriptedReply());
        ScriptedReply undelivered;
        undelivered.delivered = false;
        device.otherwise = undelivered;
        // Mode 5's one transfer gets the undelivered reply at once; in mode 7 the first chunk
        // succeeds and the second is undelivered, and no chunk is sent after it.
        if (c.mode == 5)
            device.replies.clear();
        FlashSESFirmware flash(c.mode, image.data(), 3 * CHUNK, CHUNK, 0);
        EXPECT_FALSE(flash.execute(device)) << c.mode;
        EXPECT_EQ(c.transfers, device.sent.size()) << c.mode;
    }
}

TEST(FirmwareDownloadTest, RetryRuleCountsUnitAttentionsAndFullTaskSetsApart)
{
    struct Case {
        const char* name;
        std::vector<ScriptedReply> replies;
        bool result;
        std::size_t transfers;
        std::uint32_t senseInformation;
        unsigned pauses;
    };
    std::vector<ScriptedReply> elevenAttentions(11, unitAttention(0x11));
    std::vector<ScriptedReply> tenThenSuccess(10, unitAttention(0x10));
    tenThenSuccess.push_back(ScriptedReply());
    // Queue-full replies between the attentions reset neither count.
    std::vector<ScriptedReply> mixed(5, unitAttention(0x01));
    mixed.insert(mixed.end(), 3, taskSetFull());
    mixed.insert(mixed.end(), 6, unitAttention(0x22));
    ScriptedReply medium = TestSupport::checkCondition({0x70, 0, 0x03, 0, 0, 0x33, 0x44, 0x0A});
    // A transfer that fails without sense must not be read as another unit attention.
    ScriptedReply lost;
    lost.delivered = false;
    lost.lowLevelStatus = 5;
    const Case cases[] = {
        {"eleven unit attentions", elevenAttentions, false, 11, 0x11, 0},
        {"ten then success", tenThenSuccess, true, 11, 0, 0},
        {"attentions around full task sets", mixed, false, 14, 0x22, 3},
        {"other errors stop at once", {medium}, false, 1, 0x3344, 0},
        {"no sense after an attention", {unitAttention(0x01), lost}, false, 2, 0, 0},
    };
    for (const Case& c : cases) {
        Common::FakeClock clock;
        Common::ScopedClock installed(clock);
        RecordingScsiDevice device;
        for (const ScriptedReply& reply : c.replies)
            device.script(reply);
        std::uint8_t image[512] = {};
        FlashSESFirmware flash(5, image, sizeof image, 512, 0);
        EXPECT_EQ(c.result, flash.execute(device)) << c.name;
        EXPECT_EQ(c.transfers, device.sent.size()) << c.name;
        EXPECT_EQ(c.senseInformation, flash.getSenseInformation()) << c.name;
        EXPECT_EQ(c.pauses, clock.sleepCount()) << c.name;
    }
}

TEST(FirmwareDownloadTest, FullTaskSetsAreRetriedAfterAPauseUpToTheirLimit)
{
    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    RecordingScsiDevice device;
    device.otherwise = taskSetFull();
    std::uint8_t image[512] = {};
    FlashSESFirmware flash(15, image, sizeof image, 512, 0);
    EXPECT_FALSE(flash.execute(device));
    // 12,001 sends with a 50 ms pause after each, so every full task set, the last one included,
    // is followed by a pause.
    EXPECT_EQ(12001u, device.sent.size());
    EXPECT_EQ(12001u * 50u, clock.sleptMilliseconds());
}

namespace {

// The count is payload characters / 2 in two hex digits, and no checksum is added: "0000100011"
// gives count 05 and the 14-character record S3050000100011.
std::string record(char type, const std::string& payload)
{
    char count[3];
    std::snprintf(count, sizeof count, "%02X", static_cast<unsigned>(payload.size() / 2));
    return std::string("S") + type + count + payload;
}

struct SRecordCase {
    const char* name;
    std::string text;
    bool result;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> segments;
};

} // namespace

TEST(FirmwareDownloadTest, SRecordTextGoesInBatchesOfWholeRecords)
{
    const std::string s3 = record('3', "0000100011"); // byte count 05: 14 characters
    // 500 payload characters give count 250 plus the 4 leading characters: 504 in all.
    const std::string big = record('3', std::string(2 * 250, 'A')); // 504 characters
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += big + "\r\n"; // 506 characters each: 23 make 11,638, the first batch
    const SRecordCase cases[] = {
        {"leading line end", "\r\n" + s3 + "\r\n" + s3 + "\n", true, {{2, 14 + 2 + 14 + 1}}},
        {"no line ends", s3 + s3, true, {{0, 28}}},
        {"batches", many, true, {{0, 23 * 506}, {23 * 506, 7 * 506}}},
        // Blank lines closing the file end the image; the records before them still go.
        {"trailing blank lines", s3 + "\r\n\r\n\r\n", true, {{0, 16}}},
        // A record cut by the end of the text, or text where a record should start, is no image.
        {"record past the end", s3 + "\n" + "S30500001", false, {}},
        {"garbage after records", s3 + "\n" + "hello", false, {}},
        {"count that is no number", "S3ZZ0000", false, {}},
        {"only blank", "\r\n", false, {}},
    };
    for (const SRecordCase& c : cases) {
        RecordingScsiDevice device;
        // Mode 0x107 still sends WRITE BUFFER mode 7, which is why every CDB must start 3B 07.
        FlashSESFirmware flash(0x107, c.text.data(), static_cast<std::uint32_t>(c.text.size()), 512, 0);
        EXPECT_EQ(c.result, flash.execute(device)) << c.name;
        EXPECT_EQ(c.segments, segmentsOf(device)) << c.name;
        for (const TestSupport::SentScsi& sent : device.sent)
            EXPECT_EQ("3B 07", sent.cdb.substr(0, 5)) << c.name;
    }
}

TEST(FirmwareDownloadTest, SRecordScanNeverReadsPastTheText)
{
    const std::string s3 = "S30500001000";
    // Every prefix of a record, held in a buffer of exactly its length.
    for (std::size_t length = 1; length <= s3.size(); ++length) {
        // The vector holds exactly the prefix, so any read past length would leave the buffer;
        // every prefix must come back malformed with no length.
        std::vector<std::uint8_t> text(s3.begin(), s3.begin() + length);
        SRecordBatch batch = nextSRecordBatch(text.data(), static_cast<std::uint32_t>(length), 0x2C00);
        EXPECT_TRUE(batch.malformed) << length;
        EXPECT_EQ(0u, batch.length) << length;
    }
}

TEST(FirmwareDownloadTest, DriveImagesGoWholeOrInSegmentsWithoutRetry)
{
    std::vector<std::uint8_t> image(2 * CHUNK + 10, 0);
    RecordingScsiDevice device;
    FlashPhysicalDriveFirmware segmented(6, image.data(), 2 * CHUNK + 10, CHUNK, 0);
    EXPECT_TRUE(segmented.execute(device));
    EXPECT_EQ((std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, CHUNK}, {CHUNK, CHUNK}, {2 * CHUNK, 10}}),
              segmentsOf(device));

    device.sent.clear();
    device.script(ScriptedReply());
    // In segmented mode 7 the second transfer's unit attention fails the flash at once, with no
    // retry, after 2 sends.
    device.script(unitAttention(0));
    FlashPhysicalDriveFirmware failing(7, image.data(), 2 * CHUNK + 10, CHUNK, 0);
    EXPECT_FALSE(failing.execute(device));
    EXPECT_EQ(2u, device.sent.size());
}

TEST(FirmwareDownloadTest, AtaMicrocodeSegmentsAreWholeBlocks)
{
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::uint32_t length;
        std::uint32_t chunk;
        bool result;
        std::vector<std::string> cdbs;
    };
    // 65536 / 512 = 128 blocks, 0x80 in the count byte; 1536 bytes with a 1024-byte chunk go as 2
    // blocks at offset 0 and 1 block at block offset 2.
    const Case cases[] = {
        {"64 KiB in one", 7, 65536, 512, true, {"85 0A 06 00 07 00 80 00 00 00 00 00 00 00 92 00"}},
        {"segments with offsets", 3, 3 * 512, 1024, true,
         {"85 0A 06 00 03 00 02 00 00 00 00 00 00 00 92 00", "85 0A 06 00 03 00 01 00 00 00 02 00 00 00 92 00"}},
        {"deferred by default", 0x0E, 512, 512, true, {"85 0A 06 00 0E 00 01 00 00 00 00 00 00 00 92 00"}},
        {"chunk not whole blocks", 3, 1000, 500, false, {}},
        {"more blocks than the count holds", 7, 0x10000 * 512, 512, false, {}},
        {"unknown mode", 2, 512, 512, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image(c.length, 0);
        RecordingScsiDevice device;
        FlashATAPhysicalDriveFirmware flash(c.mode, image.data(), c.length, c.chunk);
        EXPECT_EQ(c.result, flash.execute(device)) << c.name;
        EXPECT_EQ(c.cdbs, device.cdbs()) << c.name;
    }
    std::uint8_t image[512] = {};
    RecordingScsiDevice device;
    // The constructor without a mode sends mode 3.
    FlashATAPhysicalDriveFirmware byDefault(image, sizeof image, 512);
    EXPECT_TRUE(byDefault.execute(device));
    EXPECT_EQ("85 0A 06 00 03 00 01 00 00 00 00 00 00 00 92 00", device.sent[0].cdb);
}

TEST(FirmwareDownloadTest, PiecesTheWriteBufferCdbCannotDescribeAreNotSent)
{
    // One past the largest 24-bit value, the most the WRITE BUFFER offset and length fields hold.
    const std::uint32_t beyond24Bits = 0x1000000;
    std::vector<std::uint8_t> image(beyond24Bits + 512, 0);
    RecordingScsiDevice device;
    FlashPhysicalDriveFirmware whole(5, image.data(), beyond24Bits, 512, 0);
    // Nothing is sent here: the later check of every recorded send finds only the two segments
    // below.
    EXPECT_FALSE(whole.execute(device));
    // Segments run until their offset no longer fits.
    FlashPhysicalDriveFirmware segmented(7, image.data(), beyond24Bits + 512, beyond24Bits / 2, 0);
    // Chunks of 0x800000 go at offsets 0 and 0x800000; the third, at 0x1000000, is not sent and
    // the flash fails.
    EXPECT_FALSE(segmented.execute(device));
    EXPECT_EQ((std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, beyond24Bits / 2},
                                                                     {beyond24Bits / 2, beyond24Bits / 2}}),
              segmentsOf(device));
}
