/*
 * Sends commands through the device kinds' transports on a CommandMachine and checks what the
 * route reports. The fixture places the controller and physical drive 5 beneath it in a tree, plus
 * a separate NVMe drive on /dev/nvme0. It scripts the controller so that opcode 0x20 and CDB 0x1C
 * answer with status 0x02 and sense, 0x11 and 0x12 return zero data, and 0x85 returns data
 * together with status and sense. The tests cover failed sends, profiling lines, a missing route,
 * a failure reason carried through to the published report, and ParsedDeviceAddress agreeing with
 * the text readers.
 */
#include <gtest/gtest.h>

#include "commands/ATACommands.h"
#include "commands/BmicCommand.h"
#include "commands/InquiryCommands.h"
#include "commands/NVMECommand.h"
#include "commands/transports/CommandTransportRoute.h"
#include "common/Clock.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "schema/ArrayController.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "structures/CommandProfiling.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/common/RecordingStream.h"
#include "tests/schema/KindTestSupport.h"

#include <cstring>
#include <functional>

using namespace TransportTest;
using namespace Interface::SysMod::Command;
using SchemaTest::DevicePtr;

namespace {

const std::string DRIVE_LUN = physicalLun(5);

// Command profiling on for a scope.
class ScopedProfiling {
public:
    // Saves the global profiling flag and restores it on destruction, so the setting of one row
    // does not reach later rows or tests.
    explicit ScopedProfiling(bool on) : m_previous(Interface::CommandMod::m_enableProfiling)
    {
        Interface::CommandMod::m_enableProfiling = on;
    }
    ~ScopedProfiling() { Interface::CommandMod::m_enableProfiling = m_previous; }

private:
    bool m_previous;
};

class CommandTransportRouteTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the emulated machine and the tree exist before
    // the controller and drive are added under tree.root.
    CommandTransportRouteTest()
        : controller(addController(tree.root)),
          drive(addPhysicalDrive(controller, 5)),
          nvme(SchemaTest::make(new Schema::NonVeltraPhysicalDrive(nvmeRecord(), nvmeRecord())))
    {
        Emu::ScsiReply checkCondition;
        checkCondition.status = 0x02;
        checkCondition.sense = {0x70, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x11, 0x00};
        machine.controller->onBmic(0x20, checkCondition);
        machine.controller->onScsi("", {0x1C}, checkCondition);
        machine.controller->onBmic(0x11, dataReply(Bytes(512, 0)));
        machine.controller->onScsi("", {0x12}, dataReply(Bytes(36, 0)));
        Emu::ScsiReply ata = dataReply(Bytes(512, 0));
        ata.status = 0x02;
        ata.sense = {0x72, 0, 0, 0, 0, 0, 0, 14, 0x09, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x50};
        machine.controller->onScsi("", {0x85}, ata);
        machine.machine().node("/dev/nvme0", Emu::NodeKind::Nvme)->onNvme(0x02, Emu::NvmeReply());
    }

    // The NVMe drive's record names only its node and field 20, with no adapter path.
    static std::string nvmeRecord() { return addressRecord({{4, "/dev/nvme0"}, {20, "5"}}); }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    DevicePtr controller;
    DevicePtr drive;
    DevicePtr nvme;
};

// A delivered reply with a non-zero SCSI status fails the send, and the request holds its sense.
TEST_F(CommandTransportRouteTest, DeliveredCheckConditionsFailTheSend)
{
    // The drive's record names the controller's node, so the scripted 0x20 reply answers this
    // send.
    std::uint8_t data[512] = {};
    std::uint8_t sense[32] = {};
    BmicCommand bmic;
    BMICRequest& request = bmic.getRequest();
    request.direction = DIRECTION_IN;
    request.opcode = 0x20;
    request.data = data;
    request.dataLength = sizeof data;
    request.sense = sense;
    request.senseLength = sizeof sense;
    // The send returns false although the reply was delivered, and the status and sense still land
    // in the request and its buffer.
    EXPECT_FALSE(dynamic_cast<BMICDevice&>(*drive).sendBMIC(bmic));
    EXPECT_EQ(0x02, request.scsiStatus);
    EXPECT_EQ(0x03, sense[2]);

    ScsiCommand scsi;
    const std::uint8_t cdb[6] = {0x1C, 0x01, 0x00, 0x00, 0x40, 0x00};
    SCSIRequest& scsiRequest = scsi.getRequest();
    scsiRequest.direction = DIRECTION_IN;
    scsiRequest.cdb = cdb;
    scsiRequest.cdbLength = sizeof cdb;
    scsiRequest.data = data;
    scsiRequest.dataLength = 64;
    std::uint8_t scsiSense[32] = {};
    scsiRequest.sense = scsiSense;
    scsiRequest.senseLength = sizeof scsiSense;
    EXPECT_FALSE(dynamic_cast<SCSIDevice&>(*drive).sendSCSI(scsi));
    EXPECT_EQ(0x11, scsiSense[12]);
}

