#include "tests/operations/discovery/DeviceStaging.h"
#include "tests/operations/discovery/DiscoveryServer.h"
#include "tests/operations/info/physicaldrive/DriveMachines.h"

#include "core/OperationRegistrations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/EmuDisk.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/info/PhysicalDriveSanitize.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Starting a sanitize of a drive behind an array controller on emulated machines: the drive's
// own SANITIZE or ATA SANITIZE DEVICE by the erase request word, or the controller's erase on a
// controller that runs its drives' sanitizes; and the sanitize support the controller's identify
// reply states.

using DiscoveryTest::DiscoveryServer;
using PhysicalDriveTest::controllerInSlot;

namespace {

namespace Status = Interface::ZOLTMod::OperationReturn;

const char* const SANITIZE_MACHINE = "/fixtures/discovery-machines/sanitize.json";
// demo's controller, which runs its drives' sanitizes; it is erasing drive 7.
const std::string DEMO = "AC:1825904017";

std::vector<std::uint8_t> bytesOf(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::string::size_type at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

// The CDBs sent to the drives (not the controller's own commands), in order.
std::vector<std::vector<std::uint8_t>> driveCdbs(DiscoveryServer& server)
{
    std::vector<std::vector<std::uint8_t>> cdbs;
    for (const Emu::LogEntry& entry : server.server().kernel().log())
        if (entry.op == "ioctl" && !entry.get("cdb").empty() && entry.get("bmic.opcode").empty())
            cdbs.push_back(bytesOf(entry.get("cdb")));
    return cdbs;
}

// The emulated disk of a controller's drive, by its device number.
std::shared_ptr<Emu::EmuDisk> diskOf(DiscoveryServer& server, const char* controller, unsigned number)
{
    const Emu::PhysicalDevice* device = server.models().controller(controller)->model().device(number);
    return device != nullptr ? std::dynamic_pointer_cast<Emu::EmuDisk>(device->scsi) : nullptr;
}

struct DriveCase {
    const char* what;
    unsigned drive;                   // device number on sanitize.json's controller
    std::uint16_t request;
    std::vector<std::uint8_t> cdb;    // SANITIZE; or for ATA the register bytes checked below
    std::vector<std::uint8_t> parameters;
    bool ata;
};

// ATA PASS-THROUGH(16) bytes of SANITIZE DEVICE: features 3-4, count 5-6, LBA 7-12 (31:24,
// 7:0, 39:32, 15:8, 47:40, 23:16), command 14.
std::vector<std::uint8_t> ataRegisters(const std::vector<std::uint8_t>& cdb)
{
    return cdb.size() < 16 ? cdb : std::vector<std::uint8_t>(cdb.begin() + 3, cdb.begin() + 15);
}

const std::vector<std::uint8_t> OVERWRITE_LIST = {0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};

const DriveCase DRIVE_CASES[] = {
    // Pattern 5, sanitize type 2: overwrite in failure mode (AUSE), with the one-pass list.
    {"0x00B0 to a SAS drive", 3, 0x00B0, {0x48, 0xA1, 0, 0, 0, 0, 0, 0x00, 0x08, 0}, OVERWRITE_LIST, false},
    // Pattern 4, sanitize type 1: BLOCK ERASE EXT, "BkEr", COUNT 0.
    {"0x0088 to a SATA drive", 4, 0x0088,
     {0x00, 0x12, 0x00, 0x00, 0x42, 0x72, 0x00, 0x45, 0x00, 0x6B, 0x00, 0xB4}, {}, true},
    // Pattern 5, sanitize type 0: CRYPTO SCRAMBLE EXT, "Cryp", COUNT 0x0010 (failure mode).
    {"0x00A0 to a SATA drive", 4, 0x00A0,
     {0x00, 0x11, 0x00, 0x10, 0x43, 0x70, 0x00, 0x79, 0x00, 0x72, 0x00, 0xB4}, {}, true},
    // No sanitize pattern: overwrite, not in failure mode; "OW" in LBA 47:32.
    {"0x0000 to a SAS drive", 3, 0x0000, {0x48, 0x81, 0, 0, 0, 0, 0, 0x00, 0x08, 0}, OVERWRITE_LIST, false},
    {"0x0000 to a SATA drive", 4, 0x0000,
     {0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x57, 0x00, 0x4F, 0x00, 0x00, 0xB4}, {}, true},
};

void PrintTo(const DriveCase& c, std::ostream* out)
{
    *out << c.what;
}

class SanitizeStartTest : public testing::TestWithParam<DriveCase> {};

// On a controller whose drives sanitize themselves: one command to the drive, built from the
// request word, and the drive starts.
TEST_P(SanitizeStartTest, TheDriveGetsTheCommandOfTheRequestWord)
{
    const DriveCase& c = GetParam();
    DiscoveryServer server(std::string(QV_TEST_DATA_DIR) + SANITIZE_MACHINE);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    enableOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                    Interface::StorageMod::Device::OPERATION_SEND_ATA_COMMAND);
    ASSERT_EQ("", DiscoveryTest::discoverDevices(server));
    const std::shared_ptr<Emu::EmuDisk> disk = diskOf(server, "c0", c.drive);
    ASSERT_TRUE(disk);
    std::vector<std::vector<std::uint8_t>> lists;
    const Emu::ScsiDevice::Handler answer = disk->commandHandler(0x48);
    disk->onCommand(0x48, [&lists, answer](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
        lists.push_back(request.dataOut);
        return answer(request, reply);
    });
    Operations::Sanitize sanitize(server.find(controllerInSlot(server, "1") + ",PD:" + std::to_string(c.drive)));
    ASSERT_FALSE(sanitize.mControllerManaged);
    ASSERT_TRUE(sanitize.mFamilySupported);
    server.server().kernel().clearLog();

    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sanitize.start(result, c.request);
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    const std::vector<std::vector<std::uint8_t>> sent = driveCdbs(server);
    ASSERT_EQ(1u, sent.size());
    if (c.ata) {
        EXPECT_EQ(0x85, sent[0][0]);
        EXPECT_EQ(c.cdb, ataRegisters(sent[0]));
    } else {
        EXPECT_EQ(c.cdb, sent[0]);
        ASSERT_EQ(1u, lists.size());
        EXPECT_EQ(c.parameters, lists[0]);
    }
    EXPECT_EQ("", server.strictProblems());
}

INSTANTIATE_TEST_SUITE_P(RequestWords, SanitizeStartTest, testing::ValuesIn(DRIVE_CASES));

// Without the drive's ATA pass-through there is no way to send the command: NOT_SUPPORTED, and
// nothing reaches the drive.
TEST(SanitizeStart, ASataDriveWithoutItsPassThroughIsNotSupported)
{
    DiscoveryServer server(std::string(QV_TEST_DATA_DIR) + SANITIZE_MACHINE);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    ASSERT_EQ("", DiscoveryTest::discoverDevices(server));
    const Common::shared_ptr<Core::Device> drive = server.find(controllerInSlot(server, "1") + ",PD:4");
    ASSERT_TRUE(drive);
    ASSERT_FALSE(drive->GetOperation(Interface::StorageMod::Device::OPERATION_SEND_ATA_COMMAND));
    Operations::Sanitize sanitize(drive);
    server.server().kernel().clearLog();
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sanitize.start(result, 0x0088);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED, result.GetAttributeString(Status::ATTR_NAME_STATUS));
    EXPECT_TRUE(driveCdbs(server).empty());
}

