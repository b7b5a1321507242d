/*
 * Checks that each ATA command fills the task-file registers it sends, that sanitize status and
 * identify decode what the device hands back, and that the NVMe admin commands build their command
 * bytes around buffers they own. ATA cases are table rows run in one loop, each against a new
 * RecordingAtaDevice, so the single recorded send belongs to that row. NVMe fields are read
 * straight out of the raw command bytes at fixed offsets with the field helper.
 */
#include "FixtureReplies.h"

#include "commands/ATACommands.h"
#include "commands/NVMECommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using TestSupport::hexOf;
using TestSupport::RecordingAtaDevice;
using TestSupport::RecordingNvmeDevice;

namespace {

// The task file as "command features count | LBA 47..0 | direction length".
std::string taskFile(const Interface::SysMod::Command::ATARequest& r)
{
    // LBA bytes are listed most significant first, so in the read-log row lbaMid 0x08 and lbaLow
    // 0x30 are the last two bytes of the middle group, "08 30".
    const std::uint8_t lba[6] = {r.lbaHighExt, r.lbaMidExt, r.lbaLowExt, r.lbaHigh, r.lbaMid, r.lbaLow};
    const std::uint8_t head[3] = {r.command, r.features, r.count};
    // Direction and dataLength are printed in decimal, e.g. "0 512" for identify and "5 0" for the
    // sanitize rows.
    return hexOf(head, 3) + " | " + hexOf(lba, 6) + " | " + std::to_string(r.direction) + " " +
           std::to_string(r.dataLength);
}

struct AtaCase {
    const char* name;
    // The factory receives the test's shared buffer; only the read-log row hands it to its
    // command, the others ignore it.
    std::function<std::unique_ptr<ATACommand>(std::uint8_t*)> make;
    std::string taskFile;
    // Expected getNoCacheUpdate result, true only in the clear-failed-sanitize and sanitize-status
    // rows.
    bool noCacheUpdate;
};

} // namespace

TEST(AtaCommandTest, EveryCommandSetsItsRegisters)
{
    const AtaCase cases[] = {
        {"request sense", [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATARequestSense()); },
         "0B 00 00 | 00 00 00 00 00 00 | 5 0", false},
        {"overwrite", [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATASanitizeOverwrite(false)); },
         "B4 14 01 | 4F 57 00 00 00 00 | 5 0", false},
        {"overwrite, failure mode",
         [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATASanitizeOverwrite(true)); },
         "B4 14 11 | 4F 57 00 00 00 00 | 5 0", false},
        {"crypto scramble",
         [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATASanitizeCryptoScramble(false)); },
         "B4 11 00 | 00 00 43 72 79 70 | 5 0", false},
        {"crypto scramble, failure mode",
         [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATASanitizeCryptoScramble(true)); },
         "B4 11 10 | 00 00 43 72 79 70 | 5 0", false},
        {"block erase, failure mode",
         [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATASanitizeBlockErase(true)); },
         "B4 12 10 | 00 00 42 6B 45 72 | 5 0", false},
        {"clear failed sanitize",
         [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATAClearFailedSanitize()); },
         "B4 00 01 | 00 00 00 00 00 00 | 5 0", true},
        {"sanitize status", [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATAGetSanitizeStatus()); },
         "B4 00 00 | 00 00 00 00 00 00 | 5 0", true},
        {"read log",
         [](std::uint8_t* b) { return std::unique_ptr<ATACommand>(new ATAReadLogExt(0x30, 8, 1, b, 512)); },
         "2F 00 01 | 00 00 00 00 08 30 | 0 512", false},
        {"identify", [](std::uint8_t*) { return std::unique_ptr<ATACommand>(new ATAIdentify()); },
         "EC 00 00 | 00 00 00 00 00 00 | 0 512", false},
    };
    // One zeroed buffer serves every row; its 512 bytes match the length the read-log row
    // declares.
    std::uint8_t buffer[512] = {};
    for (const AtaCase& c : cases) {
        // A new device per row, so sent holds exactly this command's request and the size check
        // can demand one.
        RecordingAtaDevice device;
        std::unique_ptr<ATACommand> command = c.make(buffer);
        // Set before execute so the row can check that the timeout is copied into the request.
        command->setTimeout(20);
        EXPECT_TRUE(command->execute(device)) << c.name;
        ASSERT_EQ(1u, device.sent.size()) << c.name;
        EXPECT_EQ(c.taskFile, taskFile(device.sent[0])) << c.name;
        EXPECT_EQ(0, device.sent[0].device) << c.name;
        EXPECT_EQ(20u, device.sent[0].timeout) << c.name;
        // Every row expects the cache to be bypassed, whatever its noCacheUpdate value.
        EXPECT_TRUE(command->getBypassCache()) << c.name;
        EXPECT_EQ(c.noCacheUpdate, command->getNoCacheUpdate()) << c.name;
    }
}

