/*
 * Checks the NonVeltraPhysicalDrive kind: its type and bare key when new, identity by exact
 * identifier, a key that takes nothing from the parent, rediscovery that replaces attributes but
 * keeps address and identifier, cloning, and which record each transport sends with.
 */
#include <gtest/gtest.h>

#include "schema/HostBusAdapter.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/Visitors.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

// Makes a drive with the given identifier and nvme-record as its second record, which the
// transport test later sees on the NVMe command.
Schema::NonVeltraPhysicalDrive* drive(const std::string& identifier,
                                      const std::string& address = "drive-record")
{
    Schema::NonVeltraPhysicalDrive* device = new Schema::NonVeltraPhysicalDrive(address, "nvme-record");
    device->SetIdentifier(identifier);
    return device;
}

// Operation that succeeds only on this drive kind; a successful Accept shows the drive dispatches
// to VisitorNonVeltraPhysicalDrive.
class DriveOperation : public Core::VisitorDevice, public Schema::VisitorNonVeltraPhysicalDrive {
public:
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::NonVeltraPhysicalDrive&) override
    {
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    }
};

} // namespace

TEST(NonVeltraPhysicalDriveTest, FreshDrive)
{
    // A drive with no identifier set keys as the bare NONVTPD: prefix.
    Schema::NonVeltraPhysicalDrive fresh("drive-record", "nvme-record");
    EXPECT_EQ("", fresh.GetIdentifier());
    EXPECT_EQ("NONVTPD:", fresh.BuildKey());
    EXPECT_EQ(Interface::StorageMod::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
              fresh.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));

    DriveOperation operation;
    EXPECT_TRUE(fresh.Accept(operation).IsSuccess());
}

TEST(NonVeltraPhysicalDriveTest, IdentityIsTheExactIdentifier)
{
    // Identifiers are compared exactly: differing addresses still match, but letter case or a
    // trailing blank makes drives differ. Two empty identifiers match, while a PhysicalDrive or a
    // null device does not.
    const IdentityPair rows[] = {
        {"equal identifiers", make(drive("5000C500A1B2C3D4", "a")), make(drive("5000C500A1B2C3D4", "b")), true},
        {"letter case differs", make(drive("abc")), make(drive("ABC")), false},
        {"trailing blank", make(drive("abc")), make(drive("abc ")), false},
        {"both empty", make(drive("")), make(drive("")), true},
        {"a physical drive", make(drive("0")), make(new Schema::PhysicalDrive("r", 0, 0)), false},
        {"no device", make(drive("abc")), DevicePtr(), false},
    };
    expectIdentities(rows);
}

// The key is top level wherever the drive hangs, so two adapters can hold one key twice.
TEST(NonVeltraPhysicalDriveTest, KeyTakesNothingFromTheParent)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr first = add(root, make(new Schema::HostBusAdapter("hba-1")));
    DevicePtr second = add(root, make(new Schema::HostBusAdapter("hba-2")));
    DevicePtr one = add(first, make(drive("5000C500A1B2C3D4")));
    DevicePtr other = add(second, make(drive("5000C500A1B2C3D4")));
    EXPECT_EQ("NONVTPD:5000C500A1B2C3D4", one->GetKey());
    EXPECT_EQ(one->GetKey(), other->GetKey());
    // The unique id published when the drive was added matches the key shared by both drives.
    EXPECT_EQ(one->GetKey(), uniqueId(one));
}

TEST(NonVeltraPhysicalDriveTest, RediscoveryKeepsIdentityAndDropsOldAttributes)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr adapter = add(root, make(new Schema::HostBusAdapter("hba")));
    DevicePtr existing = add(adapter, make(drive("WWID", "first-record")));
    Schema::publishText(*existing, "ATTR_NAME_EARLIER_READ", "x");

    DevicePtr found = make(drive("WWID", "second-record"));
    Schema::publishText(*found, "ATTR_NAME_LATER_DISCOVERY", "y");
    // The found drive matches by identifier, so AddDevice returns false and no second child
    // appears.
    EXPECT_FALSE(adapter->AddDevice(found));

    // Unlike the logical drive kinds, the merge drops the existing drive's attributes and takes
    // the found one's, while the address and identifier stay those of the existing drive.
    ASSERT_EQ(1u, children(adapter).size());
    const Schema::NonVeltraPhysicalDrive& kept = dynamic_cast<Schema::NonVeltraPhysicalDrive&>(*existing);
    EXPECT_EQ("first-record", kept.getAddress());
    EXPECT_EQ("WWID", kept.GetIdentifier());
    EXPECT_FALSE(existing->HasAttribute("ATTR_NAME_EARLIER_READ"));
    EXPECT_TRUE(existing->HasAttribute("ATTR_NAME_LATER_DISCOVERY"));
    EXPECT_EQ("NONVTPD:WWID", uniqueId(existing));
}

// Each transport part sends with its own record: NVMe with the second one.
TEST(NonVeltraPhysicalDriveTest, TransportsAndClone)
{
    // The clone keeps the identifier and is not a BMICDevice.
    DevicePtr original = make(drive("ID"));
    DevicePtr copy = original->Clone();
    EXPECT_EQ("ID", dynamic_cast<Schema::NonVeltraPhysicalDrive&>(*copy).GetIdentifier());
    EXPECT_EQ(nullptr, dynamic_cast<BMICDevice*>(copy.get()));

    // route.sent lists each command as kind and record; SCSI, ATA and CSMI go out with
    // drive-record, the default address drive() passes.
    FakeRoute route;
    EXPECT_TRUE(dynamic_cast<SCSIDevice&>(*copy).sendSCSI(blankCommand<ScsiCommand>()));
    EXPECT_TRUE(dynamic_cast<ATADevice&>(*copy).sendATA(blankCommand<ATACommand>()));
    EXPECT_TRUE(dynamic_cast<CSMIDevice&>(*copy).sendCSMI(1));
    EXPECT_TRUE(dynamic_cast<NVMEDevice&>(*copy).sendNVMe(blankCommand<NVMECommand>()));
    const std::vector<std::string> expected = {"SCSI drive-record", "ATA drive-record",
                                               "CSMI drive-record", "NVME nvme-record"};
    EXPECT_EQ(expected, route.sent);
}