// demo after its whole discovery: a controller that runs its drives' sanitizes.
class DemoSanitize : public testing::Test {
protected:
    DemoSanitize() : server("demo")
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    }

    // From now on the controller answers every command of the opcode (to the target, when one
    // is given) as the action says.
    void always(std::uint8_t opcode, std::optional<std::uint32_t> target, const Emu::Model::FaultAction& action)
    {
        Emu::Model::FaultMatch match;
        match.device = "c0";
        match.bmic = Emu::Model::FaultMatch::Bmic{opcode, target, std::nullopt};
        server.server().faults().on(match).always().then(action);
    }

    // The controller commands since the log was last cleared, as opcodes.
    std::vector<std::string> opcodes()
    {
        std::vector<std::string> sent;
        for (const Emu::LogEntry& entry : server.server().kernel().log())
            if (!entry.get("bmic.opcode").empty())
                sent.push_back(entry.get("bmic.opcode"));
        return sent;
    }

    DiscoveryServer server;
    DiscoveryTest::ScopedReportDiscovery operations;
};

// SENSE DRIVE ERASE PROGRESS, then ERASE DRIVE with the reply sent back whole but for the drive
// words, of which only this drive's is set: the erase another drive runs is not asked for again.
TEST_F(DemoSanitize, AControllerEraseSendsOnlyThisDrivesWord)
{
    std::vector<std::uint8_t> written;
    server.models().controller("c0")->commands().on(0xE4, [&written](Emu::EmuController&, const Emu::BmicCall& call,
                                                                     Emu::ScsiReply&) {
        written = call.request.dataOut;
        return true;
    });
    Operations::Sanitize sanitize(server.find(DEMO + ",PD:0"));
    ASSERT_TRUE(sanitize.mControllerManaged);
    server.server().kernel().logReplies(true);
    server.server().kernel().clearLog();

    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sanitize.start(result, 0x0088);
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    EXPECT_EQ((std::vector<std::string>{"E5", "E4"}), opcodes());
    std::vector<std::uint8_t> read;
    for (const Emu::LogEntry& entry : server.server().kernel().log())
        if (entry.get("bmic.opcode") == "E5")
            read = bytesOf(entry.get("reply.dataIn"));
    ASSERT_EQ(read.size(), written.size());
    ASSERT_GE(read.size(), 4u);
    const std::size_t words = read[0] | read[1] << 8;
    for (std::size_t at = 0; at < read.size(); ++at) {
        const bool driveWord = at >= words && at < words + 2 * 128;
        const std::uint8_t expected = !driveWord ? read[at] : at == words ? 0x88 : 0x00;
        EXPECT_EQ(expected, written[at]) << "byte " << at;
    }
    // Drive 7's erase was in the reply.
    EXPECT_NE(0, read[words + 14] | read[words + 15]);
    EXPECT_EQ("", server.strictProblems());
}

