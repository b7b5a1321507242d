/*
 * Drives the emulated kernel through its platform file and device calls with hand-built request
 * blocks. The tests check which nodes appear, how unscripted requests are refused, that replies
 * are cut to the caller's lengths, and that stale reply state doesn't carry over. They also cover
 * how the call log, the unhandled list and the observer record each call. The fixture builds a
 * machine over a temporary root, so real files and registered nodes share one directory tree.
 */
#include <gtest/gtest.h>

#include "emulator/kernel/EmulatedMachine.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "emulator/kernel/Wire.h"
#include "tests/common/TempDirectory.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Blocks are built here by hand, byte by byte, so that the drivers' own offsets are
// checked against a third transcription.
void putPointer(std::vector<uint8_t>& block, size_t offset, const void* pointer)
{
    // The pointer is widened to 64 bits and copied in host byte order, so these blocks follow the
    // layout of a 64-bit host.
    const uint64_t value = reinterpret_cast<uintptr_t>(pointer);
    std::memcpy(&block[offset], &value, 8);
}

void put32(std::vector<uint8_t>& block, size_t offset, uint32_t value)
{
    std::memcpy(&block[offset], &value, 4);
}

uint32_t get32(const std::vector<uint8_t>& block, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, &block[offset], 4);
    return value;
}

// An SG_IO version-3 header of a 6-byte CDB that reads into `data`.
std::vector<uint8_t> sgReadHeader(const uint8_t* cdb, void* data, uint32_t length, void* sense, uint8_t senseRoom)
{
    // In the version-3 sg header: 'S' is the interface id, -3 at offset 4 is the from-device
    // direction, 8 is the CDB length, and 9 is the sense room. Offsets 12, 16, 24 and 32 hold the
    // data length and the data, CDB and sense pointers. Status bytes come back at 64 onward.
    std::vector<uint8_t> header(88, 0);
    put32(header, 0, 'S');
    put32(header, 4, static_cast<uint32_t>(-3));
    header[8] = 6;
    header[9] = senseRoom;
    put32(header, 12, length);
    putPointer(header, 16, data);
    putPointer(header, 24, cdb);
    putPointer(header, 32, sense);
    return header;
}

class KernelTest : public ::testing::Test {
protected:
    // The machine is built over the directory's path, so root must be declared before machine for
    // it to exist when the machine is constructed.
    KernelTest() : machine(root.path()) {}

    // Returns a handle, or a negative errno such as -ENXIO or -ENOENT. The O_RDWR flag shows in
    // the log as flags=2.
    int open(const std::string& path) { return machine.platform().dev.open(path, O_RDWR); }

    TempDirectory root;
    Emu::EmulatedMachine machine;
};

TEST_F(KernelTest, NodesShowThroughTheOverlayAndMknodBindsARegisteredMajor)
{
    auto target = std::make_shared<Emu::ScriptedTarget>();
    machine.kernel().addNode("/dev/sg1", Emu::NodeKind::ScsiGeneric, target, 21, 1);
    machine.kernel().registerMajor(250, Emu::NodeKind::Aacraid, [target](unsigned) { return target; });
    // A plain file at a device path, so mknod on it below hits an existing name.
    root.file("/dev/aac9", "not a node");
    Platform::FileSystem& files = machine.platform().fs;

    Platform::FileStatus status;
    ASSERT_EQ(0, files.lstat("/dev/sg1", status));
    EXPECT_EQ(Platform::FileStatus::CharDevice, status.type);
    EXPECT_EQ(21u, status.major);
    EXPECT_EQ(1u, status.minor);

    // File-system calls return a positive errno, while open and ioctl return a negative one.
    EXPECT_EQ(EEXIST, files.makeCharDevice("/dev/aac9", 250, 9));
    EXPECT_EQ(0, files.makeCharDevice("/dev/aac0", 250, 0));
    // The node can be made for any major, but open gives -ENXIO for 77 because no factory was
    // registered for it.
    EXPECT_EQ(0, files.makeCharDevice("/dev/odd0", 77, 0));
    EXPECT_GE(open("/dev/aac0"), 0);
    EXPECT_EQ(-ENXIO, open("/dev/odd0"));

    std::vector<std::string> names;
    ASSERT_EQ(0, files.listDirectory("/dev", names));
    std::sort(names.begin(), names.end());
    // The listing merges the real file aac9 with the three kernel nodes, each once.
    EXPECT_EQ((std::vector<std::string>{"aac0", "aac9", "odd0", "sg1"}), names);

    // Unlink removes kernel nodes and real files alike, and a removed node can no longer be
    // opened.
    EXPECT_EQ(0, files.unlink("/dev/sg1"));
    EXPECT_EQ(ENOENT, files.lstat("/dev/sg1", status));
    EXPECT_EQ(-ENOENT, open("/dev/sg1"));
    EXPECT_EQ(0, files.unlink("/dev/aac9"));
    EXPECT_EQ(ENOENT, files.lstat("/dev/aac9", status));
}

