/*
 * Starts named bundled emulator machines and checks that the devices they discover answer every
 * command family through the real command stack. BundledMachine runs a scoped emulated server with
 * the command transports installed, and takeSends reads and then clears the kernel's ioctl log.
 * Each test turns the cache on, finds adapters with StorageAdapterIterator and builds schema
 * devices from the discovered records. It then compares the sent requests with lines that
 * through() builds from those same records. The demo test shows that repeating every read resends
 * only the ATA command, and the mixed test shows that NVMe admin reads are sent every time.
 */
#include <gtest/gtest.h>

#include "commands/ATACommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/InquiryCommands.h"
#include "commands/NVMECommand.h"
#include "commands/transports/CommandCache.h"
#include "commands/transports/TransportInstallation.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "emulator/server/ScopedEmulatedServer.h"
#include "schema/ArrayController.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "sysmod/requests/DeviceAddress.h"
#include "commands/transports/StorageAdapterIterator.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/schema/KindTestSupport.h"

#include <string>
#include <vector>

using SchemaTest::DevicePtr;
using TransportTest::transport;

namespace {

// A bundled machine with its device models, seen through the whole command stack: adapters
// discovered through the reply cache, commands sent by the device kinds' transports.
class BundledMachine {
public:
    // Members are built in declaration order, so the server starts before the transports are
    // installed and is torn down after them.
    explicit BundledMachine(const std::string& name) : m_server(options(name)) {}

    bool started() const { return m_server.started(); }
    const std::string& error() const { return m_server.error(); }
    Emu::Kernel& kernel() { return m_server.server().kernel(); }

    // "node address cdb" (or the NVMe opcode) of every request the kernel carried since the
    // last call.
    std::vector<std::string> takeSends()
    {
        std::vector<std::string> sends;
        // Only ioctl entries count. The CDB and the NVMe opcode are joined, so an NVMe line reads
        // node, empty address, then opcode.
        for (const Emu::LogEntry& entry : kernel().log())
            if (entry.op == "ioctl")
                sends.push_back(entry.node + " " + entry.get("address") + " " + entry.get("cdb")
                                + entry.get("nvme.opcode"));
        // Clearing after reading makes each call return only what was sent since the previous
        // call.
        kernel().clearLog();
        return sends;
    }

private:
    static Emu::ServerOptions options(const std::string& name)
    {
        Emu::ServerOptions options;
        options.machine = name;
        return options;
    }

