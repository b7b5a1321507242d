/*
 * Runs the read-device-diagnostic-info operation on arrays, controllers, enclosures, cages, SEPs
 * and drives, and checks the tree each run publishes. Each test first loads canned replies into
 * the fixture's route, keyed by BMIC opcode or by SCSI opcode and page. It may also set device
 * attributes. Each test then compares the ordered structure names from structures() and the
 * commands recorded in route.sent. A structure whose command finds no reply still appears, marked
 * failed.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/EnclosureProducts.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "schema/Array.h"
#include "schema/DriveCage.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <gtest/gtest.h>

// The operation's visits: the frame of every visit and which structures each kind gets, in
// which order and under which conditions.

using namespace DumpTest;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace AC = Interface::StorageMod::ArrayController;

typedef SchemaTest::DevicePtr DevicePtr;

// Adds to DumpFixture a runner that applies one operation object and a reader for the names of the
// top-level structures.
class DiagnosticVisits : public DumpFixture {
public:
    // Every run in a test reuses the same operation object.
    Core::OperationReturn run(const DevicePtr& device) { return device->PerformOperation(m_operation); }

    // The names of the structures a result's tree holds, in order, a failed one marked "!".
    std::vector<std::string> structures(const Core::OperationReturn& result)
    {
        // name() gives the valueText form, such as c"MNP_STATUS" (13 characters). substr(2, size -
        // 3) then keeps MNP_STATUS, so this reader assumes each name is held as constant text.
        std::vector<std::string> names;
        for (const NodePtr& structure : children(DiagnosticTest::diagnosticRoot(result))) {
            const std::vector<NodePtr> members = children(structure);
            // A structure counts as failed only when its first child is an error node; a structure
            // with no children is not failed.
            const bool failed = !members.empty() && members[0]->first == Tree::ATTR_NAME_ERROR;
            const std::string text = name(structure);
            names.push_back(text.substr(2, text.size() - 3) + (failed ? "!" : ""));
        }
        return names;
    }

    // The value is stored from a const char*, so it is held as constant text.
    void set(const DevicePtr& device, const char* attribute, const char* value)
    {
        device->SetAttribute(Core::Attribute(attribute, Core::AttributeValue(value)));
    }

private:
    // The operation object is created once per fixture instance.
    Common::shared_ptr<Core::DeviceOperation> m_operation{new Operations::ReadDeviceDiagnosticInfo};
};

} // namespace

// An array gets no structures, only its root line: the association with the array's key and its
// type. The test also checks that each run builds a fresh tree.
TEST_F(DiagnosticVisits, EveryVisitPublishesItsRootBeforeItFillsIt)
{
    const PhysicalDriveMap none(16);
    const DevicePtr array = SchemaTest::add(
        controllerDevice(), SchemaTest::make(new Schema::Array(0, LogicalDriveMap(4), none, none, none, none, none,
                                                               Schema::Array::LogicalDriveList(), 0, false)));
    const Core::OperationReturn result = run(array);
    EXPECT_TRUE(result.IsSuccess());
    const NodePtr root = DiagnosticTest::diagnosticRoot(result);
    ASSERT_TRUE(root);
    EXPECT_EQ("ATTR_NAME_DIAGNOSTIC_DATA ATTR_NAME_ASSOCIATION={ATTR_NAME_UNIQUE_ID=\"" + array->GetKey() +
                  "\"}, ATTR_NAME_TYPE=c\"ATTR_VALUE_TYPE_ARRAY\"\n",
              DiagnosticTest::treeText(root));
    // A second run gives a tree of its own.
    EXPECT_NE(root.get(), DiagnosticTest::diagnosticRoot(run(array)).get());
    // Visiting an array sends no command at all.
    EXPECT_TRUE(route.sent.empty());
}

// With no replies loaded, every BMIC gets the route's command-status failure and every SCSI
// command gets its check condition. All ten structures still appear in order, each marked failed,
// and the result is still a success.
TEST_F(DiagnosticVisits, ControllerStructuresComeInTheirOrderAndFailuresDoNotStopTheVisit)
{
    const Core::OperationReturn result = run(controllerDevice()); // nothing answers
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(std::vector<std::string>({"IDENTIFY_CONTROLLER!", "CACHE_CONFIG_STATUS!", "CONTROLLER_PARAMETERS!",
                                        "MAINTENANCE_OPERATION!", "MNP_STATUS!", "SUBSYSTEM_PARAMETERS!", "SURFACE_STATUS!",
                                        "SENSE_EXPANSION_ABILITY!", "VPD_PAGE_80!", "VPD_PAGE_83!"}),
              structures(result));
}

TEST_F(DiagnosticVisits, ControllerAttributesAndItsIdentificationChooseTheOptionalStructures)
{
    route.bmic[0x11] = replyOf(bytesAt(512, {{115, {0x08}}})); // licence keys supported
    // The remaining opcodes get zero-filled replies sized as the code reads them: 8192 bytes for
    // 0x70, 2048 for 0x66 and 512 for the rest.
    for (std::uint8_t opcode : {0x17, 0x59, 0x64, 0x66, 0x70, 0x72, 0x73, 0xC1, 0xE5, 0xEE})
        route.bmic[opcode] = replyOf(Bytes(opcode == 0x70 ? 8192 : opcode == 0x66 ? 2048 : 512, 0));
    set(controllerDevice(), AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN);
    set(controllerDevice(), AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, AC::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE);
    set(controllerDevice(), AC::ATTR_NAME_POWER_MODE_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE);
    // With the family value set, MNP_STATUS is absent and KEY_RECORDS appears. Setting drive erase
    // alone adds no ERASE_STATE. The VPD pages fail because no SCSI reply is loaded.
    EXPECT_EQ(std::vector<std::string>({"IDENTIFY_CONTROLLER", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS",
                                        "MAINTENANCE_OPERATION", "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS",
                                        "SENSE_EXPANSION_ABILITY", "VPD_PAGE_80!", "VPD_PAGE_83!", "KEY_RECORDS",
                                        "GET_POWER_MODE"}),
              structures(run(controllerDevice())));

    set(controllerDevice(), AC::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED, AC::ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE);
    set(controllerDevice(), AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN");
    // Compared with the first run, the second adds MNP_STATUS and ERASE_STATE and drops
    // KEY_RECORDS. GET_POWER_MODE stays in both.
    route.bmic[0x11] = replyOf(bytesAt(512, {{115, {0xF7}}})); // every bit but the supported one
    EXPECT_EQ(std::vector<std::string>({"IDENTIFY_CONTROLLER", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS",
                                        "MAINTENANCE_OPERATION", "MNP_STATUS", "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS",
                                        "SENSE_EXPANSION_ABILITY", "ERASE_STATE", "VPD_PAGE_80!", "VPD_PAGE_83!",
                                        "GET_POWER_MODE"}),
              structures(run(controllerDevice())));
}

// An enclosure gets one bus structure per box, in the order the boxes were added. A SEP below it
// adds a versions structure only for some product ids, and the test checks which SCSI command
// reads those versions.
TEST_F(DiagnosticVisits, EnclosureBoxesComeFirstThenTheVersionsItsFamilyReports)
{
    const DevicePtr enclosure = SchemaTest::add(controllerDevice(), SchemaTest::make(new Schema::StorageEnclosure(0, "E", "E0", 0)));
    for (const Schema::StorageEnclosure::Box& box : {Schema::StorageEnclosure::Box(0, 0), Schema::StorageEnclosure::Box(2, 1)})
        dynamic_cast<Schema::StorageEnclosure&>(*enclosure).AddBox(box);
    route.bmic[0x65] = replyOf(Bytes(1536, 0));
    EXPECT_EQ(std::vector<std::string>({"SENSE_BUS_PARAMETERS", "SENSE_BUS_PARAMETERS"}), structures(run(enclosure)));
    // Each BMIC line starts with "BMIC 65 " (8 characters), so substr(8, 8) takes the target
    // field. Box (2, 1) shows as 00000102, with its first part in the low byte.
    std::vector<std::string> buses;
    for (const std::string& sent : route.sent)
        if (sent.compare(0, 7, "BMIC 65") == 0)
            buses.push_back(sent.substr(8, 8));
    EXPECT_EQ(std::vector<std::string>({"00000000", "00000102"}), buses);

    const DevicePtr sep = SchemaTest::add(enclosure, SchemaTest::make(new Schema::SEP("")));
    // SCSI replies are looked up by opcode and the third CDB byte.
    route.scsi[{0x3C, 0xD0}] = replyOf(fixture("enclosure-components/records"));
    route.scsi[{0x1C, 0x01}] = replyOf(fixture("element-descriptors/config-five-types"));
    route.scsi[{0x1C, 0x07}] = replyOf(fixture("element-descriptors/five-types"));
    // Each row gives the product id to set, the structures expected, and the first 11 characters
    // of the last SCSI line sent ("SCSI " plus three CDB bytes), empty when none is sent.
    const struct {
        const char* product; // null: no product identifier
        std::vector<std::string> expected;
        std::string command;
    } rows[] = {
        {nullptr, {"SENSE_BUS_PARAMETERS", "SENSE_BUS_PARAMETERS"}, ""},
        {"  QVE-12 BAYS    ", {"SENSE_BUS_PARAMETERS", "SENSE_BUS_PARAMETERS", "SUBCOMPONENT_VERSIONS"}, "SCSI 3C01D0"},
        {PRODUCT_ID_SEFRA_LFF, {"SENSE_BUS_PARAMETERS", "SENSE_BUS_PARAMETERS", "SUBCOMPONENT_VERSIONS"}, "SCSI 1C0107"},
        {"qve-12 bays", {"SENSE_BUS_PARAMETERS", "SENSE_BUS_PARAMETERS"}, ""},
    };
    // Blanks around the id do not stop a match, but lower case does; a missing id adds nothing.
    for (const auto& row : rows) {
        // Removing the id first keeps a previous row's value from carrying over, so a null row
        // really runs without one.
        sep->RemoveAttribute(Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID);
        if (row.product != nullptr)
            set(sep, Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID, row.product);
        // Clearing the log means only this run's commands are inspected.
        route.sent.clear();
        EXPECT_EQ(row.expected, structures(run(enclosure))) << (row.product ? row.product : "none");
        std::string scsi;
        // Only the last SCSI command sent is kept.
        for (const std::string& sent : route.sent)
            if (sent.compare(0, 4, "SCSI") == 0)
                scsi = sent.substr(0, 11);
        EXPECT_EQ(row.command, scsi) << (row.product ? row.product : "none");
    }
}

TEST_F(DiagnosticVisits, CagesExpandersAndSepsGetTheirControllersRecords)
{
    // The cage's box entry is (1, 2), which the expected target below shows as 00000201.
    const DevicePtr cage = SchemaTest::add(controllerDevice(),
                                           SchemaTest::make(new Schema::DriveCage(1, 2, "1I", PhysicalDriveMap(16))));
    route.bmic[0x65] = replyOf(Bytes(1536, 0));
    EXPECT_EQ(std::vector<std::string>({"SENSE_BUS_PARAMETERS"}), structures(run(cage)));
    EXPECT_EQ("BMIC 65 00000201 0000 1536", route.sent.back()); // the box entry (1, 2) read little-endian

    // The SEP's address record carries 6 in field 19, and that 6 appears as the top byte of the
    // target below.
    const DevicePtr sep = SchemaTest::add(controllerDevice(), SchemaTest::make(new Schema::SEP(
        SchemaTest::addressRecord({{19, "6"}, {21, "CISS:0000000000000601"}}))));
    // A nonzero low-level status makes the route report failure, so the structure is marked
    // failed; the request still asks for 2560 bytes.
    route.bmic[0x15] = failure(5);
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS!"}), structures(run(sep)));
    EXPECT_EQ("BMIC 15 06000000 0000 2560", route.sent.back());
}

TEST_F(DiagnosticVisits, DrivesGetTheirPagesUnlessTheirControllerIsOfTheFamilyThatKeepsThem)
{
    addPhysicalDrive(4);
    // The drive just added is the controller's last child.
    const DevicePtr drive = *(--controllerDevice()->ChildrenEnd());
    route.bmic[0x15] = replyOf(Bytes(2560, 0));
    route.scsi[{0x5A, 0x3F}] = replyOf(fixture("diagnostic-dumps/mode-sense10-three-pages"));
    route.scsi[{0x12, 0x80}] = replyOf(fixture("diagnostic-dumps/vpd80-blanks"));
    route.scsi[{0x12, 0x83}] = replyOf(fixture("diagnostic-dumps/vpd83-two"));
    set(drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE,
        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_INTERFACE_SATA_SSD);
    // A SATA SSD gets the wear gauge structure and, through the SCSI replies, the mode and VPD
    // pages. The statistics and error-log reads fail because no reply is loaded for them.
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS", "PLUMEX_WEAR_GAUGE", "SENSE_MNP_STATISTICS!",
                                        "SENSE_MNP_STATISTICS!", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG!", "MODE_SENSE_10",
                                        "VPD_PAGE_80", "VPD_PAGE_83"}),
              structures(run(drive)));
    set(drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE,
        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_INTERFACE_NVME);
    set(controllerDevice(), AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN);
    // After the interface changes to NVMe and the family value is set together, the wear gauge and
    // all three SCSI page structures are gone.
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS", "SENSE_MNP_STATISTICS!", "SENSE_MNP_STATISTICS!",
                                        "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG!"}),
              structures(run(drive)));
}