// A request nobody scripted is answered as a device would answer it, and logged unhandled.
TEST_F(KernelTest, UnscriptedRequestsGetADevicesRefusal)
{
    auto target = std::make_shared<Emu::ScriptedTarget>();
    machine.kernel().addNode("/dev/sg2", Emu::NodeKind::ScsiGeneric, target);
    machine.kernel().addNode("/dev/tciss/c0d0", Emu::NodeKind::LegacyController, target);
    machine.kernel().addNode("/dev/nvme0", Emu::NodeKind::Nvme, target);
    Platform::DeviceIo& io = machine.platform().dev;

    // SG_IO version 3: INQUIRY, 32 bytes of sense room.
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 96, 0};
    uint8_t sense[32] = {}, data[96];
    std::vector<uint8_t> header = sgReadHeader(inquiry, data, sizeof data, sense, sizeof sense);
    const int sg = open("/dev/sg2");
    EXPECT_EQ(0, io.ioctl(sg, 0x2285, header.data()));
    // Status 0x02 is CHECK CONDITION, with 18 sense bytes written. The sense is fixed format
    // (0x70), key 0x05 with additional sense code 0x20 and qualifier 0, the standard refusal of an
    // unsupported opcode.
    EXPECT_EQ(0x02, header[64]);
    EXPECT_EQ(18, header[67]);
    EXPECT_EQ(0x70, sense[0]);
    EXPECT_EQ(0x05, sense[2]);
    EXPECT_EQ(0x20, sense[12]);
    EXPECT_EQ(0x00, sense[13]);
    // An ioctl number the sg node doesn't know gives -ENOTTY, and it is logged as unhandled too.
    EXPECT_EQ(-ENOTTY, io.ioctl(sg, 0x5382, header.data()));

    // The legacy pass-through of a controller command: command status 4.
    std::vector<uint8_t> block(88, 0);
    const uint8_t bmic[10] = {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0};
    block[8] = 10;
    block[9] = 0x20 + 64 * 2;
    std::memcpy(&block[12], bmic, 10);
    uint8_t reply[512];
    // Bytes 76 and 77 hold 512 little-endian, the size of reply, which the log reports back as
    // bmic.length 512.
    block[76] = 0x00;
    block[77] = 0x02;
    putPointer(block, 80, reply);
    EXPECT_EQ(0, io.ioctl(open("/dev/tciss/c0d0"), 0xC058420B, block.data()));
    EXPECT_EQ(4, block[30]);
    EXPECT_EQ(0, block[28]);

    // NVMe: invalid opcode, do not retry.
    std::vector<uint8_t> command(72, 0);
    command[0] = 0x06;
    EXPECT_EQ(0x4001, io.ioctl(open("/dev/nvme0"), 0xC0484E41, command.data()));

    const std::vector<Emu::LogEntry> unhandled = machine.kernel().unhandled();
    // Four unhandled entries in call order: the INQUIRY, the unknown sg ioctl, the controller
    // command and the NVMe command. That is why the controller's fields are read from index 2.
    ASSERT_EQ(4u, unhandled.size());
    EXPECT_EQ("120000006000", unhandled[0].get("cdb"));
    EXPECT_EQ("in", unhandled[0].get("transfer"));
    EXPECT_EQ("96", unhandled[0].get("dataIn"));
    EXPECT_EQ("11", unhandled[2].get("bmic.opcode"));
    EXPECT_EQ("512", unhandled[2].get("bmic.length"));
    EXPECT_EQ("lun:0000000000000000", unhandled[2].get("address"));
}

