/*
 * Covers eight drive and enclosure kinds through a table of builder functions. Each kind's Accept
 * reaches its own visit overload on a visitor that serves it, and reports not reachable on one
 * that does not. Rediscovery either drops or keeps attributes published earlier, and each kind
 * carries a fixed set of transport parts, probed with dynamic_cast. The serving visitor records
 * which overload ran as an attribute on the result, and the test reads that attribute back.
 */
#include <gtest/gtest.h>

#include "core/Attribute.h"
#include "core/AttributeValue.h"
#include "schema/ArrayController.h"
#include "schema/BMICForwardDevice.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"
#include "schema/Visitors.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

// Names used only by these tests: one is published on the existing device, the other on the
// rediscovered copy, to see which survives the merge.
const char* const EARLIER = "ATTR_NAME_EARLIER_READ";
const char* const LATER = "ATTR_NAME_LATER_DISCOVERY";

// Each call builds a fresh device of the kind with the same identity.
struct KindRow {
    // Streamed into failure messages so a failing row can be told apart.
    const char* what;
    // Returns a new device on each call, so one row can build both an existing device and a
    // rediscovered copy with equal identity.
    DevicePtr (*build)();
};

DevicePtr physicalDrive() { return make(new Schema::PhysicalDrive("pd", 3, 0)); }
// Built with the same record and number as the plain drive but a different last argument; it still
// dispatches to the PhysicalDrive overload.
DevicePtr nativeDrive() { return make(new Schema::PhysicalDrive4KN("pd", 3, 7)); }
DevicePtr outsideDrive()
{
    // The identifier is set before wrapping, so the drive already has its identity when it is
    // compared or added.
    Schema::NonVeltraPhysicalDrive* drive = new Schema::NonVeltraPhysicalDrive("nv", "nvme");
    drive->SetIdentifier("WWID");
    return make(drive);
}
DevicePtr tapeDrive() { return make(new Schema::TapeDrive("td", 3)); }
DevicePtr processor() { return make(new Schema::SEP(deviceRecord("/x", "3", "CISS:01"))); }
DevicePtr enclosure() { return make(new Schema::StorageEnclosure(1, "SN", "SN00", 0)); }
DevicePtr cage() { return make(new Schema::DriveCage(0, 0, "1I", PhysicalDriveMap(16))); }
DevicePtr expander() { return make(new Schema::Expander(deviceRecord("/x", "4", "CISS:02"))); }

const char* const VISITED = "ATTR_NAME_VISITED";

// Builds a success result tagged under VISITED with the kind's name.
Core::OperationReturn visited(const char* kind)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    result.SetAttribute(Core::Attribute(VISITED, Core::AttributeValue(kind)));
    return result;
}

// Serves every kind of this test and says which visit ran.
class DriveAndEnclosureOperation : public Core::VisitorDevice,
                                   public Schema::VisitorPhysicalDrive,
                                   public Schema::VisitorNonVeltraPhysicalDrive,
                                   public Schema::VisitorTapeDrive,
                                   public Schema::VisitorSEP,
                                   public Schema::VisitorStorageEnclosure,
                                   public Schema::VisitorDriveCage,
                                   public Schema::VisitorExpander {
public:
    // The generic overload hands over to the base for kinds this visitor does not serve.
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::PhysicalDrive&) override { return visited("PhysicalDrive"); }
    Core::OperationReturn visit(Schema::NonVeltraPhysicalDrive&) override
    {
        return visited("NonVeltraPhysicalDrive");
    }
    Core::OperationReturn visit(Schema::TapeDrive&) override { return visited("TapeDrive"); }
    Core::OperationReturn visit(Schema::SEP&) override { return visited("SEP"); }
    Core::OperationReturn visit(Schema::StorageEnclosure&) override { return visited("StorageEnclosure"); }
    Core::OperationReturn visit(Schema::DriveCage&) override { return visited("DriveCage"); }
    Core::OperationReturn visit(Schema::Expander&) override { return visited("Expander"); }
};

// Serves only array controllers.
class ControllerOperation : public Core::VisitorDevice, public Schema::VisitorArrayController {
public:
    // Every kind in the table falls through this generic overload.
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::ArrayController&) override { return visited("ArrayController"); }
};

} // namespace

TEST(DriveAndEnclosureKindsTest, EachKindDispatchesToItsOwnVisitor)
{
    const struct {
        KindRow kind;
        const char* visit;
    } rows[] = {
        {{"physical drive", physicalDrive}, "PhysicalDrive"},
        {{"4K-native drive", nativeDrive}, "PhysicalDrive"},
        {{"drive outside the family", outsideDrive}, "NonVeltraPhysicalDrive"},
        {{"tape drive", tapeDrive}, "TapeDrive"},
        {{"enclosure processor", processor}, "SEP"},
        {{"storage enclosure", enclosure}, "StorageEnclosure"},
        {{"drive cage", cage}, "DriveCage"},
        {{"expander", expander}, "Expander"},
    };
    DriveAndEnclosureOperation served;
    ControllerOperation notServed;
    for (const auto& row : rows) {
        DevicePtr device = row.kind.build();
        // Accept picks the overload from the device's dynamic kind.
        Core::OperationReturn result = device->Accept(served);
        EXPECT_TRUE(result.IsSuccess()) << row.kind.what;
        EXPECT_EQ(row.visit, result.GetAttributeString(VISITED)) << row.kind.what;
        // None of these kinds is an array controller, so the status read from the result is not
        // reachable.
        EXPECT_EQ(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE,
                  device->Accept(notServed).GetAttributeString(
                      Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS))
            << row.kind.what;
    }
}

