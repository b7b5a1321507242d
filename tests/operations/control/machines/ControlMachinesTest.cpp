#include "AssociationStaging.h"
#include "core/DeviceAssociation.h"
#include "emulator/devices/EmuController.h"
#include "operations/control/ReadDeviceLEDInfo.h"
#include "operations/control/SendATACommand.h"
#include "operations/control/SendSMPCommand.h"
#include "operations/control/WriteBMICCommand.h"
#include "operations/control/WriteDeviceBlink.h"
#include "operations/control/WriteSCSICommand.h"
#include "operations/control/WriteStorageReenumerate.h"
#include "schema/Expander.h"
#include "sysmod/requests/Requests.h"
#include "tests/operations/discovery/DeviceStaging.h"
#include "tests/operations/discovery/DiscoveryServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The identify-LED blink, the LED read, the pass-through operations and the storage
// re-enumeration on emulated machines, whose controllers keep what a SET MAINTENANCE wrote and
// let the identification end when its time on the machine's clock has passed.

using DiscoveryTest::DiscoveryServer;
using Common::shared_ptr;

namespace {

template <typename T>
void addArgument(Core::DeviceOperation& operation, const char* name, const T& value)
{
    operation.addArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_APPLY,
                                                          Core::Attribute(name, Core::AttributeValue(value))));
}

class ControlMachine : public ::testing::Test {
protected:
    explicit ControlMachine(const std::string& machine) : server(machine) {}

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        ASSERT_EQ("", DiscoveryTest::discoverDevices(server));
        ASSERT_EQ("", ControlTest::stageAssociationInputs(server));
    }

    shared_ptr<Core::Device> device(const std::string& key)
    {
        shared_ptr<Core::Device> found = server.find(key);
        EXPECT_TRUE(found) << key;
        return found;
    }

    Core::OperationReturn blink(const std::string& key, const char* interval, const char* concatenate = nullptr)
    {
        shared_ptr<Core::DeviceOperation> operation(new Operations::WriteDeviceBlink());
        addArgument(*operation, "ATTR_NAME_BLINK_INTERVAL", std::string(interval));
        if (concatenate)
            addArgument(*operation, "ATTR_NAME_CONCATENATE", std::string(concatenate));
        return device(key)->PerformOperation(operation);
    }

    Core::OperationReturn ledInfo(const std::string& controllerKey)
    {
        return device(controllerKey)->PerformOperation(shared_ptr<Core::DeviceOperation>(new Operations::ReadDeviceLEDInfo()));
    }

    Emu::MaintenanceState& maintenance(const char* controllerId)
    {
        return server.models().controller(controllerId)->maintenance();
    }

    time_t now() { return server.server().clock().now(); }

    DiscoveryTest::ScopedReportDiscovery registrations;
    DiscoveryServer server;
};

class DemoMachine : public ControlMachine {
protected:
    DemoMachine() : ControlMachine("demo") {}
    const std::string controller = "AC:1825904017";
};

class SparesMachine : public ControlMachine {
protected:
    SparesMachine() : ControlMachine(std::string(QV_TEST_DATA_DIR) + "/operations/control/machines/spares.json") {}
    const std::string controller = "AC:1709702930";
};

std::string led(const Core::OperationReturn& info, const char* name)
{
    return info.GetAttributeString(std::string("ATTR_NAME_") + name);
}

TEST_F(DemoMachine, ABlinkLastsItsTimeOnTheMachinesClock)
{
    ASSERT_TRUE(blink(controller + ",PD:2", "5").IsSuccess());
    Core::OperationReturn info = ledInfo(controller);
    EXPECT_EQ("51", led(info, "IDENTIFY_ORIGINAL_DURATION"));
    EXPECT_EQ("0", led(info, "IDENTIFY_ELAPSED_DURATION"));
    EXPECT_EQ("1", led(info, "NUM_DEVICES_IDENTIFYING"));
    EXPECT_TRUE(maintenance("c0").identifying(2, now()));

    // Another drive joins the running blink, which keeps its start.
    server.server().clock().advance(2000);
    ASSERT_TRUE(blink(controller + ",PD:3", "5", "ATTR_VALUE_CONCATENATE_TRUE").IsSuccess());
    EXPECT_EQ("2", led(ledInfo(controller), "NUM_DEVICES_IDENTIFYING"));
    // Interval 0 with concatenation stops one drive and leaves the time as it runs.
    ASSERT_TRUE(blink(controller + ",PD:2", "0", "ATTR_VALUE_CONCATENATE_TRUE").IsSuccess());
    EXPECT_FALSE(maintenance("c0").identifying(2, now()));
    EXPECT_TRUE(maintenance("c0").identifying(3, now()));
    info = ledInfo(controller);
    EXPECT_EQ("51", led(info, "IDENTIFY_ORIGINAL_DURATION"));
    EXPECT_EQ("1", led(info, "NUM_DEVICES_IDENTIFYING"));

    server.server().clock().advance(6000);
    info = ledInfo(controller);
    EXPECT_EQ("51", led(info, "IDENTIFY_ELAPSED_DURATION"));
    EXPECT_EQ("0", led(info, "NUM_DEVICES_IDENTIFYING")) << "the identification is over";
    EXPECT_FALSE(maintenance("c0").identifying(3, now()));
}