// Replies are cut to what the caller's block says it holds; bytes past it stay as they were.
TEST_F(KernelTest, RepliesNeverRunPastTheCallersLengths)
{
    auto target = std::make_shared<Emu::ScriptedTarget>();
    Emu::ScsiReply big;
    big.status = 0x02;
    big.data.assign(200, 0xAB);
    big.sense.assign(60, 0x70);
    // The scripted reply is larger than any room given below: 200 data bytes and 60 sense bytes.
    target->onScsi("", {0x12}, big);
    Emu::ControlReply version;
    version.output.assign(64, 0x11);
    target->onControl("GETDRIVVER", version);
    machine.kernel().addNode("/dev/sg2", Emu::NodeKind::ScsiGeneric, target);
    Platform::DeviceIo& io = machine.platform().dev;
    const int sg = open("/dev/sg2");

    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    // Four bytes beyond the 36 asked for are set to 0xEE, so any overrun shows as a changed byte.
    std::vector<uint8_t> data(40, 0xEE), sense(40, 0xEE);
    std::vector<uint8_t> header(88, 0);
    put32(header, 0, 'S');
    put32(header, 4, static_cast<uint32_t>(-3));
    header[8] = 6;
    // 24 bytes of sense room against the 60 scripted.
    header[9] = 24;
    put32(header, 12, 36);
    putPointer(header, 16, data.data());
    putPointer(header, 24, inquiry);
    putPointer(header, 32, sense.data());
    ASSERT_EQ(0, io.ioctl(sg, 0x2285, header.data()));
    EXPECT_EQ(std::vector<uint8_t>(36, 0xAB), std::vector<uint8_t>(data.begin(), data.begin() + 36));
    EXPECT_EQ(std::vector<uint8_t>(4, 0xEE), std::vector<uint8_t>(data.begin() + 36, data.end()));
    EXPECT_EQ(0xEE, sense[24]);
    // The sense written is capped at the 24-byte room, and the residual is 0 because all 36
    // requested bytes were filled.
    EXPECT_EQ(24, header[67]);
    EXPECT_EQ(0u, get32(header, 72));

    uint8_t word[8];
    std::memset(word, 0xEE, sizeof word);
    // The size field in this ioctl number is 4 bytes. The node matches it to the scripted
    // GETDRIVVER control and copies only 4 of its 64 output bytes, leaving word[4] at 0xEE.
    EXPECT_EQ(0, io.ioctl(sg, 0x80044209, word));
    EXPECT_EQ(0x11, word[3]);
    EXPECT_EQ(0xEE, word[4]);
    EXPECT_TRUE(machine.kernel().unhandled().empty());
}

// A target that fills a reply with everything for one opcode and answers any other by leaving
// the reply as it was given.
class LeavingTarget : public Emu::Target {
public:
    bool scsi(const Emu::ScsiRequest& request, Emu::ScsiReply& reply) override
    {
        // Only INQUIRY is answered. Every request returns true, so any other opcode counts as
        // answered with whatever reply the kernel passed in.
        if (request.cdb[0] == 0x12) {
            reply.status = 0x02;
            reply.hostStatus = 0x07;
            reply.data.assign(2048, 0xAB);
            reply.sense.assign(18, 0x70);
        }
        return true;
    }
};

