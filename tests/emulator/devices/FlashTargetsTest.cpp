/*
 * Checks the synthetic firmware images and the device firmware that assembles and activates them.
 * makeImage builds an image whose header carries a version and a length, and readImage accepts
 * only a whole, intact image. Assembly gathers pieces in offset order, as raw bytes or S-record
 * text, until take yields the version. DeviceFirmware turns WRITE BUFFER and ATA DOWNLOAD
 * MICROCODE requests into pieces and calls its activation callback with the version once an image
 * is whole; the request helpers build those CDBs, and refused recognizes the reply a rejected
 * piece gets.
 */
#include <gtest/gtest.h>

#include "emulator/devices/DeviceFirmware.h"
#include "emulator/devices/FlashImage.h"

#include <string>
#include <vector>

// The synthetic images and how an emulated device puts one together and takes it: the parts of
// the flash targets that need no machine.

namespace {

using Emu::Flash::Assembly;
typedef std::vector<uint8_t> Bytes;

// Copies length bytes starting at from; the caller keeps from + length within the image.
Bytes piece(const Bytes& image, size_t from, size_t length)
{
    return Bytes(image.begin() + from, image.begin() + from + length);
}

TEST(FlashImageTest, AnImageCarriesItsVersionLengthAndChecksum)
{
    const Bytes image = Emu::Flash::makeImage("1.23", 100, 5);
    ASSERT_EQ(100u, image.size());
    // The header holds the four-byte tag, the version padded with zeros, and at bytes 12 to 15 the
    // length 100 little-endian.
    EXPECT_EQ(Bytes({'Q', 'V', 'F', 'W', '1', '.', '2', '3', 0, 0, 0, 0, 100, 0, 0, 0}), piece(image, 0, 16));
    std::string version;
    EXPECT_TRUE(Emu::Flash::readImage(image, version));
    EXPECT_EQ("1.23", version);

    Bytes corrupt = image;
    // Flipping one bit at byte 50, past the header, is enough to fail the checksum; one byte
    // short, one byte long and empty are each rejected too, so the length must match the vector
    // exactly.
    corrupt[50] ^= 0x01;
    EXPECT_FALSE(Emu::Flash::readImage(corrupt, version));
    EXPECT_FALSE(Emu::Flash::readImage(piece(image, 0, 99), version));
    Bytes longer = image;
    longer.push_back(0);
    EXPECT_FALSE(Emu::Flash::readImage(longer, version));
    EXPECT_FALSE(Emu::Flash::readImage(Bytes(), version));
}

// Pieces must follow each other from offset 0; a piece at 0 starts again.
TEST(FlashImageTest, AnAssemblyTakesPiecesInOrderOnly)
{
    const Bytes image = Emu::Flash::makeImage("2.00", 3000);
    Assembly assembly;
    EXPECT_TRUE(assembly.add(0, piece(image, 0, 1000)));
    EXPECT_FALSE(assembly.complete());
    // A piece at 2000 when 1000 was due is rejected and drops everything gathered so far, as
    // empty() shows next.
    EXPECT_FALSE(assembly.add(2000, piece(image, 2000, 1000))) << "a gap";
    EXPECT_TRUE(assembly.empty());
    EXPECT_TRUE(assembly.add(0, piece(image, 0, 1000)));
    EXPECT_TRUE(assembly.add(1000, piece(image, 1000, 1000)));
    // Adding at 0 again discards the two pieces before it instead of failing.
    EXPECT_TRUE(assembly.add(0, piece(image, 0, 1000))) << "starts over";
    EXPECT_TRUE(assembly.add(1000, piece(image, 1000, 1000)));
    EXPECT_TRUE(assembly.add(2000, piece(image, 2000, 1000)));
    EXPECT_TRUE(assembly.complete());
    std::string version;
    // take gives the version of the completed image and leaves the assembly empty.
    EXPECT_TRUE(assembly.take(version));
    EXPECT_EQ("2.00", version);
    EXPECT_TRUE(assembly.empty());
}

// S-record text in batches of whole records; the image is whole once the termination record
// has come, and a record whose checksum is wrong spoils the text.
TEST(FlashImageTest, SRecordTextIsDecodedIntoTheImage)
{
    const Bytes image = Emu::Flash::makeImage("3.00", 200);
    // The text starts with CRLF so that every record, the first included, follows a "\r\n"; half
    // is the start of the first S3 record past the middle of the text, so the two batches split on
    // a record boundary.
    const std::string text = "\r\n" + Emu::Flash::sRecordText(image, 16);
    const Bytes bytes(text.begin(), text.end());
    const size_t half = text.find("\r\nS3", text.size() / 2) + 2;
    Assembly assembly;
    EXPECT_TRUE(assembly.add(0, piece(bytes, 0, half)));
    EXPECT_FALSE(assembly.complete());
    EXPECT_TRUE(assembly.add(static_cast<uint32_t>(half), piece(bytes, half, bytes.size() - half)));
    EXPECT_TRUE(assembly.complete());
    std::string version;
    EXPECT_TRUE(assembly.take(version));
    EXPECT_EQ("3.00", version);

    Bytes spoiled = bytes;
    // The character 12 places past the first "S3" is swapped between '0' and '1', changing a digit
    // of that record without changing its checksum; add still accepts the batch, but the image
    // never completes.
    spoiled[text.find("S3") + 12] = spoiled[text.find("S3") + 12] == '0' ? '1' : '0';
    EXPECT_TRUE(assembly.add(0, spoiled));
    EXPECT_FALSE(assembly.complete());
    EXPECT_FALSE(assembly.take(version));
}

Emu::ScsiRequest writeBuffer(uint8_t mode, uint32_t offset, const Bytes& data)
{
    Emu::ScsiRequest request;
    // Offset and length are three bytes each, big-endian, so offset 512 gives 0x00, 0x02, 0x00 in
    // bytes 3 to 5; the mode is byte 1.
    request.cdb = {0x3B, mode, 0, static_cast<uint8_t>(offset >> 16), static_cast<uint8_t>(offset >> 8),
                   static_cast<uint8_t>(offset), static_cast<uint8_t>(data.size() >> 16),
                   static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size()), 0};
    // An empty buffer, as the activating mode 0x0F sends it, has no data phase.
    request.transfer = data.empty() ? Emu::Transfer::None : Emu::Transfer::Out;
    request.dataOut = data;
    return request;
}