// With profiling on, each family logs the processor time of its send under its own mask.
TEST_F(CommandTransportRouteTest, ProfilingLinesNameTheCommandAndItsTime)
{
    // With this clock installed at zero, the expected timing lines all read 0.000000 seconds.
    Common::FakeClock clock(0);
    Common::ScopedClock installed(clock);
    const struct {
        const char* what;
        int mask;
        std::function<void()> send;
        const char* line;
    } rows[] = {
        {"controller", LOG_BMIC,
         [this] {
             BmicCommand command;
             command.getRequest().opcode = 0x11;
             dynamic_cast<BMICDevice&>(*controller).sendBMIC(command);
         },
         "BMIC Opcode 0x11 took 0.000000 seconds"},
        {"SCSI", LOG_GENERAL,
         [this] {
             std::uint8_t standard[36];
             SCSIIdentify(standard, 36).execute(dynamic_cast<SCSIDevice&>(*drive));
         },
         "SCSI Command 0x12 took 0.000000 seconds"},
        {"ATA", LOG_GENERAL, [this] { ATAIdentify().execute(dynamic_cast<ATADevice&>(*drive)); },
         "ATA Command took 0.000000 seconds"},
        {"NVMe", LOG_GENERAL, [this] { NVMEGetLogPage().execute(dynamic_cast<NVMEDevice&>(*nvme)); },
         "NVME Command took 0.000000 seconds"},
    };
    for (const auto& row : rows) {
        // Each row runs once with profiling off, which must log no timing line, and once with it
        // on, which must log exactly the row's line.
        for (bool on : {false, true}) {
            ScopedProfiling profiling(on);
            AttachedSink sink(row.mask);
            row.send();
            // The controller's mask also carries the command trace: look for the timing line.
            std::vector<std::string> timings;
            for (const std::string& line : sink->lines())
                if (line.find(" took ") != std::string::npos)
                    timings.push_back(line.substr(line.find(']') + 2));
            EXPECT_EQ(on ? std::vector<std::string>{row.line} : std::vector<std::string>(), timings) << row.what;
        }
    }
}

TEST_F(CommandTransportRouteTest, WithoutARouteEverySendFails)
{
    // Installs no route for the scope: the sends fail and the kernel log stays empty, so nothing
    // reached a device.
    ScopedTransportRoute none(nullptr);
    BmicCommand command;
    EXPECT_FALSE(dynamic_cast<BMICDevice&>(*controller).sendBMIC(command));
    std::uint8_t standard[36];
    EXPECT_FALSE(SCSIIdentify(standard, 36).execute(dynamic_cast<SCSIDevice&>(*drive)));
    EXPECT_EQ(0u, machine.sendCount());
}

} // namespace