// The drivers keep reply storage from one request to the next: a request answered with nothing
// gets nothing of the answer before it (no data, sense or status).
TEST_F(KernelTest, AReplyCarriesNothingOfThePreviousRequestsReply)
{
    auto target = std::make_shared<LeavingTarget>();
    machine.kernel().addNode("/dev/sg2", Emu::NodeKind::ScsiGeneric, target);
    Platform::DeviceIo& io = machine.platform().dev;
    const int sg = open("/dev/sg2");
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 0, 0}, testUnitReady[6] = {0x00, 0, 0, 0, 0, 0};
    std::vector<uint8_t> data(2048, 0xEE), sense(32, 0xEE);
    std::vector<uint8_t> header = sgReadHeader(inquiry, data.data(), 2048, sense.data(), 32);
    ASSERT_EQ(0, io.ioctl(sg, 0x2285, header.data()));
    // The first request fills the driver's reply storage with 2048 data bytes, 18 sense bytes and
    // non-zero status, so the second can show none of it is reused.
    ASSERT_EQ(0xAB, data[2047]);
    ASSERT_EQ(0x02, header[64]);

    std::fill(data.begin(), data.end(), 0xEE);
    std::fill(sense.begin(), sense.end(), 0xEE);
    header = sgReadHeader(testUnitReady, data.data(), 2048, sense.data(), 32);
    ASSERT_EQ(0, io.ioctl(sg, 0x2285, header.data()));
    EXPECT_EQ(std::vector<uint8_t>(2048, 0xEE), data);
    EXPECT_EQ(std::vector<uint8_t>(32, 0xEE), sense);
    EXPECT_EQ(0, header[64]) << "status";
    EXPECT_EQ(0, header[67]) << "sense written";
    EXPECT_EQ(0, header[68]) << "host status";
    // A residual of 2048 means nothing was transferred into the 2048-byte buffer.
    EXPECT_EQ(2048u, get32(header, 72)) << "residual";
}

TEST_F(KernelTest, TheLogRecordsOpensIoctlsAndCloses)
{
    // A node with no target: every ioctl on it goes unanswered and is logged as unhandled.
    machine.kernel().addNode("/dev/sg2", Emu::NodeKind::ScsiGeneric, nullptr);
    Platform::DeviceIo& io = machine.platform().dev;
    const int handle = open("/dev/sg2");
    io.ioctl(handle, 0x420E, nullptr);
    io.close(handle);
    // After close the handle is unknown, so the call gets -EBADF. Its log entry has no path or
    // node kind, only the ioctl number.
    EXPECT_EQ(-EBADF, io.ioctl(handle, 0x420E, nullptr));
    std::vector<std::string> lines;
    for (const Emu::LogEntry& entry : machine.kernel().log())
        lines.push_back(entry.text());
    // Each line is the sequence number, the call, the node and what the call returned. Handles
    // start at 1000, and -25 is -ENOTTY for the unanswered control.
    EXPECT_EQ((std::vector<std::string>{
                  "1 open /dev/sg2 sg flags=2 -> 1000",
                  "2 ioctl /dev/sg2 sg 0x420E argument=none control=RESCAN -> -25 unhandled",
                  "3 close /dev/sg2  -> 0",
                  "4 ioctl   0x420E argument=none -> -9",
              }),
              lines);
    EXPECT_EQ(0u, machine.kernel().openHandles());
}

// A long run keeps only the unhandled calls; the observer still sees every call, numbered on.
TEST_F(KernelTest, ALogThatKeepsOnlyUnhandledCallsStillShowsEveryCallToTheObserver)
{
    machine.kernel().addNode("/dev/sg2", Emu::NodeKind::ScsiGeneric, nullptr);
    std::vector<std::string> seen;
    machine.kernel().observe([&seen](const Emu::LogEntry& entry) { seen.push_back(entry.text()); });
    // Turned off after the observer is set: only the kept log changes, and the observer keeps
    // getting every entry.
    machine.kernel().keepLog(false);
    Platform::DeviceIo& io = machine.platform().dev;
    const int handle = open("/dev/sg2");
    io.ioctl(handle, 0x420E, nullptr);
    io.close(handle);
    // Detaching with nullptr before the checks, so later calls can't touch seen.
    machine.kernel().observe(nullptr);
    EXPECT_EQ((std::vector<std::string>{
                  "1 open /dev/sg2 sg flags=2 -> 1000",
                  "2 ioctl /dev/sg2 sg 0x420E argument=none control=RESCAN -> -25 unhandled",
                  "3 close /dev/sg2  -> 0",
              }),
              seen);
    EXPECT_TRUE(machine.kernel().log().empty());
    const std::vector<Emu::LogEntry> unhandled = machine.kernel().unhandled();
    ASSERT_EQ(1u, unhandled.size());
    // The kept entry keeps the sequence number it had among all calls, 2, not its position in the
    // short list.
    EXPECT_EQ(2u, unhandled[0].sequence);
    machine.kernel().clearLog();
    EXPECT_TRUE(machine.kernel().unhandled().empty());
}