    Emu::ScopedEmulatedServer m_server;
    Transports::ScopedCommandTransports m_transports;
};

std::string field(const std::string& record, unsigned index)
{
    return DeviceAddress::GetField(record, index);
}

// "node lun:<LUN> <cdb>" for a request to a device reached through the controller.
std::string through(const std::string& record, const std::string& cdb)
{
    // The LUN is the record's address with its AddressForm prefix cut off, which gives the "lun:"
    // form the kernel logs.
    const std::string address = field(record, DeviceAddress::FIELD_ADDRESS);
    return field(record, DeviceAddress::FIELD_NODE) + " lun:" + address.substr(AddressForm::PREFIX_LENGTH) + " " + cdb;
}

TEST(MachineEndToEndTest, TheDemoControllerAndItsDevicesAnswerEveryFamily)
{
    BundledMachine machine("demo");
    ASSERT_TRUE(machine.started()) << machine.error();
    // Both the global switch and the per-device default are on before discovery. The assertion
    // below checks that the controller's record ends up with its cache enabled.
    CommandCache::setEnabled(true);
    CommandCache::setDeviceDefaultEnabled(true);
    StorageAdapterIterator adapters;
    ASSERT_EQ(1u, adapters.m_controllers.size());
    const std::string controllerRecord = *adapters.m_controllers.begin();
    ASSERT_TRUE(CommandCache::isDeviceCacheEnabled(controllerRecord));

    UnmaskedDeviceMap devices(controllerRecord);
    // The demo machine reports eight drives of type 0 and one SEP of type 6.
    ASSERT_EQ(8u, devices.count(0));
    ASSERT_EQ(1u, devices.count(6));
    SchemaTest::TestTree tree;
    const DevicePtr controller =
        SchemaTest::add(tree.root, SchemaTest::make(new Schema::ArrayController(controllerRecord, 0, 32, 128, "c0")));
    std::vector<DevicePtr> drives;
    // Each drive is built from its discovered record, with its number parsed out of that record.
    for (UnmaskedDeviceMap::iterator record = devices.begin(0); record != devices.end(0); ++record)
        drives.push_back(SchemaTest::add(controller, SchemaTest::make(new Schema::PhysicalDrive(
                                                         *record, DeviceAddress::GetDeviceNumber(*record), 0))));
    const std::string sepRecord = *devices.begin(6);
    const DevicePtr sep = SchemaTest::add(controller, SchemaTest::make(new Schema::SEP(sepRecord)));
    // Discards the discovery traffic so the log holds only the sends from readEverything.
    machine.takeSends();

    // Each drive's status tells its interface; the SATA one takes ATA commands.
    DevicePtr sata;
    // ASSERT_ macros inside the lambda return from the lambda only, so a failed read skips the
    // rest of that pass but not the rest of the test.
    auto readEverything = [&] {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        ASSERT_TRUE(identify.execute(transport<BMICDevice>(controller)));
        EXPECT_EQ(1, identify.getPayload()->bConfiguredLogicalDrives);
        for (const DevicePtr& drive : drives) {
            SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> status(
                static_cast<Schema::PhysicalDrive&>(*drive).GetDriveNumber());
            ASSERT_TRUE(status.execute(transport<BMICDevice>(drive)));
            // The drive whose status reports device type 1 is taken as the SATA drive; if several
            // report it, the last one wins.
            if (status.getPayload()->bDeviceType == 1)
                sata = drive;
        }
        // Only the first drive and the SEP get the three inquiries, matching the expected log
        // built below.
        for (const DevicePtr& device : {drives.front(), sep}) {
            std::uint8_t standard[96] = {};
            ASSERT_TRUE(SCSIIdentify(standard, 96).execute(transport<SCSIDevice>(device)));
            std::uint8_t serial[255] = {};
            ASSERT_TRUE(VPDPage80(serial).execute(transport<SCSIDevice>(device)));
            VPDPage83 identification;
            ASSERT_TRUE(identification.execute(transport<SCSIDevice>(device)));
        }
        ASSERT_TRUE(sata);
        ATAIdentify ataIdentify;
        ASSERT_TRUE(ataIdentify.execute(transport<ATADevice>(sata)));
        EXPECT_EQ("QVS0000005", std::string(reinterpret_cast<const char*>(ataIdentify.getIdentifyData()) + 20, 10));
    };
    readEverything();

    std::vector<std::string> expected = {through(controllerRecord, "26000000000011020000")};
    for (const DevicePtr& drive : drives) {
        char cdb[32];
        const unsigned number = static_cast<Schema::PhysicalDrive&>(*drive).GetDriveNumber();
        // The drive number's low byte goes in the third CDB byte and its high byte in the last.
        // Drive 5 gives "260005000000150A0000", and drive 0x105 would give "260005000000150A0001".
        std::snprintf(cdb, sizeof cdb, "2600%02X000000150A00%02X", number & 0xFF, number >> 8);
        expected.push_back(through(controllerRecord, cdb));
    }
    for (const std::string& record : {*devices.begin(0), sepRecord})
        for (const char* cdb : {"120000006000", "12018000FF00", "120183009D00"})
            expected.push_back(through(record, cdb));
    // The ATA line uses the address from the SATA drive's own transport, since that drive is only
    // known after the first pass.
    const std::string ata = through(transport<Schema::ConcreteSCSIDevice>(sata).getAddress(),
                                    "85092E0000000100000000000000EC00");
    expected.push_back(ata);
    EXPECT_EQ(expected, machine.takeSends());

    readEverything();
    // On the repeat every BMIC and SCSI read comes from the cache, and only the ATA pass-through
    // reaches the kernel.
    EXPECT_EQ(std::vector<std::string>{ata}, machine.takeSends()) << "all but the ATA command from the cache";
}

// NVMe admin commands are never kept: both reads reach the drive every time.
TEST(MachineEndToEndTest, TheMixedMachinesNvmeDriveAnswersIdentifyAndHealth)
{
    BundledMachine machine("mixed");
    ASSERT_TRUE(machine.started()) << machine.error();
    CommandCache::setEnabled(true);
    CommandCache::setDeviceDefaultEnabled(true);
    StorageAdapterIterator adapters;
    ASSERT_EQ(1u, adapters.m_nvmeDevices.size());
    const std::string record = *adapters.m_nvmeDevices.begin();
    SchemaTest::TestTree tree;
    const DevicePtr drive =
        SchemaTest::add(tree.root, SchemaTest::make(new Schema::NonVeltraPhysicalDrive(record, record)));
    // Discards the discovery traffic before the reads.
    machine.takeSends();
    for (int round = 0; round < 2; ++round) {
        NVMEIdentifyController identify;
        ASSERT_TRUE(identify.execute(transport<NVMEDevice>(drive)));
        EXPECT_NE(0x55, identify.getIdentifyData()[4]) << "the serial number was written";
        NVMEGetLogPage health;
        ASSERT_TRUE(health.execute(transport<NVMEDevice>(drive)));
    }
    const std::string node = field(record, DeviceAddress::FIELD_NODE);
    // Two rounds of identify then health log, each one sent, so the expected log is the once list
    // repeated.
    const std::vector<std::string> once = {node + "  06", node + "  02"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(twice, machine.takeSends());
}

} // namespace