TEST_F(DemoMachine, EachKindBlinksItsDrives)
{
    struct Row {
        const char* what;
        std::string key;
        std::vector<unsigned> drives;
    } rows[] = {
        {"the controller", controller, {0, 1, 2, 3, 4, 5}},
        {"the array", controller + ",A:0", {0, 1, 2, 3, 5}},
        {"its RAID 5 logical drive", controller + ",LD:0", {0, 1, 2, 3, 5}},
        {"the drive cage", controller + ",DC:001I", {0, 1, 2, 3, 4, 5}},
        {"the enclosure", controller + ",SE:QVE0DEMO000100", {0, 1, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(blink(row.key, "10").IsSuccess()) << row.what;
        std::vector<unsigned> identifying;
        for (unsigned drive = 0; drive < 128; ++drive)
            if (maintenance("c0").identifying(drive, now()))
                identifying.push_back(drive);
        EXPECT_EQ(row.drives, identifying) << row.what;
    }
}

TEST_F(SparesMachine, TheExtendedRecordCarriesDrivesAbove255)
{
    ASSERT_TRUE(blink(controller + ",A:0", "3").IsSuccess());
    for (unsigned drive : {258u, 259u, 300u, 301u})
        EXPECT_TRUE(maintenance("c0").identifying(drive, now())) << drive;
    EXPECT_FALSE(maintenance("c0").identifying(4, now()));
    EXPECT_EQ("4", led(ledInfo(controller), "NUM_DEVICES_IDENTIFYING"));
    // The drive on the port in HBA mode is not offered the blink.
    Operations::WriteDeviceBlink operation;
    EXPECT_EQ("Device is connected to HBA mode port",
              operation.pFilterImpl()->apply(device(controller + ",PD:4")).GetAttributeString(
                  "ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

TEST_F(DemoMachine, PassThroughReachesTheEmulatedDevices)
{
    // A bare controller command record: IDENTIFY CONTROLLER into the caller's buffer.
    std::vector<std::uint8_t> identify(512, 0), sense(32, 0);
    Interface::SysMod::Command::BMICRequest bmic = {};
    bmic.opcode = 0x11;
    bmic.data = identify.data();
    bmic.dataLength = 512;
    bmic.sense = sense.data();
    bmic.senseLength = 32;
    shared_ptr<Core::DeviceOperation> writeBmic(new Operations::WriteBMICCommand());
    addArgument(*writeBmic, "ATTR_NAME_BMIC_REQUEST", &bmic);
    EXPECT_TRUE(device(controller)->PerformOperation(writeBmic).IsSuccess());
    EXPECT_NE(std::vector<std::uint8_t>(512, 0), identify);

    // A SCSI INQUIRY record to a drive.
    std::vector<std::uint8_t> inquiry(96, 0);
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 96, 0};
    Interface::SysMod::Command::SCSIRequest scsi = {};
    scsi.cdb = cdb;
    scsi.cdbLength = 6;
    scsi.data = inquiry.data();
    scsi.dataLength = 96;
    scsi.sense = sense.data();
    scsi.senseLength = 32;
    shared_ptr<Core::DeviceOperation> writeScsi(new Operations::WriteSCSICommand());
    addArgument(*writeScsi, "ATTR_NAME_SCSI_REQUEST", &scsi);
    EXPECT_TRUE(device(controller + ",PD:0")->PerformOperation(writeScsi).IsSuccess());
    EXPECT_EQ("QVDISK", std::string(reinterpret_cast<const char*>(inquiry.data()) + 8, 6));

    // ATA IDENTIFY DEVICE to the SATA solid-state drive: the registers come back.
    std::vector<std::uint8_t> ataData(512, 0);
    Interface::SysMod::Command::ATARequest ata = {};
    ata.command = 0xEC;
    ata.count = 1;
    ata.data = ataData.data();
    ata.dataLength = 512;
    ata.sense = sense.data();
    ata.senseLength = 32;
    shared_ptr<Core::DeviceOperation> sendAta(new Operations::SendATACommand());
    addArgument(*sendAta, "ATTR_NAME_ATA_REQUEST", &ata);
    const Core::OperationReturn ataResult = device(controller + ",PD:4")->PerformOperation(sendAta);
    EXPECT_TRUE(ataResult.IsSuccess()) << DiscoveryTest::failureText(ataResult);
    EXPECT_EQ(32u, ataResult.GetAttributeString("ATTR_NAME_ATA_RESULT_REGISTERS").size());
    EXPECT_NE(std::vector<std::uint8_t>(512, 0), ataData);
}

// Each scope leaves the controller's tree whole, and every request it makes is answered.
TEST_F(DemoMachine, StorageReenumerationInEachScope)
{
    const shared_ptr<Core::Device> ac = device(controller);
    for (const char* scope : {"ATTR_VALUE_REENUMERATE_TYPE_LOGICAL", "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL",
                              "ATTR_VALUE_REENUMERATE_TYPE_DEFAULT", "something else"}) {
        shared_ptr<Core::DeviceOperation> operation(new Operations::WriteStorageReenumerate());
        addArgument(*operation, "ATTR_NAME_REENUMERATE_TYPE", std::string(scope));
        ac->PerformOperation(operation);
        for (const char* key : {",PD:5", ",SE:QVE0DEMO000100", ",DC:001I", ",Port:1"})
            EXPECT_TRUE(server.find(controller + key)) << scope << ": " << key;
    }
    EXPECT_EQ("", server.strictProblems());
}

} // namespace

namespace {

// The hostile machine: 65535 drives, whose maintenance entries no record can carry, drives
// numbered past 255, one that cannot be identified. Everything ends with a clear result and
// nothing is read outside a reply (the sanitizers watch this test).
class HostileMachine : public ::testing::Test {
protected:
    HostileMachine() : server(DiscoveryTest::MachineOptions{"hostile", "", true}) {}

    DiscoveryTest::ScopedReportDiscovery registrations;
    DiscoveryServer server;
    const std::string controller = "AC:2024363426";
};

TEST_F(HostileMachine, ControlOperationsFailCleanly)
{
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::discoverDevices(server);
    ControlTest::stageAssociationInputs(server);
    const shared_ptr<Core::Device> ac = server.find(controller);
    ASSERT_TRUE(ac);

    // Drives 260 and 300 keep their numbers in the array's links. The configuration's extended
    // spare map and the status's spare-to-replace map start past their replies, so neither says
    // that drive 1000 is a spare or whom it replaces: no spare and no active spare is linked.
    const shared_ptr<Core::Device> array = server.find(controller + ",A:2");
    ASSERT_TRUE(array);
    EXPECT_FALSE(array->HasAssociation("ASSOCIATION_SPARE_DRIVE"));
    for (const char* drive : {",PD:260", ",PD:300"}) {
        const shared_ptr<Core::Device> data = server.find(controller + drive);
        ASSERT_TRUE(data) << drive;
        EXPECT_TRUE(data->HasAssociation("ASSOCIATION_DATA_DRIVE")) << drive;
    }
    // Drive 1000 is named only in the unreadable extended spare map, so it is not discovered.
    EXPECT_FALSE(server.find(controller + ",PD:1000"));
    // Drive 2 cannot be identified: no port claims it.
    const shared_ptr<Core::Device> unidentified = server.find(controller + ",PD:2");
    ASSERT_TRUE(unidentified);
    EXPECT_FALSE(unidentified->HasAssociation("ASSOCIATION_PORT_DEVICE"));

    for (const std::string& key : {controller, controller + ",PD:300"}) {
        shared_ptr<Core::DeviceOperation> blink(new Operations::WriteDeviceBlink());
        addArgument(*blink, "ATTR_NAME_BLINK_INTERVAL", std::string("5"));
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", server.find(key)->PerformOperation(blink).GetAttributeString("ATTR_NAME_STATUS"))
            << key;
    }
    const Core::OperationReturn info =
        ac->PerformOperation(shared_ptr<Core::DeviceOperation>(new Operations::ReadDeviceLEDInfo()));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", info.GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_FALSE(info.HasAttribute("ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
    for (unsigned drive : {0u, 300u, 1000u})
        EXPECT_FALSE(server.models().controller("c0")->maintenance().identifying(drive, server.server().clock().now()));
}

} // namespace