// Without a kept log or an observer the exchange describes a request only once no target
// answered it: an unanswered call's entry must read as it does in a kept log.
TEST_F(KernelTest, AnUnansweredCallKeepsItsFullEntryWithoutAKeptLog)
{
    auto target = std::make_shared<Emu::ScriptedTarget>();
    Emu::ScsiReply identity;
    identity.data.assign(36, 0x00);
    target->onScsi("", {0x12}, identity);
    machine.kernel().addNode("/dev/sg2", Emu::NodeKind::ScsiGeneric, target);
    machine.kernel().addNode("/dev/tciss/c0d0", Emu::NodeKind::LegacyController, target);
    Platform::DeviceIo& io = machine.platform().dev;

    // Each run makes two sg requests (INQUIRY is scripted, 0x1C is not) and one controller
    // command. It returns the texts of the unhandled entries and clears the log, so the next run
    // sees only its own calls.
    const auto run = [&] {
        const int sg = open("/dev/sg2");
        for (const uint8_t opcode : {uint8_t(0x12), uint8_t(0x1C)}) {
            const uint8_t cdb[6] = {opcode, 0, 0, 0, 36, 0};
            uint8_t sense[32] = {}, data[36];
            std::vector<uint8_t> header = sgReadHeader(cdb, data, sizeof data, sense, sizeof sense);
            EXPECT_EQ(0, io.ioctl(sg, 0x2285, header.data()));
        }
        std::vector<uint8_t> block(96, 0);
        const uint8_t bmic[10] = {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0};
        uint8_t reply[512];
        block[8] = 10;
        block[9] = 0x20 + 64 * 2;
        std::memcpy(&block[12], bmic, 10);
        // In this 96-byte block the reply sizes are two 32-bit fields at 76 and 80, and the reply
        // pointer is at 88; the ioctl number's size field is also 96.
        put32(block, 76, sizeof reply);
        put32(block, 80, sizeof reply);
        putPointer(block, 88, reply);
        EXPECT_EQ(0, io.ioctl(open("/dev/tciss/c0d0"), 0xC0604212, block.data()));
        std::vector<std::string> lines;
        for (const Emu::LogEntry& entry : machine.kernel().unhandled())
            lines.push_back(entry.text());
        machine.kernel().clearLog();
        return lines;
    };
    const std::vector<std::string> kept = run();
    machine.kernel().keepLog(false);
    const std::vector<std::string> unkept = run();
    ASSERT_EQ(2u, kept.size());
    EXPECT_NE(std::string::npos, kept[0].find(" cdb=1C0000002400 ")) << kept[0];
    EXPECT_NE(std::string::npos, kept[1].find(" mallocSize=512 ")) << kept[1];
    EXPECT_NE(std::string::npos, kept[1].find(" bmic.opcode=11 ")) << kept[1];
    EXPECT_NE(std::string::npos, kept[1].find(" reply.commandStatus=4")) << kept[1];
    // Whole entry texts must match, so the entries built without a kept log carry the same fields,
    // and the same sequence numbers, as those built with one.
    EXPECT_EQ(kept, unkept);
}

// The log's hex: two upper-case digits a byte, high nibble first, nothing for no bytes.
TEST(WireHex, WritesEachByteAsTwoUpperCaseDigits)
{
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0x00}, "00"},
        {{0x0A, 0xF0, 0x5C, 0xFF, 0x01}, "0AF05CFF01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Emu::Wire::hex(c.bytes)) << c.text;
}

} // namespace
