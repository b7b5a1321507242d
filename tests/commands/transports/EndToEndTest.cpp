/*
 * Drives each command family through a device kind's transport to a scripted CommandMachine: BMIC,
 * SCSI LUN reports and inquiries, ATA pass-through and NVMe admin. It then compares the exact
 * requests the emulated kernel logged. The fixture builds a schema tree with a controller, drive 5
 * and SEP 8 below it, and an NVMe drive at the root, and scripts every reply those commands read.
 * transport<T>(device) chooses the interface a command goes through, and cdb() formats a log line
 * as node, address and CDB hex. The cache test runs one scenario with the cache off and then on,
 * and the retry test installs a fake clock so the retry waits cost no real time.
 */
#include <gtest/gtest.h>

#include "commands/ATACommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/InquiryCommands.h"
#include "commands/LunReports.h"
#include "commands/NVMECommand.h"
#include "common/Clock.h"
#include "schema/ArrayController.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/schema/KindTestSupport.h"
#include "tests/sysmod/discovery/LunListSupport.h"

#include <string>
#include <vector>

using namespace TransportTest;
using SchemaTest::DevicePtr;

namespace {

// LUN strings for the drive and the SEP. Scripts key their replies by "lun:" plus these strings,
// and the expected log uses the same form.
const std::string DRIVE_LUN = physicalLun(5);
const std::string SEP_LUN = physicalLun(8);
const std::string NVME_NODE = "/dev/nvme0";

// Returns a zero-filled buffer of the given length with only the listed bytes set. Every index
// must be below the length, because operator[] does no bounds check.
Bytes withBytes(std::size_t length, std::initializer_list<std::pair<std::size_t, std::uint8_t>> set)
{
    Bytes bytes(length, 0);
    for (const auto& byte : set)
        bytes[byte.first] = byte.second;
    return bytes;
}

// VPD page: header, then the body.
Bytes vpdPage(std::uint8_t page, const Bytes& body)
{
    // The body length goes into the fourth header byte through an 8-bit cast, so a body longer
    // than 255 bytes would get a wrapped length.
    Bytes reply = {0, page, 0, static_cast<std::uint8_t>(body.size())};
    reply.insert(reply.end(), body.begin(), body.end());
    return reply;
}

// A check condition carrying the ATA return descriptor with the given status register.
Emu::ScsiReply ataReturn(const Bytes& data, std::uint8_t status)
{
    // Carries the data as usual, plus status 0x02 and a 32-byte sense buffer. Apart from byte 21,
    // which holds the given status, the sense bytes are fixed.
    Emu::ScsiReply reply = dataReply(data);
    reply.status = 0x02;
    reply.sense = withBytes(32, {{0, 0x72}, {7, 14}, {8, 0x09}, {9, 0x0C}, {21, status}});
    return reply;
}

// A controller with a drive and an enclosure processor behind it, and an NVMe drive of its own.
class EndToEndTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the machine and the tree exist before devices are
    // attached. The NVMe drive takes nvmeRecord() for both of its records.
    EndToEndTest()
        : controller(addController(tree.root)),
          drive(addPhysicalDrive(controller, 5)),
          sep(SchemaTest::add(controller, SchemaTest::make(new Schema::SEP(deviceRecord(SEP_LUN, "SEP", "8"))))),
          nvme(SchemaTest::add(tree.root, SchemaTest::make(new Schema::NonVeltraPhysicalDrive(nvmeRecord(),
                                                                                            nvmeRecord()))))
    {
        scriptController();
        scriptDevice("lun:" + DRIVE_LUN, 0x00, "DRV5");
        scriptDevice("lun:" + SEP_LUN, 0x0D, "SEP8");
        // Bytes 20–21 of the 512-byte identify block hold the serial that the ATA check reads
        // back.
        Bytes identify(512, 0);
        identify[20] = 'R'; // serial number "RS" as the drive stores it, byte pairs swapped
        identify[21] = 'S';
        // Drive 5 answers ATA pass-through (0x85) with a check condition carrying the identify
        // data and status 0x50.
        machine.controller->onScsi("lun:" + DRIVE_LUN, {0x85}, ataReturn(identify, 0x50));
        Emu::NvmeReply identifyController;
        identifyController.data = withBytes(4096, {{4, 'N'}, {5, 'V'}});
        Emu::NvmeReply health;
        health.data = withBytes(512, {{0, 0x02}, {1, 0x3B}, {2, 0x01}}); // warning bit, 315 kelvin
        // The NVMe node answers opcode 0x06 with the identify data and 0x02 with the health log.
        // onNvme returns the node, so the calls chain.
        auto nvmeNode = machine.machine().node(NVME_NODE, Emu::NodeKind::Nvme);
        nvmeNode->onNvme(0x06, identifyController).onNvme(0x02, health);
    }

