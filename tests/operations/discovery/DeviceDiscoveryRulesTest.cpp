#include "DeviceStaging.h"
#include "DiscoveryServer.h"

#include "emulator/faults/FaultEngine.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "schema/Array.h"
#include "schema/DriveCage.h"
#include "schema/PhysicalDrive.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Device discovery rules on the bundled machines, with controller replies changed or refused
// where a rule needs it.

using DiscoveryTest::DiscoveryServer;

namespace {

const std::string DEMO = "AC:1825904017";
const std::string DEMO_CAGE = DEMO + ",DC:001I";
const std::string LARGE = "AC:1978294861";

Emu::Model::FaultMatch bmic(const char* device, uint8_t opcode)
{
    Emu::Model::FaultMatch match;
    match.device = device;
    match.bmic = Emu::Model::FaultMatch::Bmic{opcode, std::nullopt, std::nullopt};
    return match;
}

Emu::Model::FaultMatch bmicTo(const char* device, uint8_t opcode, uint32_t target)
{
    Emu::Model::FaultMatch match = bmic(device, opcode);
    match.bmic->target = target;
    return match;
}

void always(DiscoveryServer& server, const Emu::Model::FaultMatch& match, const Emu::Model::FaultAction& action)
{
    server.server().faults().on(match).always().then(action);
}

// What one drive carries after a run: its type text and code, and its two role attributes.
struct DriveRole {
    unsigned number;
    const char* type; // null: the drive is not created
    int code;
    const char* transient;
    const char* activeSpare;
};

struct RoleCase {
    const char* name;
    std::function<void(DiscoveryServer&, Core::Device& controller)> arrange;
    std::vector<DriveRole> drives;
};

const char* const DATA = "ATTR_VALUE_DRIVE_TYPE_DATA";
const char* const SPARE = "ATTR_VALUE_DRIVE_TYPE_SPARE";
const char* const UNASSIGNED = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
const char* const TRANSIENT = "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE";
const char* const ACTIVE = "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE";
const char* const INACTIVE = "ATTR_VALUE_IS_ACTIVE_SPARE_FALSE";

void setAttribute(Core::Device& device, const char* name, const char* value)
{
    device.SetAttribute(Core::Attribute(name, value));
}

PhysicalDriveMap mapOf(std::initializer_list<unsigned> drives)
{
    PhysicalDriveMap map(16);
    for (unsigned n : drives)
        map.data()[n / 8] = static_cast<unsigned char>(map.data()[n / 8] | 1u << (n % 8));
    return map;
}

// An array without a logical drive, holding drive 4 and spare 5.
void addEmptyArray(DiscoveryServer&, Core::Device& controller)
{
    const PhysicalDriveMap none(16);
    controller.AddDevice(Common::shared_ptr<Core::Device>(new Schema::Array(
        1, LogicalDriveMap(4), mapOf({4}), none, mapOf({5}), none, none, Schema::Array::LogicalDriveList(), 0, false)));
}

std::vector<RoleCase> roleCases()
{
    using namespace Emu::FaultActions;
    const char* hba = "ATTR_VALUE_DRIVE_TYPE_HBA_MODE";
    const char* pending = "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING";
    return {
        {"as configured", [](DiscoveryServer&, Core::Device&) {},
         {{0, DATA, 0, nullptr, nullptr}, {4, UNASSIGNED, 2, nullptr, nullptr}, {5, SPARE, 1, nullptr, INACTIVE},
          {6, UNASSIGNED, 2, nullptr, nullptr}, {7, UNASSIGNED, 2, nullptr, nullptr}, {8, nullptr, 0, nullptr, nullptr}}},
        // Logical drive 0 is being transformed; its original configuration names drives 4 and 5.
        {"transient data drive",
         [](DiscoveryServer& s, Core::Device&) {
             always(s, bmic("c0", 0x50), set("LOGICAL_DRIVE_CONFIG.bConfigurationFlags", 2));
             always(s, bmic("c0", 0x55), patch(98, {0x30}));
         },
         {{4, DATA, 0, TRANSIENT, nullptr}, {5, SPARE, 1, nullptr, INACTIVE}, {0, DATA, 0, nullptr, nullptr}}},
        {"active spare", [](DiscoveryServer& s, Core::Device&) { always(s, bmic("c0", 0x12), patch(827, {0x20})); },
         {{5, SPARE, 1, nullptr, ACTIVE}}},
        {"array without a logical drive", addEmptyArray,
         {{4, DATA, 5, nullptr, nullptr}, {5, SPARE, 6, nullptr, INACTIVE}, {0, DATA, 0, nullptr, nullptr}}},
        {"HBA mode",
         [](DiscoveryServer&, Core::Device& c) {
             setAttribute(c, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA");
             setAttribute(c, "ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA");
         },
         {{4, hba, 3, nullptr, nullptr}, {0, DATA, 0, nullptr, nullptr}, {5, SPARE, 1, nullptr, INACTIVE}}},
        {"HBA mode pending",
         [](DiscoveryServer&, Core::Device& c) {
             setAttribute(c, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_RAID");
             setAttribute(c, "ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA");
         },
         {{4, pending, 4, nullptr, nullptr}}},
        {"HBA mode enabled, no mode attributes",
         [](DiscoveryServer&, Core::Device& c) {
             c.RemoveAttribute("ATTR_NAME_CONTROLLER_MODE");
             c.RemoveAttribute("ATTR_NAME_PENDING_CONTROLLER_MODE");
             setAttribute(c, "ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE");
         },
         {{4, hba, 3, nullptr, nullptr}}},
        // A present drive that the controller also counts among its non-disk devices.
        {"non-disk", [](DiscoveryServer& s, Core::Device&) { always(s, bmic("c0", 0x11), patch(86, {0x50})); },
         {{4, nullptr, 0, nullptr, nullptr}, {6, nullptr, 0, nullptr, nullptr}, {0, DATA, 0, nullptr, nullptr}}},
    };
}

void emptyCage(Core::Device& cage)
{
    while (cage.ChildrenBegin() != cage.ChildrenEnd())
        cage.RemoveDevice(*cage.ChildrenBegin());
}

} // namespace

// The roles of demo's drives, each run a fresh discovery of its cage: data drives of logical
// drive 0 (0 to 3), an unassigned solid-state drive (4), a spare (5), two more unassigned drives
// (6, 7) and the SEP (8).
TEST(DeviceDiscoveryRules, DrivesAreClassifiedByTheSetsThatNameThem)
{
    for (const RoleCase& c : roleCases()) {
        DiscoveryServer server("demo");
        ASSERT_TRUE(server.started()) << server.error();
        DiscoveryTest::ScopedReportDiscovery operations;
        DiscoveryTest::discoverDevices(server);
        Common::shared_ptr<Core::Device> controller = server.find(DEMO);
        Common::shared_ptr<Core::Device> cage = server.find(DEMO_CAGE);
        ASSERT_TRUE(controller && cage) << c.name;
        c.arrange(server, *controller);
        emptyCage(*cage);
        const Core::OperationReturn result =
            Operations::discoverPhysicalDrives(*cage, static_cast<Schema::DriveCage&>(*cage));
        EXPECT_TRUE(result.IsSuccess()) << c.name << ": " << DiscoveryTest::failureText(result);
        for (const DriveRole& role : c.drives) {
            const std::string key = DEMO + ",PD:" + std::to_string(role.number);
            Common::shared_ptr<Core::Device> drive = server.find(key);
            ASSERT_EQ(role.type != nullptr, static_cast<bool>(drive)) << c.name << ": " << key;
            if (!drive)
                continue;
            EXPECT_EQ(role.type, drive->GetAttributeString("ATTR_NAME_DRIVE_TYPE")) << c.name << ": " << key;
            EXPECT_EQ(role.code, static_cast<Schema::PhysicalDrive&>(*drive).GetDriveType()) << c.name << ": " << key;
            EXPECT_EQ(role.transient ? role.transient : "", drive->GetAttributeString("ATTR_NAME_TRANSIENT_DATA_DRIVE"))
                << c.name << ": " << key;
            EXPECT_EQ(role.activeSpare ? role.activeSpare : "", drive->GetAttributeString("ATTR_NAME_IS_ACTIVE_SPARE"))
                << c.name << ": " << key;
        }
    }
}

namespace {

struct CommandFailureCase {
    const char* name;
    const char* machine;
    std::function<void(DiscoveryServer&)> arrange;
    const char* controller;
    std::vector<const char*> failures; // parts of the failure report
    std::vector<std::string> present, absent;
};

std::vector<CommandFailureCase> commandFailureCases()
{
    using namespace Emu::FaultActions;
    return {
        // The controlling identify fails: its status is reported and the enclosures and drives
        // of earlier runs go.
        {"identify refused", "demo",
         [](DiscoveryServer& s) { always(s, bmic("c0", 0x11), errnoValue(EIO)); }, "AC:1825904017",
         {"OPERATION_DISCOVER_STORAGE_ENCLOSURES on AC:1825904017:", "ATTR_NAME_LOW_LEVEL_STATUS=5",
          "OPERATION_DISCOVER_PHYSICAL_DRIVES on AC:1825904017:"},
         {}, {DEMO + ",SE:QVE0DEMO000100", DEMO + ",PD:0"}},
        // A logical drive's status cannot be read: no drive at all in this run.
        {"logical drive status refused", "demo",
         [](DiscoveryServer& s) { always(s, bmic("c0", 0x12), commandStatus(4)); }, "AC:1825904017",
         {"OPERATION_DISCOVER_PHYSICAL_DRIVES on AC:1825904017,DC:001I:", "ATTR_NAME_SCSI_COMMAND_STATUS=4",
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE"},
         {DEMO_CAGE}, {DEMO + ",PD:0", DEMO + ",PD:5"}},
        // A bus that cannot be sensed: its enclosure goes, and its drives are the controller's.
        {"bus parameters refused", "demo",
         [](DiscoveryServer& s) { always(s, bmic("c0", 0x65), commandStatus(4)); }, "AC:1825904017",
         {}, {DEMO + ",PD:0", DEMO + ",PD:5"}, {DEMO + ",SE:QVE0DEMO000100", DEMO_CAGE}},
        // The second SEP of large's first controller cannot be identified: the walk of every visit
        // stops there, so only the first box keeps its SEP.
        {"SEP not identified", "large",
         [](DiscoveryServer& s) { always(s, bmicTo("c0", 0x15, 201u << 24), commandStatus(4)); }, "AC:1978294861",
         {"OPERATION_DISCOVER_SEPS on AC:1978294861,SE:QVE0LARGE0000:", "ATTR_NAME_SCSI_COMMAND_STATUS=4"},
         {LARGE + ",S:200"}, {LARGE + ",S:201", LARGE + ",S:202"}},
        {"expander not identified", "large",
         [](DiscoveryServer& s) { always(s, bmicTo("c0", 0x15, 208u << 24), errnoValue(EIO)); }, "AC:1978294861",
         {"OPERATION_DISCOVER_EXPANDERS on AC:1978294861", "ATTR_NAME_LOW_LEVEL_STATUS=5"},
         {}, {LARGE + ",E:208", LARGE + ",E:209"}},
    };
}

} // namespace

TEST(DeviceDiscoveryRules, AFailedCommandIsReportedOrLeavesItsDeviceOut)
{
    for (const CommandFailureCase& c : commandFailureCases()) {
        DiscoveryServer server(c.machine);
        ASSERT_TRUE(server.started()) << server.error();
        DiscoveryTest::ScopedReportDiscovery operations;
        DiscoveryTest::discoverDevices(server);
        c.arrange(server);
        Common::shared_ptr<Core::Device> controller = server.find(c.controller);
        ASSERT_TRUE(controller) << c.name;
        const std::string failures = server.reenumerate(controller);
        std::string::size_type at = 0;
        for (const char* part : c.failures) {
            const std::string::size_type found = failures.find(part, at);
            EXPECT_NE(std::string::npos, found) << c.name << ": \"" << part << "\" not in\n" << failures;
            at = found == std::string::npos ? at : found;
        }
        if (c.failures.empty()) {
            EXPECT_EQ("", failures) << c.name;
        }
        for (const std::string& key : c.present)
            EXPECT_TRUE(server.find(key)) << c.name << ": " << key;
        for (const std::string& key : c.absent)
            EXPECT_FALSE(server.find(key)) << c.name << ": " << key;
    }
}

// A serial number page that claims 255 bytes in a page of 255: only what the page holds is read.
TEST(DeviceDiscoveryRules, ASerialNumberPageLongerThanItselfIsReadWithinIt)
{
    DiscoveryServer server("mixed");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    DiscoveryTest::discoverDevices(server);
    Emu::Model::FaultMatch page;
    page.device = "s0";
    page.scsi = Emu::Model::FaultMatch::Scsi{0x12, 0x80, std::nullopt};
    server.server().faults().on(page).always().then(Emu::FaultActions::patch(3, {0xFF}));
    const std::string adapter = "HBA:0_10_0_0";
    EXPECT_EQ("", server.reenumerate(server.find(adapter)));
    // The enclosure's key carries an address the machine derives from the device's place in
    // the file, so the adapter's enclosure of box 1 is found by its box.
    Common::shared_ptr<Core::Device> enclosure;
    const Common::shared_ptr<Core::Device> found = server.find(adapter);
    ASSERT_TRUE(found);
    for (Core::DeviceList::iterator it = found->ChildrenBegin(); it != found->ChildrenEnd(); ++it)
        if ((*it)->GetKey().find(",SE:") != std::string::npos && (*it)->GetAttributeString("ATTR_NAME_BOX") == "1")
            enclosure = *it;
    ASSERT_TRUE(enclosure);
    EXPECT_EQ("QVS0000010", enclosure->GetAttributeString("ATTR_NAME_SERIAL_NUMBER"));
}