Emu::ScsiRequest downloadMicrocode(uint8_t subcommand, uint32_t offset, const Bytes& data)
{
    Emu::ScsiRequest request;
    // Block count and offset are in 512-byte units, so 512 bytes at offset 512 give blocks 1 and
    // at 1; each value's low byte goes to CDB byte 6 or 10 and its high byte to byte 8 or 12, and
    // only whole multiples of 512 survive the division.
    const uint32_t blocks = static_cast<uint32_t>(data.size() / 512), at = offset / 512;
    request.cdb = {0x85, 0x0A, 0x06, 0, subcommand, 0, static_cast<uint8_t>(blocks), 0, static_cast<uint8_t>(blocks >> 8), 0,
                   static_cast<uint8_t>(at), 0, static_cast<uint8_t>(at >> 8), 0, 0x92, 0};
    request.transfer = Emu::Transfer::Out;
    request.dataOut = data;
    return request;
}

// A refusal is the flash error: command status 255 and CHECK CONDITION 5/2C/00 with the
// offset of the piece as INFORMATION.
bool refused(const Emu::ScsiReply& reply, uint32_t information)
{
    // INFORMATION is sense bytes 3 to 6, big-endian; the size check of 14 covers the sense key at
    // byte 2 and the codes at bytes 12 and 13 before any of them is read.
    return reply.commandStatus == 255 && reply.status == 2 && reply.sense.size() >= 14 && reply.sense[2] == 5 &&
           reply.sense[12] == 0x2C && reply.sense[13] == 0 &&
           (static_cast<uint32_t>(reply.sense[3]) << 24 | reply.sense[4] << 16 | reply.sense[5] << 8 | reply.sense[6]) ==
               information;
}

