/*
 * Runs the device diagnostic-read operation against several device kinds on a DumpFixture. Each
 * test primes `route.bmic` with canned replies keyed by opcode, runs the operation through
 * `DeviceVisits::run`, and reads back the command lines recorded in `route.sent`. It then flattens
 * the returned attribute tree into short strings with `structures` or `textMembers`. The fixture
 * keeps one operation object, so a test can change attributes or replies and run the same device
 * again.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <gtest/gtest.h>

// The visits of drives, tape drives, external controllers, host-bus adapters and drives outside
// the controller family: their commands, the statuses that still carry data, and the structures
// made of their attributes.

using namespace DumpTest;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace EAC = Interface::StorageMod::ExternalArrayController;

typedef SchemaTest::DevicePtr DevicePtr;

// CHECK CONDITION, ILLEGAL REQUEST, 0x3A/0x00: the controller answered from cached values.
Reply cached(std::uint8_t ascq = 0)
{
    Reply reply = failure(0, 1, 0x02, 0x05, 0x3A, ascq);
    // Gives the failing reply a 512-byte payload with 0x11 at offset 0, so the status fails but
    // still carries data for the cached variations checked below.
    reply.bytes = bytesAt(512, {{0, {0x11}}});
    return reply;
}

class DeviceVisits : public DumpFixture {
public:
    // `EXPECT_TRUE` is non-fatal, so a failed operation is reported and the root is still returned
    // for the later checks.
    NodePtr run(const DevicePtr& device)
    {
        const Core::OperationReturn result = device->PerformOperation(m_operation);
        EXPECT_TRUE(result.IsSuccess());
        return DiagnosticTest::diagnosticRoot(result);
    }
    // Each structure of the root: its name, "!" when failed, and its variation when it has one.
    std::vector<std::string> structures(const NodePtr& root)
    {
        std::vector<std::string> names;
        for (const NodePtr& structure : children(root)) {
            const std::vector<NodePtr> members = children(structure);
            // A structure counts as failed only when its first member is the error attribute; an
            // empty structure counts as not failed.
            const bool failed = !members.empty() && members[0]->first == Tree::ATTR_NAME_ERROR;
            const std::string text = name(structure);
            const std::string variation = key(structure, Tree::ATTR_NAME_VARIATION);
            // `substr(2, size - 3)` drops the two leading characters and the closing quote:
            // `c"VPD_PAGE_80"` has 14 characters and yields `VPD_PAGE_80`. The variation is
            // appended after a space only when the key is present.
            names.push_back(text.substr(2, text.size() - 3) + (failed ? "!" : "") +
                            (variation != "<absent>" ? " " + variation.substr(2, variation.size() - 3) : ""));
        }
        return names;
    }
    // The text members of the root's only structure: "name=value (size)".
    std::vector<std::string> textMembers(const NodePtr& root)
    {
        std::vector<std::string> lines;
        // Reads only the first structure; `at(0)` throws and fails the test when the root has
        // none.
        for (const NodePtr& member : children(children(root).at(0)))
            lines.push_back(key(member, Tree::ATTR_NAME_NAME) + "=" + key(member, Tree::ATTR_NAME_VALUE) + " " +
                            key(member, Tree::ATTR_NAME_SIZE) + (key(member, "ATTR_NAME_OFFSET") != "<absent>" ? " offset" : ""));
        return lines;
    }
    void set(const DevicePtr& device, const char* attribute, const char* value)
    {
        device->SetAttribute(Core::Attribute(attribute, Core::AttributeValue(value)));
    }
    std::vector<std::string> sentWith(const char* prefix)
    {
        std::vector<std::string> lines;
        // Keeps `route.sent` order, so expectations also check the order of commands.
        for (const std::string& line : route.sent)
            if (line.compare(0, std::string(prefix).size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }

private:
    // Shared by every `run` call within one test; each TEST_F builds a fresh fixture and so a
    // fresh operation.
    Common::shared_ptr<Core::DeviceOperation> m_operation{new Operations::ReadDeviceDiagnosticInfo};
};

} // namespace

TEST_F(DeviceVisits, DriveStatisticsAndErrorLogAreAddressedByTheDriveNumber)
{
    addPhysicalDrive(258);
    // Decrementing `ChildrenEnd` picks the last child, the drive just added.
    const DevicePtr drive = *(--controllerDevice()->ChildrenEnd());
    // Only A0 and A6 are primed; the other commands get no reply, which is why their structures
    // end in "!".
    route.bmic[0xA0] = replyOf(Bytes(512, 0));
    route.bmic[0xA6] = replyOf(Bytes(1536, 0));
    const NodePtr root = run(drive);
    // Two statistics reads that differ in one field, one per variation (factory, then reset),
    // followed by one error-log read.
    EXPECT_EQ(std::vector<std::string>({"BMIC A0 02000200 0100 512", "BMIC A0 02010200 0100 512"}), sentWith("BMIC A0"));
    EXPECT_EQ(std::vector<std::string>({"BMIC A6 02000000 0100 1536"}), sentWith("BMIC A6"));
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS!", "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY",
                                        "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_RESET",
                                        "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "MODE_SENSE_10!", "VPD_PAGE_80!",
                                        "VPD_PAGE_83!"}),
              structures(root));
    const std::vector<NodePtr> nodes = children(root);
    EXPECT_EQ("<absent>", key(nodes[1], Tree::ATTR_NAME_SIZE)); // statistics nodes hold their name and variation only
    EXPECT_FALSE(children(nodes[1]).empty());
    // The error-log size equals the 1536-byte reply.
    EXPECT_EQ("u32:1536", key(nodes[3], Tree::ATTR_NAME_SIZE));
}

TEST_F(DeviceVisits, CachedValuesAreDumpedAfterTheirStatus)
{
    addPhysicalDrive(4);
    const DevicePtr drive = *(--controllerDevice()->ChildrenEnd());
    set(controllerDevice(), AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN);
    // Priming 0x15 lets PHYSICAL_DRIVE_STATUS succeed here, unlike the previous test. In this
    // family no mode-sense or VPD structures follow.
    route.bmic[0x15] = replyOf(Bytes(2560, 0));
    // Each statistics read is dumped as failed and then followed by a `_CACHED` variation. The
    // error log gets only its cached variation, with no failed entry.
    route.bmic[0xA0] = cached();
    route.bmic[0xA6] = cached();
    NodePtr root = run(drive);
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS", "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY",
                                        "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED",
                                        "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_RESET",
                                        "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED",
                                        "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED"}),
              structures(root));
    // The cached error log carries no size member.
    EXPECT_EQ("<absent>", key(children(root).back(), Tree::ATTR_NAME_SIZE));

    route.bmic[0xA0] = cached(1); // a partial match is an ordinary failure
    // A plain failure yields a failed structure and no cached companion.
    route.bmic[0xA6] = failure(5);
    root = run(drive);
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS", "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY",
                                        "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_RESET",
                                        "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG!"}),
              structures(root));
}

TEST_F(DeviceVisits, TapeDrivesGetTheSpecialInquiryAndTheirPagesOutsideTheFamily)
{
    const DevicePtr tape = SchemaTest::add(controllerDevice(), SchemaTest::make(new Schema::TapeDrive(
        SchemaTest::addressRecord({{19, "258"}, {21, "CISS:0000000000000102"}}), 0x0102)));
    // An 802-byte reply lets the special inquiry succeed; in the default family the VPD pages are
    // still visited and fail.
    route.bmic[0x92] = replyOf(Bytes(802, 0));
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS!", "PASS_THROUGH_SPECIAL_INQUIRY", "VPD_PAGE_80!", "VPD_PAGE_83!"}),
              structures(run(tape)));
    EXPECT_EQ(std::vector<std::string>({"BMIC 92 02000000 0100 802"}), sentWith("BMIC 92"));
    set(controllerDevice(), AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN);
    route.bmic[0x92] = failure(5);
    // In this family, with the inquiry failing, no VPD pages are visited at all.
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS!", "PASS_THROUGH_SPECIAL_INQUIRY!"}), structures(run(tape)));
}

TEST_F(DeviceVisits, AdaptersShowTheirAttributesAndALabelForTheirType)
{
    const DevicePtr adapter = SchemaTest::add(tree.root, SchemaTest::make(new Schema::HostBusAdapter("")));
    // An empty adapter type still produces an AdapterType member, with an empty value and size 0.
    EXPECT_EQ(std::vector<std::string>({"c\"AdapterType\"=\"\" u32:0"}), textMembers(run(adapter)));
    set(adapter, HBA::ATTR_NAME_SUBSYSTEM_ID, "12345");
    set(adapter, HBA::ATTR_NAME_PCI_BUS, "3");
    const struct {
        const char* type;
        std::string expected;
    } rows[] = {{HBA::ATTR_VALUE_ADAPTER_TYPE_NVME, "c\"AdapterType\"=\"NVMe\" u32:4"},
                {HBA::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA, "c\"AdapterType\"=\"Generic HBA\" u32:11"},
                {HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA, "c\"AdapterType\"=\"QV SAS HBA\" u32:10"},
                {"attr_value_adapter_type_nvme", "c\"AdapterType\"=\"attr_value_adapter_type_nvme\" u32:28"}};
    for (const auto& row : rows) {
        set(adapter, HBA::ATTR_NAME_ADAPTER_TYPE, row.type);
        // Members come out in a fixed order (type, bus, subsystem), not in the order they were
        // set.
        EXPECT_EQ(std::vector<std::string>({row.expected, "c\"PCIBus\"=\"3\" u32:1", "c\"PCISubsystemID\"=\"12345\" u32:5"}),
                  textMembers(run(adapter)));
    }
    set(adapter, HBA::ATTR_NAME_MARKETING_NAME, "Adapter");
    // Once a marketing name is set, it is dumped first.
    EXPECT_EQ("c\"MarketingName\"=\"Adapter\" u32:7", textMembers(run(adapter)).at(0));
}

TEST_F(DeviceVisits, DrivesOutsideTheFamilyShowTheirAttributesAndWearGauge)
{
    const DevicePtr drive = SchemaTest::add(tree.root, SchemaTest::make(new Schema::NonVeltraPhysicalDrive("", "")));
    // A drive with no attributes set still gets its info structure, with no members.
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_INFO"}), structures(run(drive)));
    EXPECT_TRUE(children(children(run(drive)).at(0)).empty());
    set(drive, "ATTR_NAME_CURRENT_TEMPERATURE", "31");
    set(drive, PD::ATTR_NAME_SERIAL_NUMBER, "  ABC");
    set(drive, "ATTR_NAME_WWID", "5000");
    const struct {
        const char* interface;
        std::string member;
        bool gauge;
    } rows[] = {{PD::ATTR_VALUE_INTERFACE_NVME, "c\"Interface\"=\"NVME\" u32:4", true},
                {PD::ATTR_VALUE_INTERFACE_SATA_SSD, "c\"Interface\"=\"SATA_SSD\" u32:8", true},
                {PD::ATTR_VALUE_INTERFACE_SAS, "c\"Interface\"=\"SAS\" u32:3", false},
                {"SAS", "c\"Interface\"=\"SAS\" u32:3", false}}; // a text without the prefix stays whole
    for (const auto& row : rows) {
        set(drive, PD::ATTR_NAME_INTERFACE, row.interface);
        const NodePtr root = run(drive);
        // The member order is fixed regardless of the order in which the attributes were set.
        EXPECT_EQ(std::vector<std::string>({row.member, "c\"WWID\"=\"5000\" u32:4", "c\"SerialNumber\"=\"  ABC\" u32:5",
                                            "c\"CurrentTemperature\"=\"31\" u32:2"}),
                  textMembers(root));
        EXPECT_EQ(row.gauge ? 2u : 1u, children(root).size()) << row.interface;
    }
}

TEST_F(DeviceVisits, ExternalControllersGetTheirRecordAndTheirDeviceInfo)
{
    const DevicePtr external = SchemaTest::add(controllerDevice(), SchemaTest::make(new Schema::ExternalArrayController(
        SchemaTest::addressRecord({{19, "300"}, {21, "CISS:0000000000000300"}}))));
    set(external, EAC::ATTR_NAME_CONTROLLER_PORT, EAC::ATTR_VALUE_CONTROLLER_PORT_UNKNOWN);
    set(external, EAC::ATTR_NAME_VENDOR_ID, "VENDOR");
    const NodePtr root = run(external);
    // 0x15 is sent but not primed, so the status fails. DEVICE_INFO is still built from the
    // controller's attributes.
    EXPECT_EQ(std::vector<std::string>({"PHYSICAL_DRIVE_STATUS!", "DEVICE_INFO"}), structures(root));
    EXPECT_EQ(std::vector<std::string>({"BMIC 15 2C000000 0100 2560"}), sentWith("BMIC 15"));
    std::vector<std::string> members;
    // The same formatting as `textMembers`, applied to the second structure and without the offset
    // flag.
    for (const NodePtr& member : children(children(root).at(1)))
        members.push_back(key(member, Tree::ATTR_NAME_NAME) + "=" + key(member, Tree::ATTR_NAME_VALUE) + " " +
                          key(member, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ(std::vector<std::string>({"c\"VendorID\"=\"VENDOR\" u32:6",
                                        "c\"ControllerPort\"=\"ATTR_VALUE_CONTROLLER_PORT_UNKNOWN\" u32:34"}),
              members);
}
