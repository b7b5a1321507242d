#include <gtest/gtest.h>

#include "operations/flash/Tovash.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The drive instruction script on hand-made inputs: its layout, CRCs, pieces, request flags and
// text dump.

namespace {

typedef std::vector<std::uint8_t> Bytes;

// A script with identity texts of the test's choosing and no instructions of its own.
class TextScript : public Tovash {
public:
    std::string model = "QVENDOR QVD-600S";
    std::string revision = "0100";
    std::string component;
    std::string serial = "SER1";

protected:
    std::string getDeviceModel() override { return model; }
    std::string getDeviceFirmwareRevision() override { return revision; }
    std::string getDeviceSerialNumber() override { return serial; }
    std::string getMinimumEngineVersion() override { return "0101"; }
    std::string getComponentVersion() override { return component.empty() ? revision : component; }
};

std::uint32_t le32(const std::uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint32_t crcOf(const std::uint8_t* bytes, std::uint32_t length)
{
    return static_cast<std::uint32_t>(crc32(0L, bytes, length));
}

std::string text(const std::uint8_t* at, std::size_t length)
{
    return std::string(reinterpret_cast<const char*>(at), length);
}

Bytes imageOf(std::uint32_t length)
{
    Bytes image(length);
    for (std::uint32_t i = 0; i < length; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return image;
}

// The (offset, length) of each WRITE BUFFER record, read back from its CDB and its data fields.
std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces(const Tovash& script, std::string& activation)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    const std::uint8_t* b = script.getBuffer();
    const std::uint32_t count = le32(b + 92 + 104);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = b + 204 + 40 * i;
        if (record[0] != 'S' || record[24] != 0x3B)
            continue;
        if (record[25] == 0x0F) {
            activation = text(record + 24, 10) == std::string("\x3B\x0F\0\0\0\0\0\0\0\0", 10) ? "0F" : "bad";
            continue;
        }
        const std::uint32_t offset = record[27] << 16 | record[28] << 8 | record[29];
        const std::uint32_t length = record[30] << 16 | record[31] << 8 | record[32];
        EXPECT_EQ(offset, le32(record + 8));
        EXPECT_EQ(length, le32(record + 12));
        found.emplace_back(offset, length);
    }
    return found;
}

// Three full pieces and a remainder in mode 7: the fixed parts, the records, the image after
// them, and four CRCs that each cover what they name, the header's covering the other three.
TEST(TovashTest, TheScriptLaysOutItsPartsAndChecksumsThem)
{
    TextScript script;
    const Bytes image = imageOf(3 * 32768 + 10);
    script.build(Common::shared_ptr<Core::Device>(), image.data(), static_cast<std::uint32_t>(image.size()), 7, false, 32768);
    const std::uint8_t* b = script.getBuffer();
    ASSERT_EQ(204u + 5 * 40 + image.size(), script.getLength());
    EXPECT_EQ("rBlC", text(b, 4));
    EXPECT_EQ(48u, le32(b + 4));
    EXPECT_EQ(48u, le32(b + 12));
    EXPECT_EQ(44u, le32(b + 16));
    EXPECT_EQ(92u, le32(b + 24));
    EXPECT_EQ(112u + 5 * 40, le32(b + 28));
    EXPECT_EQ(404u, le32(b + 36));
    EXPECT_EQ(image.size(), le32(b + 40));
    EXPECT_EQ(Bytes(image.begin(), image.end()), Bytes(b + 404, b + 404 + image.size()));

    EXPECT_EQ(crcOf(b + 48, 44), le32(b + 20));
    EXPECT_EQ(crcOf(b + 92, 112 + 5 * 40), le32(b + 32));
    EXPECT_EQ(crcOf(b + 404, static_cast<std::uint32_t>(image.size())), le32(b + 44));
    EXPECT_EQ(crcOf(b + 12, 36), le32(b + 8));

    // Status: its size, status 1, the old revision unpadded.
    EXPECT_EQ(44u, le32(b + 48));
    EXPECT_EQ(1u, le32(b + 56));
    EXPECT_EQ("0100", text(b + 48 + 28, 4));
    // Request: same revision (flag 0x04), the texts at their widths, a short serial right-aligned
    // in 16 with 4 zero bytes after it.
    EXPECT_EQ(112u, le32(b + 92));
    EXPECT_EQ(0x04u, le32(b + 96));
    EXPECT_EQ("ZOLTAPI ", text(b + 100, 8));
    EXPECT_EQ("0100", text(b + 132, 4));
    EXPECT_EQ("0100", text(b + 136, 4));
    EXPECT_EQ("0101", text(b + 140, 4));
    EXPECT_EQ("QVENDOR ", text(b + 144, 8));
    EXPECT_EQ("QVD-600S        ", text(b + 152, 16));
    EXPECT_EQ("0100", text(b + 168, 4));
    EXPECT_EQ(std::string(12, ' ') + "SER1" + std::string(4, '\0'), text(b + 172, 20));
    EXPECT_EQ(112u, le32(b + 192));
    EXPECT_EQ(5u, le32(b + 196));
    EXPECT_EQ(40u, le32(b + 200));

    // REQUEST SENSE first: 03 00 00 00 00 00, time-out 60, flag bit 0, no data.
    EXPECT_EQ(std::string("S\x3C\x01\0", 4), text(b + 204, 4));
    EXPECT_EQ(6, b[204 + 23]);
    EXPECT_EQ(std::string("\x03\0\0\0\0\0", 6), text(b + 204 + 24, 6));
    // The last piece: WRITE BUFFER mode 7 at 3 x 32768, 10 bytes, parameter flag 0x04.
    const std::uint8_t* last = b + 204 + 4 * 40;
    EXPECT_EQ(0x04u, le32(last + 4));
    EXPECT_EQ(std::string("\x3B\x07\x00\x01\x80\x00\x00\x00\x0A\x00", 10), text(last + 24, 10));

    // Any change of a record changes the request CRC and with it the header's.
    Bytes changed(b, b + script.getLength());
    changed[204 + 40 + 30] ^= 1;
    EXPECT_NE(le32(b + 32), crcOf(changed.data() + 92, 312));
}

TEST(TovashTest, PiecesFollowTheModeAndTheTransferSize)
{
    const struct {
        std::uint32_t length;
        int mode;
        std::uint32_t transfer;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;
        const char* activation;
    } rows[] = {
        {0, 7, 32768, {}, ""},
        {65536, 7, 32768, {{0, 32768}, {32768, 32768}}, ""},
        {100, 7, 1000, {{0, 100}}, ""},
        {100, 5, 10, {{0, 100}}, ""},
        {100, 10, 10, {{0, 100}}, ""},
        {100, 14, 64, {{0, 64}, {64, 36}}, "0F"},
        {0, 13, 64, {}, "0F"},
        // A piece of nothing would never finish the image: no piece at all.
        {100, 7, 0, {}, ""},
    };
    for (const auto& row : rows) {
        TextScript script;
        const Bytes image = imageOf(row.length);
        script.build(Common::shared_ptr<Core::Device>(), row.length ? image.data() : nullptr, row.length, row.mode, false,
                     row.transfer);
        std::string activation;
        EXPECT_EQ(row.pieces, pieces(script, activation)) << row.length << " mode " << row.mode;
        EXPECT_EQ(row.activation, activation) << row.length << " mode " << row.mode;
        const std::uint8_t* b = script.getBuffer();
        if (row.length == 0 || row.transfer == 0) {
            EXPECT_EQ(0u, le32(b + 36));
            EXPECT_EQ(0u, le32(b + 44));
        }
    }
}

TEST(TovashTest, RequestFlagsCompareRevisionsAsNumbersOrBytes)
{
    const struct {
        const char* revision;
        const char* component;
        bool build;
        std::uint32_t flags;
    } rows[] = {
        {"0100", "0100", false, 0x04}, {"10.0", "9.5", false, 0x02}, {"9.5", "10.0", false, 0x00},
        {"ABC", "ABD", false, 0x00},   {"B", "A", false, 0x02},     {"AB", "A", false, 0x02},
        {"0100", "0100", true, 0x14},  {"B", "A", true, 0x12},
    };
    for (const auto& row : rows) {
        TextScript script;
        script.revision = row.revision;
        script.component = row.component;
        script.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 14, row.build, 32768);
        EXPECT_EQ(row.flags, le32(script.getBuffer() + 96)) << row.revision << " " << row.component;
        // The activation takes 0x60 more with the build flag.
        const std::uint8_t* activation = script.getBuffer() + 204 + 40;
        EXPECT_EQ(row.build ? 0x64u : 0x04u, le32(activation + 4)) << row.revision;
    }
}