namespace {

// Why a command failed travels as one value: what the device answered (a CHECK CONDITION with
// MEDIUM ERROR and ASC 0x11) comes out of the route whole, the command keeps the same, and the
// failure publishes exactly that.
TEST_F(CommandTransportRouteTest, AFailedCommandsReasonReachesItsReportWhole)
{
    std::uint8_t data[512] = {};
    std::uint8_t sense[32] = {};
    BMICRequest request = {};
    request.direction = DIRECTION_IN;
    request.opcode = 0x20;
    request.data = data;
    request.dataLength = sizeof data;
    request.sense = sense;
    request.senseLength = sizeof sense;
    // Sends straight through a route, outside any device kind, so the test can read the raw
    // completion.
    CommandTransportRoute route;
    const CompletionStatus routed = route.sendBMIC(ParsedDeviceAddress(controllerRecord()), request, CacheMode::USE);
    EXPECT_TRUE(routed.delivered);
    // Delivered but not cleanly: a reply came back carrying a failing status.
    EXPECT_FALSE(routed.deliveredCleanly());
    EXPECT_EQ(0u, routed.lowLevel);
    EXPECT_EQ(0x02, routed.scsiStatus);
    EXPECT_EQ(0x03, routed.senseKey);
    EXPECT_EQ(0x11, routed.asc);
    EXPECT_EQ(0x00, routed.ascq);

    BmicCommand command;
    // The command starts from the same request but with no sense buffer, so its completion must
    // carry the reason by itself.
    command.getRequest() = request;
    command.getRequest().sense = nullptr;
    command.getRequest().senseLength = 0;
    EXPECT_FALSE(command.execute(dynamic_cast<BMICDevice&>(*drive)));
    const CompletionStatus& kept = command.getCompletion();
    EXPECT_EQ(routed.scsiStatus, kept.scsiStatus);
    EXPECT_EQ(routed.commandStatus, kept.commandStatus);
    EXPECT_EQ(routed.senseKey, kept.senseKey);
    EXPECT_EQ(routed.asc, kept.asc);
    EXPECT_EQ(routed.ascq, kept.ascq);

    // The result starts as success; reportCommandFailure returns false and publishes the
    // completion's fields as attributes.
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_FALSE(Operations::reportCommandFailure(command, result));
    namespace Return = Interface::ZOLTMod::OperationReturn;
    const struct {
        const char* name;
        const char* value;
    } published[] = {{Return::ATTR_NAME_SCSI_COMMAND_STATUS, "0"}, {Return::ATTR_NAME_SCSI_STATUS, "2"},
                     {Return::ATTR_NAME_SCSI_SENSE_KEY, "3"},       {Return::ATTR_NAME_SCSI_ASC, "17"},
                     {Return::ATTR_NAME_SCSI_ASCQ, "0"}};
    // Values are published in decimal, so ASC 0x11 reads as 17; with lowLevel zero, no low-level
    // status attribute is expected.
    for (const auto& attribute : published)
        EXPECT_EQ(attribute.value, result.GetAttributeString(attribute.name)) << attribute.name;
    EXPECT_FALSE(result.HasAttribute(Return::ATTR_NAME_LOW_LEVEL_STATUS));
}

// A record is parsed once, and reads as the text readers read it.
TEST(ParsedDeviceAddressTest, ReadsAsTheTextReaders)
{
    // The cases include a field with a leading space, a record without an adapter path, text
    // without separators and an empty record.
    for (const std::string& record :
         {controllerRecord(), addressRecord({{3, "/sys/x"}, {20, " 4"}, {21, "CSMI:3:5000C50012345678"}}),
          addressRecord({{20, "1"}, {21, "CISS:0011223344556677"}, {23, "EXPANDER"}}), std::string("no separators"),
          std::string()}) {
        const ParsedDeviceAddress parsed(record);
        EXPECT_EQ(record, parsed.text());
        EXPECT_EQ(DeviceAddress::GetAccessCode(record), parsed.accessCode()) << record;
        EXPECT_EQ(DeviceAddress::GetCacheKey(record), parsed.cacheKey()) << record;
        // Every field index below DEVICE_ADDRESS_FIELD_COUNT must match what GetField reads from
        // the text.
        for (unsigned index = 0; index < DEVICE_ADDRESS_FIELD_COUNT; ++index)
            EXPECT_EQ(DeviceAddress::GetField(record, index), parsed.fields()[index]) << record;
        // Both readers fill eight address bytes; the array starts zeroed so that bytes neither
        // reader writes compare equal.
        unsigned char bytes[8] = {};
        DeviceAddress::GetAddressBytes(record, bytes);
        EXPECT_EQ(0, std::memcmp(bytes, parsed.addressBytes(), sizeof bytes)) << record;
        EXPECT_EQ(DeviceAddress::IsExpander(record), Schema::ConcreteSCSIDevice(record).isExpander()) << record;
    }
}

} // namespace
