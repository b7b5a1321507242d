/*
 * Checks the boot-record helpers against a logical drive whose blocks an emulated controller
 * keeps. The fixture builds a controller, an array and logical drive 0 with a 512-byte block size.
 * put and at write and read the emulated blocks directly, so tests can seed and inspect them
 * without going through the helpers. blocks.transfers lists each read ("R lba") and write ("W
 * lba") the helpers make. The last test instead scripts the controller's BMIC replies and compares
 * the exact sends of writeDiskSignature.
 */
#include <gtest/gtest.h>

#include "schema/DeviceKind.h"
#include "operations/LogicalDriveBootRecords.h"
#include "support/LogicalDriveBlocks.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/schema/LogicalDriveTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using namespace TransportTest;

namespace {

const std::string DRIVE_LUN = "0000004000000000";

typedef std::vector<std::string> Transfers;

// A logical drive behind the controller, whose blocks the controller keeps.
class BootRecordsTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, not in the order of this list. blocks needs
    // machine.controller, and controller needs tree, so the member declarations below must keep
    // that order.
    BootRecordsTest()
        : blocks(*machine.controller, "lun:" + DRIVE_LUN),
          controller(addController(tree.root)),
          array(SchemaTest::add(controller, SchemaTest::make(SchemaTest::newArray(
                                                0, SchemaTest::drives({1}), SchemaTest::logicalDrives({0}))))),
          drive(SchemaTest::add(array, SchemaTest::make(new Schema::LogicalDrive(
                                           0, deviceRecord(DRIVE_LUN, "LOCAL_LOGICAL_DEVICE", "0")))))
    {
        // Published after construction, so the refused-size test can overwrite it.
        Schema::publishText(*drive, Interface::StorageMod::LogicalDrive::ATTR_NAME_BLOCK_SIZE, "512");
    }

    void put(std::uint64_t lba, std::size_t offset, const std::string& bytes)
    {
        // There is no bounds check, so offset plus the length of bytes must fit within the block.
        std::memcpy(blocks.block(lba).data() + offset, bytes.data(), bytes.size());
    }

    std::string at(std::uint64_t lba, std::size_t offset, std::size_t length)
    {
        return std::string(reinterpret_cast<const char*>(blocks.block(lba).data()) + offset, length);
    }

    CommandMachine machine;
    LogicalDriveBlocks blocks;
    SchemaTest::TestTree tree;
    SchemaTest::DevicePtr controller;
    SchemaTest::DevicePtr array;
    SchemaTest::DevicePtr drive;
};

// BOOT, written at offsets 510 and 511, is what hasBootSignature accepts. HIDDEN is what
// hideBootSignature leaves there.
const std::string BOOT = "\x55\xAA";
const std::string HIDDEN = "\xDE\xAD";

TEST_F(BootRecordsTest, BootSignaturesAreHiddenAndRestored)
{
    const struct {
        const char* what;
        std::string before;
        void (*change)(Core::Device&);
        std::string after;
        Transfers transfers;
    } rows[] = {
        {"hiding a valid signature", BOOT, Operations::hideBootSignature, HIDDEN, {"R 0", "W 0"}},
        {"restoring a hidden one", HIDDEN, Operations::restoreBootSignature, BOOT, {"R 0", "W 0"}},
        {"hiding without a signature writes nothing", std::string(2, '\0'), Operations::hideBootSignature,
         std::string(2, '\0'), {"R 0"}},
        {"restoring a valid one writes nothing", BOOT, Operations::restoreBootSignature, BOOT, {"R 0"}},
    };
    // Block 0 is reseeded and the transfers cleared for each row. The "record" text at offset 0
    // shows that only the two signature bytes may change.
    for (const auto& row : rows) {
        put(0, 0, "record");
        put(0, 510, row.before);
        blocks.transfers.clear();
        // When there is nothing to change, the helper reads block 0 but writes nothing back.
        row.change(*drive);
        EXPECT_EQ(row.after, at(0, 510, 2)) << row.what;
        EXPECT_EQ("record", at(0, 0, 6)) << row.what;
        EXPECT_EQ(row.transfers, blocks.transfers) << row.what;
    }
    put(0, 510, BOOT);
    EXPECT_TRUE(Operations::hasBootSignature(*drive));
    put(0, 510, HIDDEN);
    EXPECT_FALSE(Operations::hasBootSignature(*drive));
}

// A block too small for a boot record is never read nor written.
TEST_F(BootRecordsTest, BlockSizesBelowABootRecordAreRefused)
{
    put(0, 510, BOOT);
    put(1, 0, "EFI PART");
    // Sizes of 256, 0 and empty are all refused before any access: no read, no write, and the
    // signature stays as seeded.
    for (const char* size : {"256", "0", ""}) {
        Schema::publishText(*drive, Interface::StorageMod::LogicalDrive::ATTR_NAME_BLOCK_SIZE, size);
        blocks.transfers.clear();
        EXPECT_FALSE(Operations::hasBootSignature(*drive)) << size;
        Operations::hideBootSignature(*drive);
        Operations::hideGPTHeaders(*drive);
        EXPECT_EQ(Transfers(), blocks.transfers) << size;
        EXPECT_EQ(BOOT, at(0, 510, 2)) << size;
    }
}