// A serial of 16 characters or more is written as it is, cut at 20; an empty model leaves
// blanks in the vendor field and zero bytes in the product field.
TEST(TovashTest, IdentityTextsKeepTheirWidths)
{
    TextScript script;
    script.serial = "ABCDEFGHIJKLMNOPQRSTUVW";
    script.model = "";
    script.revision = "";
    script.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 7, false, 32768);
    const std::uint8_t* b = script.getBuffer();
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", text(b + 172, 20));
    EXPECT_EQ(std::string(8, ' '), text(b + 144, 8));
    EXPECT_EQ(std::string(16, '\0'), text(b + 152, 16));
    EXPECT_EQ(std::string(4, ' '), text(b + 168, 4));
    EXPECT_EQ(std::string(4, '\0'), text(b + 76, 4));
}

TEST(TovashTest, TheHexDumpReadsRowsRightToLeft)
{
    Bytes record(40);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>('A' + i);
    record[0] = 0x01;
    const std::string dump = formatScriptHexDump(record.data(), 40);
    EXPECT_EQ("0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 |    | 0123456789ABCDEF\n"
              "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | -- | ----------------\n"
              "50 4F 4E 4D 4C 4B 4A 49 48 47 46 45 44 43 42 01 | 00 | .BCDEFGHIJKLMNOP\n"
              "60 5F 5E 5D 5C 5B 5A 59 58 57 56 55 54 53 52 51 | 10 | QRSTUVWXYZ[\\]^_`\n"
              "                        68 67 66 65 64 63 62 61 | 20 | abcdefgh        \n",
              dump);
    EXPECT_EQ("", formatScriptHexDump(nullptr, 4));
    EXPECT_EQ("", formatScriptHexDump(record.data(), 0));
    EXPECT_EQ(0u, formatScriptHexDump(record.data(), 16).find("0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 |   | "));
}

