/*
 * Drives the one-controller test machine through the operating-system layer and checks three
 * controller features. The console queues the text of written commands, which notify-on-event
 * reads back. Each log is read as a size and then in chunks. The reserved information area is
 * found through the drive's identify reply and read with SCSI READ(10). Each test builds a
 * ModelledMachine and finds the first controller, and three of the four end by checking that
 * strict mode saw no unanswered request.
 */
#include "ModelledMachine.h"
#include "ConsoleRequests.h"
#include "SysmodSend.h"
#include "TestMachines.h"
#include "replies/ReplyBytes.h"

#include "emulator/machine/Derivation.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>


namespace {

using SysmodSend::Outcome;
using namespace ConsoleRequests;
using ReplyBytes::big;
using ReplyBytes::little;

TEST(ControllerConsole, QueuedOutputComesOutInOrderAndAnEmptyQueueSaysNoEvents)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = firstController();
    EXPECT_TRUE(consoleCommand(controller, "show version").sent);
    EXPECT_TRUE(consoleCommand(controller, "no such thing").sent);
    // The two writes yield four lines in order: three from show version, then the refusal of the
    // unknown command.
    const std::vector<std::string> expected = {"Controller ready\n", "Firmware 1.50\n", "Build 0001\n",
                                               "Invalid command: no such thing\n"};
    EXPECT_EQ(expected, drain(controller));
    const Event idle = notify(controller);
    // Once drained, a notify returns class, subclass and detail all zero; as unsigned values their
    // sum is zero only when each is.
    EXPECT_EQ(0, idle.eventClass + idle.subclass + idle.detail);
    const std::vector<std::string> commands = {"show version", "no such thing"};
    // The console model keeps each command's text without its CR LF, in the order sent.
    EXPECT_EQ(commands, m.models().controller("c0")->console().commands());
    EXPECT_EQ("", m.strictProblems());
}

TEST(ControllerConsole, AConsoleWriteWhoseLengthIsNotLeastSignificantByteFirstIsRefused)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = firstController();
    std::vector<uint8_t> data(512, 0);
    const std::string line = "show version\r\n";
    std::copy(line.begin(), line.end(), data.begin());
    // Sends the length 15 (14 bytes of text and CR LF, plus one) unswapped, where consoleCommand
    // swaps its bytes; the model answers with SCSI status 2 and records no command.
    const Outcome out = SysmodSend::bmicWrite(controller, 0x6A, data, static_cast<uint32_t>(line.size() + 1));
    EXPECT_TRUE(out.sent);
    EXPECT_EQ(2, out.scsiStatus);
    EXPECT_TRUE(m.models().controller("c0")->console().commands().empty());
}

TEST(ControllerLogs, ALogReadsAsItsSizeThenInChunksOfAtMost16KiB)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = firstController();
    const struct {
        uint8_t selector;
        const char* content;
    } logs[] = {{0, ""}, {1, "gen:40000"}, {2, "gen:100"}};
    for (const auto& log : logs) {
        // The 4-byte read with the selector alone returns the log's size, little-endian.
        const Outcome size = SysmodSend::bmicRead(controller, 0x77, 0, log.selector, 4);
        ASSERT_TRUE(size.sent);
        const uint32_t total = little(size.data, 0, 4);
        std::vector<uint8_t> read;
        for (uint32_t offset = 0; offset < total;) {
            // A total of 40000 would read as 16384, 16384 and 7232 bytes; an empty log, total 0,
            // reads no chunk.
            const uint32_t chunk = total - offset < 16384 ? total - offset : 16384;
            // The content reads set bit 8 of the selector and pass the running offset, where the
            // size read does neither.
            const Outcome part = SysmodSend::bmicRead(controller, 0x77, offset, static_cast<uint16_t>(log.selector | 0x100), chunk);
            ASSERT_TRUE(part.sent);
            ASSERT_EQ(0, part.scsiStatus);
            read.insert(read.end(), part.data.begin(), part.data.end());
            offset += chunk;
        }
        EXPECT_EQ(Emu::Derive::contentBytes(log.content), read) << int(log.selector);
    }
    EXPECT_EQ("", m.strictProblems());
}