TEST_F(BootRecordsTest, BothGptHeadersAreHidden)
{
    // Packs lba into 8 bytes, least significant first; for example, 2000 = 0x7D0 gives D0 07
    // followed by six zero bytes. The result goes at offset 32 of block 1 as the alternate
    // header's address.
    auto alternateAt = [](std::uint64_t lba) {
        std::string bytes(8, '\0');
        for (int index = 0; index < 8; ++index)
            bytes[index] = static_cast<char>(lba >> (8 * index));
        return bytes;
    };
    const struct {
        const char* what;
        std::string primary;
        std::uint64_t alternate;
        std::string primaryAfter;
        std::string alternateAfter;
        Transfers transfers;
    } rows[] = {
        {"both headers", "EFI PART", 2000, "DEADDEAD", "DEADDEAD", {"R 1", "W 1", "R 2000", "W 2000"}},
        {"no alternate address", "EFI PART", 0, "DEADDEAD", "EFI PART", {"R 1", "W 1"}},
        {"no primary header", "NOT GPT!", 2000, "NOT GPT!", "EFI PART", {"R 1"}},
    };
    // Block 0 also holds the header text. In the "no alternate address" row, where the address is
    // 0, there is still no "R 0", so an address of 0 is not followed.
    for (const auto& row : rows) {
        put(1, 0, row.primary);
        put(1, 32, alternateAt(row.alternate));
        put(2000, 0, "EFI PART");
        put(0, 0, "EFI PART");
        blocks.transfers.clear();
        // Without a primary header, block 2000 is not even read, although it holds a valid header.
        Operations::hideGPTHeaders(*drive);
        EXPECT_EQ(row.primaryAfter, at(1, 0, 8)) << row.what;
        EXPECT_EQ(row.alternateAfter, at(2000, 0, 8)) << row.what;
        EXPECT_EQ(row.transfers, blocks.transfers) << row.what;
    }
}

// The controller's own block read and write of logical drive 3; the flag byte travels as the
// block count, so with the flag set the CDB carries the transfer length instead.
TEST_F(BootRecordsTest, DiskSignaturesGoOnlyIntoEmptyRecords)
{
    Bytes written;
    // Captures the data of requests with BMIC opcode 0x30 and returns false for every other
    // request.
    machine.controller->onScsi([&written](const Emu::ScsiRequest& request, Emu::ScsiReply&) {
        Emu::ScsiRequest::Bmic fields;
        if (!request.bmic(fields) || fields.opcode != 0x30)
            return false;
        written = request.dataOut;
        return true;
    });
    Emu::ScsiReply failed;
    failed.status = 0x02;
    failed.sense = {0x70, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x11, 0x00};
    Bytes signed_(512, 0);
    // A nonzero byte inside offsets 440 to 443, where the signature is written, makes this record
    // count as already signed.
    signed_[441] = 0x01;
    const struct {
        const char* what;
        Emu::ScsiReply read;
        bool flag;
        std::vector<std::string> sends;
        std::string signature;
    } rows[] = {
        {"an empty record", dataReply(Bytes(512, 0)), false,
         {"26030000000020000100", "27030000000030000100"}, "\x12\x34\x56\x78"},
        {"flag set", dataReply(Bytes(512, 0)), true, {"26030000000020020000", "27030000000030020000"},
         "\x12\x34\x56\x78"},
        {"a record already signed", dataReply(signed_), false, {"26030000000020000100"}, ""},
        {"a failed read", failed, false, {"26030000000020000100"}, ""},
    };
    // A copy of the controller taken after the handler is installed. Each row starts from a fresh
    // copy plus its own reply for 0x20, so no reply from an earlier row lingers.
    const Emu::ScriptedTarget writes = *machine.controller;
    for (const auto& row : rows) {
        machine.replaceController(writes)->onBmic(0x20, row.read);
        written.clear();
        // The signature 0x12345678 lands at bytes 440 to 443 most significant byte first, as the
        // expected "\x12\x34\x56\x78" shows.
        Operations::writeDiskSignature(dynamic_cast<BMICDevice&>(*controller), 3, row.flag, 0x12345678);
        std::vector<std::string> sends;
        for (const std::string& send : machine.sends())
            sends.push_back(send.substr(send.rfind(' ') + 1));
        EXPECT_EQ(row.sends, sends) << row.what;
        // An empty capture means no write reached the controller. A signed record or a failed read
        // stops after the single read send.
        EXPECT_EQ(row.signature, written.empty() ? "" : std::string(written.begin() + 440, written.begin() + 444))
            << row.what;
    }
}

} // namespace