// The text of a whole script lists its instructions; records that run past the bytes held end
// it with "<TRUNCATED>"; a bare status and request pair has no header and no instructions.
TEST(TovashTest, TheTextDumpNamesItsPartsAndStopsAtTheBytesHeld)
{
    TextScript script;
    script.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 14, false, 32768);
    const std::string whole = script.dumpText();
    EXPECT_EQ(0u, whole.find("Tovash Header:\n0F 0E"));
    EXPECT_NE(std::string::npos, whole.find("\nTovash Status:\n"));
    EXPECT_NE(std::string::npos, whole.find("\nTovash Request:\n"));
    EXPECT_NE(std::string::npos, whole.find("\nTovash Instructions:\nSCSI Instruction (1/2):\n"));
    EXPECT_NE(std::string::npos, whole.find("SCSI Instruction (2/2):\n"));
    EXPECT_EQ(std::string::npos, whole.find("<TRUNCATED>"));

    const std::string cut = formatScriptText(script.getBuffer(), script.getLength() - 1);
    EXPECT_NE(std::string::npos, cut.find("SCSI Instruction (1/2):\n"));
    EXPECT_EQ(cut.size() - 11, cut.find("<TRUNCATED>"));

    const std::string pair = formatScriptText(script.getBuffer() + 48, 156);
    EXPECT_EQ(0u, pair.find("Tovash Header:\nN/A\n\nTovash Status:\n"));
    EXPECT_EQ(std::string::npos, pair.find("Instructions"));
    // Fewer bytes than the parts need: what is there, and nothing read past it.
    EXPECT_EQ(0u, formatScriptText(script.getBuffer(), 10).find("Tovash Header:\n"));
}

} // namespace