TEST(ReservedInformation, TheAreaReadsBackThroughTheDriveWithItsHeaderSerialAndEvents)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = firstController();
    PhysicalDeviceMap devices;
    DiscoverUnmaskedPhysicalDevices(controller, devices);
    const std::string drive = *devices[0].begin();
    // Field 19 of the drive's path gives its number, which goes in the top byte of the identify
    // request's address.
    const unsigned number = static_cast<unsigned>(std::stoul(SysmodSend::fields(drive)[19]));
    const Outcome identify = SysmodSend::bmicRead(controller, 0x15, number << 24, 0, 2560);
    // The area's first block is split across two 32-bit little-endian fields at 130 and 134; its
    // length in blocks is at 138.
    const uint64_t start = little(identify.data, 130, 4) | static_cast<uint64_t>(little(identify.data, 134, 4)) << 32;
    const uint32_t blocks = little(identify.data, 138, 4);
    // The area is read 8 blocks, 4096 bytes, at a time, so the count must be a multiple of 8.
    ASSERT_EQ(0u, blocks % 8);
    std::vector<uint8_t> area;
    for (uint32_t done = 0; done < blocks; done += 8) {
        const uint64_t lba = start + done;
        // READ(10) carries the low 32 bits of the LBA in CDB bytes 2-5 and the block count, 8, in
        // bytes 7-8.
        const Outcome part = SysmodSend::scsiRead(drive, {0x28, 0, uint8_t(lba >> 24), uint8_t(lba >> 16), uint8_t(lba >> 8),
                                                          uint8_t(lba), 0, 0, 8, 0}, 4096);
        ASSERT_EQ(0, part.scsiStatus);
        area.insert(area.end(), part.data.begin(), part.data.end());
    }
    ASSERT_EQ(blocks * 512u, area.size());
    EXPECT_EQ("QVRA_RIS", std::string(area.begin() + 8, area.begin() + 16));
    // The big-endian length at 24 bounds the CRC, which covers bytes 8 up to that length and is
    // stored at 4.
    const uint32_t length = static_cast<uint32_t>(big(area, 24, 4));
    ASSERT_LE(length, area.size());
    EXPECT_EQ(big(area, 4, 4), crc32(0L, area.data() + 8, length - 8));
    EXPECT_EQ("QVC0001", std::string(reinterpret_cast<const char*>(&area[4192])));
    EXPECT_EQ(2u, big(area, 8224, 2));
    EXPECT_EQ(0u, big(area, 8226, 2));
    EXPECT_EQ(5u, big(area, 8228, 2));                 // the first event's class
    EXPECT_EQ(0x07E8041Eu, big(area, 8228 + 28, 4));  // 2024-04-30
    // 8 hours and 5 seconds as seconds: 28805.
    EXPECT_EQ(8u * 3600 + 5, big(area, 8228 + 32, 4));
    EXPECT_EQ(1u, big(area, 8228 + 44, 2));            // the second event's class
    // Another drive's area differs only in the drive index at its first byte.
    ASSERT_LE(2u, devices[0].size());
    const std::string other = *std::next(devices[0].begin());
    const unsigned otherNumber = static_cast<unsigned>(std::stoul(SysmodSend::fields(other)[19]));
    const Outcome otherIdentify = SysmodSend::bmicRead(controller, 0x15, otherNumber << 24, 0, 2560);
    const uint64_t otherStart = little(otherIdentify.data, 130, 4) | static_cast<uint64_t>(little(otherIdentify.data, 134, 4)) << 32;
    const Outcome head = SysmodSend::scsiRead(other, {0x28, 0, uint8_t(otherStart >> 24), uint8_t(otherStart >> 16),
                                                      uint8_t(otherStart >> 8), uint8_t(otherStart), 0, 0, 1, 0}, 512);
    ASSERT_EQ(0, head.scsiStatus);
    ASSERT_EQ(512u, head.data.size());
    // Only byte 0 may differ; the rest of the other drive's first block must match the first
    // drive's.
    EXPECT_NE(area[0], head.data[0]);
    EXPECT_TRUE(std::equal(head.data.begin() + 1, head.data.end(), area.begin() + 1));
    EXPECT_EQ("", m.strictProblems());
}

} // namespace