// Which kinds start over from the new discovery's attributes and which keep what earlier
// operations published.
TEST(DriveAndEnclosureKindsTest, RediscoveryKeepsOrDropsEarlierAttributes)
{
    const struct {
        KindRow kind;
        bool keepsEarlier;
    } rows[] = {
        {{"physical drive", physicalDrive}, false},
        {{"4K-native drive", nativeDrive}, false},
        {{"drive outside the family", outsideDrive}, false},
        {{"tape drive", tapeDrive}, true},
        {{"enclosure processor", processor}, true},
        {{"storage enclosure", enclosure}, true},
        {{"drive cage", cage}, true},
        {{"expander", expander}, true},
    };
    for (const auto& row : rows) {
        TestTree tree;
        // A fresh tree per row keeps the kinds from meeting one another.
        DevicePtr parent = add(tree.root, make(new Schema::ArrayController("ac", 0, 32, 128, "1")));
        DevicePtr existing = add(parent, row.kind.build());
        Schema::publishText(*existing, EARLIER, "1");
        DevicePtr found = row.kind.build();
        Schema::publishText(*found, LATER, "2");

        // AddDevice returns false when a child with the same identity exists; the parent still has
        // one child, and it is the original object.
        EXPECT_FALSE(parent->AddDevice(found)) << row.kind.what;
        ASSERT_EQ(1u, children(parent).size()) << row.kind.what;
        EXPECT_EQ(existing.get(), children(parent)[0].get()) << row.kind.what;
        // The three drive kinds start over from the new attributes and lose EARLIER, while the
        // others keep it. Every kind gains LATER and keeps its type.
        EXPECT_EQ(row.keepsEarlier, existing->HasAttribute(EARLIER)) << row.kind.what;
        EXPECT_TRUE(existing->HasAttribute(LATER)) << row.kind.what;
        EXPECT_TRUE(existing->HasAttribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE)) << row.kind.what;
        // The stored unique id still matches the key after the merge.
        EXPECT_EQ(existing->GetKey(), uniqueId(existing)) << row.kind.what;
    }
}

// The transport parts each kind carries; controller commands always go through the forwarder,
// and the drive outside the family takes none.
TEST(DriveAndEnclosureKindsTest, TransportParts)
{
    const struct {
        KindRow kind;
        bool bmic, scsi, ata, csmi, nvme;
    } rows[] = {
        {{"physical drive", physicalDrive}, true, true, true, false, false},
        {{"4K-native drive", nativeDrive}, true, true, true, false, false},
        {{"drive outside the family", outsideDrive}, false, true, true, true, true},
        {{"tape drive", tapeDrive}, true, true, false, false, false},
        {{"enclosure processor", processor}, true, true, false, true, false},
        {{"storage enclosure", enclosure}, true, false, false, false, false},
        {{"drive cage", cage}, true, false, false, false, false},
        {{"expander", expander}, true, true, false, false, false},
    };
    for (const auto& row : rows) {
        DevicePtr device = row.kind.build();
        // A raw pointer, so each dynamic_cast gives null instead of throwing.
        Core::Device* raw = device.get();
        EXPECT_EQ(row.bmic, dynamic_cast<BMICDevice*>(raw) != nullptr) << row.kind.what;
        // A BMIC part appears exactly when the forwarder does, across all eight kinds.
        EXPECT_EQ(row.bmic, dynamic_cast<Schema::BMICForwardDevice*>(raw) != nullptr) << row.kind.what;
        EXPECT_EQ(row.scsi, dynamic_cast<SCSIDevice*>(raw) != nullptr) << row.kind.what;
        EXPECT_EQ(row.ata, dynamic_cast<ATADevice*>(raw) != nullptr) << row.kind.what;
        EXPECT_EQ(row.csmi, dynamic_cast<CSMIDevice*>(raw) != nullptr) << row.kind.what;
        EXPECT_EQ(row.nvme, dynamic_cast<NVMEDevice*>(raw) != nullptr) << row.kind.what;
        EXPECT_EQ(nullptr, dynamic_cast<LogicalIODevice*>(raw)) << row.kind.what;
        // No kind is a logical I/O device, and every kind is an operation registry.
        EXPECT_NE(nullptr, dynamic_cast<Core::OperationRegistry*>(raw)) << row.kind.what;
    }
}