TEST(AtaCommandTest, SanitizeStatusReadsTheReturnedRegisters)
{
    struct Case {
        const char* name;
        // The 11 register bytes the device reports back; they are also expected back verbatim as
        // hex text.
        std::uint8_t returned[11];
        std::uint8_t senseResponseCode;
        bool aborted;
        bool senseData;
        bool progressValid;
        std::uint16_t flags;
        std::uint16_t progress;
        bool error;
    };
    // The rows trace the decoding: in "done", bytes 1 and 2 (0x00, 0x01) become flags 0x0001 and
    // bytes 6 and 4 (0x12, 0x34) become progress 0x1234; "in progress" gives 0x8000 and 0xFFFF the
    // same way.
    const Case cases[] = {
        {"aborted", {0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x51}, 0x72, true, false, false, 0, 0, true},
        {"in progress", {0, 0x80, 0x00, 0, 0xFF, 0, 0xFF, 0x40, 0, 0, 0x50}, 0x70, false, true, true, 0x8000, 0xFFFF,
         false},
        {"done", {0, 0x00, 0x01, 0, 0x34, 0, 0x12, 0x00, 0, 0, 0x50}, 0x71, false, true, false, 0x0001, 0x1234,
         false},
    };
    for (const Case& c : cases) {
        RecordingAtaDevice device;
        // Copies as many bytes as the device's own returned array holds.
        std::memcpy(device.returned, c.returned, sizeof device.returned);
        device.senseResponseCode = c.senseResponseCode;
        ATAGetSanitizeStatus status;
        EXPECT_TRUE(status.execute(device)) << c.name;
        EXPECT_EQ(c.aborted, status.isAborted()) << c.name;
        EXPECT_EQ(c.senseData, status.hasSenseData()) << c.name;
        EXPECT_EQ(c.progressValid, status.isProgressValid()) << c.name;
        EXPECT_EQ(c.flags, status.getStatusFlags()) << c.name;
        EXPECT_EQ(c.progress, status.getProgress()) << c.name;
        EXPECT_EQ(c.error, status.hasErrorStatus()) << c.name;
        EXPECT_EQ(hexOf(c.returned, 11), status.getReturnedRegistersText()) << c.name;
    }
}

TEST(AtaCommandTest, ReturnedRegistersAreCopiedWhateverTheOutcome)
{
    ATARequestSense fresh;
    // Before any execute the returned registers read as eleven zero bytes.
    EXPECT_EQ("00 00 00 00 00 00 00 00 00 00 00", fresh.getReturnedRegistersText());
    RecordingAtaDevice device;
    // Delivery fails, yet the registers the device reports are still expected to be copied into
    // the command.
    device.delivered = false;
    device.returned[0] = 0x04;
    device.returned[10] = 0x51;
    EXPECT_FALSE(fresh.execute(device));
    EXPECT_EQ("04 00 00 00 00 00 00 00 00 00 51", fresh.getReturnedRegistersText());
}