TEST(DeviceFirmwareTest, EachDownloadModeActivatesWhenItsImageIsWhole)
{
    std::vector<std::string> activated;
    Emu::DeviceFirmware firmware([&](const std::string& v) { activated.push_back(v); });
    Emu::ScsiReply reply;
    const Bytes image = Emu::Flash::makeImage("A100", 1024);

    // Mode 5 takes the whole image in one request and activates it at once.
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(5, 0, image), reply));
    EXPECT_EQ(0, reply.status);
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(7, 0, piece(image, 0, 512)), reply));
    EXPECT_EQ((std::vector<std::string>{"A100"}), activated) << "mode 7 waits for the whole image";
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(7, 512, piece(image, 512, 512)), reply));
    EXPECT_EQ((std::vector<std::string>{"A100", "A100"}), activated);

    const Bytes next = Emu::Flash::makeImage("A200", 1024);
    // Subcommand 0x0E pieces complete the image but hold it back; deferred() reports it until
    // WRITE BUFFER mode 0x0F activates it.
    EXPECT_TRUE(firmware.downloadMicrocode(downloadMicrocode(0x0E, 0, piece(next, 0, 512)), reply));
    EXPECT_TRUE(firmware.downloadMicrocode(downloadMicrocode(0x0E, 512, piece(next, 512, 512)), reply));
    EXPECT_EQ(2u, activated.size()) << "deferred";
    ASSERT_TRUE(firmware.deferred());
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(0x0F, 0, Bytes()), reply));
    EXPECT_EQ(0, reply.status);
    EXPECT_EQ("A200", activated.back());
    EXPECT_FALSE(firmware.deferred());
    // No step above was a refusal, so the counter stays 0.
    EXPECT_EQ(0u, firmware.refusals());
}

TEST(DeviceFirmwareTest, BrokenDownloadsAreRefusedAndActivateNothing)
{
    std::vector<std::string> activated;
    Emu::DeviceFirmware firmware([&](const std::string& v) { activated.push_back(v); });
    const Bytes image = Emu::Flash::makeImage("B100", 2048);
    Emu::ScsiReply reply;

    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(0x0F, 0, Bytes()), reply));
    // Mode 0x0F with nothing deferred is refused, with INFORMATION 0.
    EXPECT_TRUE(refused(reply, 0)) << "nothing to activate";

    reply = Emu::ScsiReply();
    // A first piece at 1024 has no piece at 0 before it, so it is refused with its own offset as
    // INFORMATION.
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(7, 1024, piece(image, 1024, 1024)), reply));
    EXPECT_TRUE(refused(reply, 1024)) << "out of order";

    reply = Emu::ScsiReply();
    // Mode 0x0E takes a first half that is never followed, so activating finds a short image.
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(0x0E, 0, piece(image, 0, 1024)), reply));
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(0x0F, 0, Bytes()), reply));
    EXPECT_TRUE(refused(reply, 0)) << "short image";

    reply = Emu::ScsiReply();
    Bytes corrupt = image;
    corrupt[30] ^= 0x40;
    EXPECT_TRUE(firmware.writeBuffer(writeBuffer(5, 0, corrupt), reply));
    EXPECT_TRUE(refused(reply, 0)) << "checksum";

    reply = Emu::ScsiReply();
    Emu::ScsiRequest mismatched = writeBuffer(5, 0, image);
    // Dropping one data byte leaves 2047 bytes while the CDB says 2048; that is answered as an
    // invalid field, not a refusal, so the count below stays at the four refusals before it.
    mismatched.dataOut.pop_back();
    EXPECT_TRUE(firmware.writeBuffer(mismatched, reply));
    EXPECT_EQ(2, reply.status);
    EXPECT_EQ(0x24, reply.sense[12]) << "a length the CDB does not give is an invalid field";

    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(4u, firmware.refusals());
    // An empty request carries no microcode download, so the call returns false and leaves it
    // unhandled.
    EXPECT_FALSE(firmware.downloadMicrocode(Emu::ScsiRequest(), reply)) << "no DOWNLOAD MICROCODE";
}

} // namespace