    static std::string nvmeRecord()
    {
        return addressRecord({{3, "/sys/devices/pci0000:00/0000:07:00.0"}, {4, NVME_NODE}, {20, "5"},
                              {23, "NVME_DEVICE"}});
    }

    void scriptController()
    {
        // Byte 0 of the 0x11 reply is read as bConfiguredLogicalDrives, 2 here. The 0x63 command,
        // used by the write in the cache test, replies with no data.
        machine.controller->onBmic(0x11, dataReply(withBytes(512, {{0, 2}})));
        machine.controller->onBmic(0x63, dataReply({}));
        // Bytes 2 and 3, set to 0x00 and 0x02, read back as wLogicalBlockSize 0x200, low byte
        // first.
        machine.controller->onBmic(0x15, dataReply(withBytes(2560, {{2, 0x00}, {3, 0x02}, {120, 2}})));
        machine.controller->onScsi("", {0xC2}, DataReply(LunList({{0x01, 0, 0, 0x40, 0, 0, 0, 0}}, 8)));
        Bytes physical =
            LunList({LunEntry({{6, 0x05}, {7, 0x01}, {16, 2}}), LunEntry({{6, 0x08}, {7, 0x01}, {16, 6}})});
        physical[4] = 0x02; // the format asked for
        machine.controller->onScsi("", {0xC3}, DataReply(physical));
    }

    // Standard inquiry, the unit serial number page and the identification page of a device.
    void scriptDevice(const std::string& address, std::uint8_t type, const std::string& serial)
    {
        // Byte 0 carries the device type and byte 4 the additional length 91, so 5 + 91 fills the
        // 96 bytes. The serial starts at byte 16, where the test reads its first three characters.
        Bytes inquiry = withBytes(96, {{0, type}, {4, 91}});
        std::copy(serial.begin(), serial.end(), inquiry.begin() + 16);
        // Page 0x80 holds the serial after the four-byte header. Page 0x83 holds a single
        // descriptor, which the test counts as one entry.
        machine.controller->onScsi(address, {0x12, 0x01, 0x80}, dataReply(vpdPage(0x80, Bytes(serial.begin(), serial.end()))));
        machine.controller->onScsi(address, {0x12, 0x01, 0x83},
                                   dataReply(vpdPage(0x83, {0x01, 0x03, 0x00, 0x08, 0x50, 0, 0, 0, 0, 0, 0, type})));
        machine.controller->onScsi(address, {0x12, 0x00}, dataReply(inquiry));
    }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    DevicePtr controller;
    DevicePtr drive;
    DevicePtr sep;
    DevicePtr nvme;
};

// Formats a log line as the controller node, the address and the CDB in hex, matching what
// machine.sends() yields.
std::string cdb(const std::string& address, const std::string& hex)
{
    return CONTROLLER_NODE + " " + address + " " + hex;
}