TEST(AtaCommandTest, IdentifyDataReadsLeftToRightAfterTheRead)
{
    RecordingAtaDevice device;
    device.data = TestSupport::fixtureBytes("ata-identify", "strings");
    ATAIdentify identify;
    ASSERT_TRUE(identify.execute(device));
    const std::uint8_t* data = identify.getIdentifyData();
    // After a successful read text reads left to right; the failed command below shows the same
    // bytes at offset 20 still as "S123", so decoding swaps the two bytes of each 16-bit word.
    EXPECT_EQ("1S32", std::string(reinterpret_cast<const char*>(data + 20), 4));
    EXPECT_EQ("1020", std::string(reinterpret_cast<const char*>(data + 46), 4));
    EXPECT_EQ("TORVEX", std::string(reinterpret_cast<const char*>(data + 54), 6));
    EXPECT_EQ("50 AB 0C 00 00 00 00 01", hexOf(data + 216, 8));
    std::uint64_t maximumLba;
    // memcpy reads the 8 bytes at offset 200 in host byte order without an unaligned load.
    std::memcpy(&maximumLba, data + 200, sizeof maximumLba);
    EXPECT_EQ(4096u, maximumLba);

    // A failed read is not decoded.
    device.delivered = false;
    // A new command against the same fixture, now with delivery failing.
    ATAIdentify failed;
    EXPECT_FALSE(failed.execute(device));
    EXPECT_EQ("S123", std::string(reinterpret_cast<const char*>(failed.getIdentifyData() + 20), 4));
}

namespace {

template <typename T>
T field(const Interface::SysMod::Command::NVMERequest& request, std::size_t offset)
{
    // memcpy gives a host-order value without assuming alignment; offset plus sizeof(T) must stay
    // inside command.
    T value;
    std::memcpy(&value, request.command + offset, sizeof value);
    return value;
}

} // namespace

TEST(NvmeCommandTest, AdminCommandsPointTheDriverAtTheirOwnBuffers)
{
    NVMEGetLogPage log;
    const Interface::SysMod::Command::NVMERequest& logRequest = *log.getRequest();
    EXPECT_EQ(0x02, logRequest.command[0]);
    // The four bytes at offset 4 must be all ones for the log page and zero for identify.
    EXPECT_EQ(0xFFFFFFFFu, field<std::uint32_t>(logRequest, 4));
    EXPECT_EQ("02 00 7F 00", hexOf(logRequest.command + 40, 4));
    // The length at offset 36 and the request's dataLength must agree, both 512 here.
    EXPECT_EQ(512u, field<std::uint32_t>(logRequest, 36));
    EXPECT_EQ(512u, logRequest.dataLength);
    // The 8 bytes at offset 24 hold the address of the command's own log buffer, so the driver
    // writes straight into it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(log.getLogData()), field<std::uint64_t>(logRequest, 24));
    // The buffer starts filled with 0x55, so bytes a device does not write stay recognisable.
    EXPECT_EQ(std::string(512, '\x55'), std::string(reinterpret_cast<const char*>(log.getLogData()), 512));

    NVMEIdentifyController identify;
    const Interface::SysMod::Command::NVMERequest& identifyRequest = *identify.getRequest();
    EXPECT_EQ(0x06, identifyRequest.command[0]);
    EXPECT_EQ(0u, field<std::uint32_t>(identifyRequest, 4));
    EXPECT_EQ(1u, field<std::uint32_t>(identifyRequest, 40));
    EXPECT_EQ(4096u, field<std::uint32_t>(identifyRequest, 36));
    EXPECT_EQ(0u, field<std::uint32_t>(identifyRequest, 64));

    RecordingNvmeDevice device;
    // The device delivers only two bytes, so the third keeps its 0x55 fill and reads "01 02 55".
    device.data = {0x01, 0x02};
    EXPECT_TRUE(identify.execute(device));
    // Without setTimeout the request carries a timeout of 0.
    EXPECT_EQ(0u, device.sent[0].timeout);
    EXPECT_EQ("01 02 55", hexOf(identify.getIdentifyData(), 3));
    device.delivered = false;
    // The new timeout reaches the next send, recorded as sent[1]; failed delivery makes execute
    // return false.
    identify.setTimeout(30);
    EXPECT_FALSE(identify.execute(device));
    EXPECT_EQ(30u, device.sent[1].timeout);
}