// A failed SENSE DRIVE ERASE PROGRESS ends the erase there: no ERASE DRIVE with a blank array.
TEST_F(DemoSanitize, AFailedEraseProgressReadSendsNoErase)
{
    always(0xE5, std::nullopt, Emu::FaultActions::commandStatus(4));
    Operations::Sanitize sanitize(server.find(DEMO + ",PD:0"));
    server.server().kernel().clearLog();
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sanitize.start(result, 0x0088);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ((std::vector<std::string>{"E5"}), opcodes());
}

// The support byte of the identify reply: 0x85 has the "not supported" bit 7 set, though the
// overwrite and crypto scramble bits are read as they stand.
TEST_F(DemoSanitize, ControllerCapabilitiesFromTheIdentifyReply)
{
    always(0x15, 0u << 24, Emu::FaultActions::patch(1866, {0x85}));
    Operations::Sanitize sanitize(server.find(DEMO + ",PD:0"));
    sanitize.readControllerCapabilities();
    EXPECT_FALSE(sanitize.mSanitizeSupported);
    EXPECT_TRUE(sanitize.mOverwriteSupported);
    EXPECT_TRUE(sanitize.mCryptoScrambleSupported);
    EXPECT_FALSE(sanitize.mBlockEraseSupported);
    EXPECT_FALSE(sanitize.mUnrestrictedSupported);
    EXPECT_FALSE(sanitize.mVendorQualified);
}

} // namespace