TEST_F(EndToEndTest, EveryFamilyReachesItsDeviceThroughTheStack)
{
    SenseControllerCommand<IdentifyControllerTrait> identifyController;
    // Controller commands go through the controller's BMIC transport. Drive 5's status goes
    // through the drive's transport, which forwards it to the controller.
    ASSERT_TRUE(identifyController.execute(transport<BMICDevice>(controller)));
    EXPECT_EQ(2, identifyController.getPayload()->bConfiguredLogicalDrives);

    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> driveStatus(5);
    ASSERT_TRUE(driveStatus.execute(transport<BMICDevice>(drive))) << "forwarded to the controller";
    EXPECT_EQ(0x200, driveStatus.getPayload()->wLogicalBlockSize);

    ReportLogicalLuns logical;
    ASSERT_TRUE(logical.execute(transport<SCSIDevice>(controller)));
    // One logical entry and two physical ones, as scripted.
    EXPECT_EQ(1, std::distance(logical.begin(), logical.end()));
    ReportPhysicalLunsType2 physical;
    ASSERT_TRUE(physical.execute(transport<SCSIDevice>(controller)));
    EXPECT_EQ(2, std::distance(physical.begin(), physical.end()));

    for (const DevicePtr& device : {drive, sep}) {
        const std::string name = device == drive ? "DRV" : "SEP";
        std::uint8_t standard[96] = {};
        ASSERT_TRUE(SCSIIdentify(standard, 96).execute(transport<SCSIDevice>(device))) << name;
        // Both the inquiry and page 0x80 carry "DRV5" or "SEP8", and the first three characters
        // tell the two devices apart.
        EXPECT_EQ(name, std::string(reinterpret_cast<char*>(standard) + 16, 3));
        std::uint8_t serial[255] = {};
        ASSERT_TRUE(VPDPage80(serial).execute(transport<SCSIDevice>(device))) << name;
        EXPECT_EQ(name, std::string(reinterpret_cast<char*>(serial) + 4, 3));
        VPDPage83 identification;
        ASSERT_TRUE(identification.execute(transport<SCSIDevice>(device))) << name;
        EXPECT_EQ(1, std::distance(identification.begin(), identification.end())) << name;
    }

    ATAIdentify ataIdentify;
    ASSERT_TRUE(ataIdentify.execute(transport<ATADevice>(drive)));
    // The reply stored "RS" at bytes 20–21, so reading "SR" shows the identify data comes back
    // with each byte pair swapped.
    EXPECT_EQ("SR", std::string(reinterpret_cast<const char*>(ataIdentify.getIdentifyData()) + 20, 2));

    NVMEIdentifyController nvmeIdentify;
    ASSERT_TRUE(nvmeIdentify.execute(transport<NVMEDevice>(nvme)));
    EXPECT_EQ("NV", std::string(reinterpret_cast<const char*>(nvmeIdentify.getIdentifyData()) + 4, 2));
    NVMEGetLogPage health;
    ASSERT_TRUE(health.execute(transport<NVMEDevice>(nvme)));
    // Bytes 1 and 2 are joined low byte first: 0x3B | 0x01 << 8 = 0x013B, the scripted 315.
    EXPECT_EQ(0x013B, health.getLogData()[1] | health.getLogData()[2] << 8);

    const std::string lun0 = "lun:0000000000000000";
    const std::string driveLun = "lun:" + DRIVE_LUN;
    const std::string sepLun = "lun:" + SEP_LUN;
    // Each command reaches the kernel exactly once, in the order issued. Each LUN report goes out
    // twice: first for the 8-byte header, then for the whole list, which is 0x10 bytes for one
    // 8-byte logical entry. NVMe lines have no address or CDB, only the opcode after the node.
    const std::vector<std::string> expected = {
        cdb(lun0, "26000000000011020000"),                        // identify controller, 512 bytes
        cdb(lun0, "260005000000150A0000"),                        // drive 5 status, 2560 bytes
        cdb(lun0, "C20000000000000000080000"),                    // logical LUNs: the header
        cdb(lun0, "C20000000000000000100000"),                    // then the list
        cdb(lun0, "C30200000000000000080000"),
        cdb(lun0, "C30200000000000000380000"),
        cdb(driveLun, "120000006000"), cdb(driveLun, "12018000FF00"), cdb(driveLun, "120183009D00"),
        cdb(sepLun, "120000006000"), cdb(sepLun, "12018000FF00"), cdb(sepLun, "120183009D00"),
        cdb(driveLun, "85092E0000000100000000000000EC00"),          // ATA identify through pass-through
        NVME_NODE + "  06",                                         // NVMe identify
        NVME_NODE + "  02",                                         // NVMe health log
    };
    EXPECT_EQ(expected, machine.sends());
}

// Reads of every family twice, a controller write, and the first read again.
TEST_F(EndToEndTest, TheCacheAnswersRepeatedReadsUntilAWrite)
{
    // Runs two identical rounds of reads across every family, then a controller write and the
    // first read again. Each row compares the log this lambda produces.
    auto scenario = [this] {
        for (int round = 0; round < 2; ++round) {
            SenseControllerCommand<IdentifyControllerTrait> identifyController;
            EXPECT_TRUE(identifyController.execute(transport<BMICDevice>(controller)));
            EXPECT_EQ(2, identifyController.getPayload()->bConfiguredLogicalDrives);
            SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> driveStatus(5);
            EXPECT_TRUE(driveStatus.execute(transport<BMICDevice>(drive)));
            std::uint8_t standard[96] = {};
            EXPECT_TRUE(SCSIIdentify(standard, 96).execute(transport<SCSIDevice>(sep)));
            EXPECT_EQ(0x0D, standard[0]);
            ATAIdentify ataIdentify;
            EXPECT_TRUE(ataIdentify.execute(transport<ATADevice>(drive)));
            NVMEGetLogPage health;
            EXPECT_TRUE(health.execute(transport<NVMEDevice>(nvme)));
        }
        SetControllerCommand<SetControllerParametersTrait> write;
        EXPECT_TRUE(write.execute(transport<BMICDevice>(controller)));
        SenseControllerCommand<IdentifyControllerTrait> identifyController;
        EXPECT_TRUE(identifyController.execute(transport<BMICDevice>(controller)));
    };
    const std::string lun0 = "lun:0000000000000000";
    const std::string identify = cdb(lun0, "26000000000011020000");
    const std::string status = cdb(lun0, "260005000000150A0000");
    const std::string inquiry = cdb("lun:" + SEP_LUN, "120000006000");
    const std::string ata = cdb("lun:" + DRIVE_LUN, "85092E0000000100000000000000EC00");
    const std::string log = NVME_NODE + "  02";
    const std::string write = cdb(lun0, "27000000000063020000");
    // With the cache on, round two resends only the ATA and NVMe commands. Drive 5's status is
    // answered from the store as well, even though it was sent through the drive.
    const struct {
        const char* what;
        bool cached;
        std::vector<std::string> sends;
    } rows[] = {
        {"cache off", false,
         {identify, status, inquiry, ata, log, identify, status, inquiry, ata, log, write, identify}},
        // ATA and NVMe replies are never kept; the write empties the controller's entry.
        {"cache on", true, {identify, status, inquiry, ata, log, ata, log, write, identify}},
    };
    for (const auto& row : rows) {
        // reset empties the static store between rows, so the cache-on row cannot reuse earlier
        // replies. The log is cleared after cacheOn so that only the scenario's sends are
        // compared.
        CommandCache::reset();
        if (row.cached)
            machine.cacheOn();
        machine.kernel().clearLog();
        scenario();
        EXPECT_EQ(row.sends, machine.sends()) << row.what;
    }
}

// A controller that keeps answering UNIT ATTENTION costs the whole retry budget in virtual
// time, and every retry is really sent: the cache keeps none of those replies.
TEST_F(EndToEndTest, APersistentUnitAttentionIsRetriedToTheEnd)
{
    Emu::ScsiReply unitAttention;
    unitAttention.status = 0x02;
    // Fixed-format sense with key 0x06 in byte 2, which getSenseKey returns. The reply never
    // changes, so every attempt fails the same way.
    unitAttention.sense = {0x70, 0, 0x06, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x29, 0x00};
    // Only BMIC opcode 0x64, the one the expected log shows this command sending, answers with the
    // unit attention.
    machine.controller->onBmic(0x64, unitAttention);
    machine.cacheOn();
    Common::FakeClock clock(1000);
    // Installs the fake clock for the rest of the test, so the retry waits advance virtual time
    // instead of sleeping.
    Common::ScopedClock installed(clock);

    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    // Sent through the drive but logged at the controller's lun0, because it is carried by the
    // controller's BMIC transport.
    EXPECT_FALSE(parameters.execute(transport<BMICDevice>(drive)));
    EXPECT_EQ(0x02, parameters.getScsiStatus());
    EXPECT_EQ(0x06, parameters.getSenseKey());
    // The first try plus every retry. Each one is a real send, because none of the failed replies
    // is kept.
    const unsigned attempts = BmicCommand::DEFAULT_RETRY_COUNT + 1u;
    EXPECT_EQ(std::vector<std::string>(attempts, cdb("lun:0000000000000000", "26000000000064020000")),
              machine.sends());
    // Each attempt sleeps 2000 ms and moves the clock 2 seconds past 1000. A budget of 3 retries,
    // for example, would mean 4 sends, 8000 ms slept and a clock reading 1008.
    EXPECT_EQ(attempts * 2000ull, clock.sleptMilliseconds());
    EXPECT_EQ(1000 + static_cast<time_t>(attempts) * 2, clock.now());
}

} // namespace
