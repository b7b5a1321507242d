/*
 * Checks physical drives: the drive type code and the text it publishes, keys and identity by
 * drive number under a controller, rediscovery that starts over, the 4K-native variant with its
 * cloning, and visitor dispatch.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/TapeDrive.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;
const char* const TYPE = Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// Every drive made here uses the record pd-record; code is the drive type and defaults to 0.
Schema::PhysicalDrive* drive(unsigned short number, int code = 0)
{
    return new Schema::PhysicalDrive("pd-record", number, code);
}

// Adds a controller whose key part reads AC:1234567, taken from its last constructor argument.
DevicePtr controllerUnderRoot(const DevicePtr& root)
{
    return add(root, make(new Schema::ArrayController("ac-record", 0, 32, 128, "1234567")));
}

// Records the number of the drive it visits; the value starts at -1, so a test can tell the visit
// never ran.
class PhysicalDriveOperation : public Core::VisitorDevice, public Schema::VisitorPhysicalDrive {
public:
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override
    {
        visitedNumber = device.GetDriveNumber();
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    }
    int visitedNumber = -1;
};

} // namespace

// Codes 0 to 7 publish a drive type text, with 5 repeating data and 6 repeating spare; 8 and -1
// publish none. GetDriveType still returns the code given, and the device type is set in every
// row.
TEST(PhysicalDriveTest, DriveTypeCodes)
{
    const struct {
        int code;
        const char* text; // null: not published
    } rows[] = {
        {0, Names::ATTR_VALUE_DRIVE_TYPE_DATA},
        {1, Names::ATTR_VALUE_DRIVE_TYPE_SPARE},
        {2, Names::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
        {3, Names::ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
        {4, Names::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
        {5, Names::ATTR_VALUE_DRIVE_TYPE_DATA},
        {6, Names::ATTR_VALUE_DRIVE_TYPE_SPARE},
        {7, Names::ATTR_VALUE_DRIVE_TYPE_4KN},
        {8, nullptr},
        {-1, nullptr},
    };
    for (const auto& row : rows) {
        DevicePtr device = make(drive(3, row.code));
        const Schema::PhysicalDrive& physical = dynamic_cast<Schema::PhysicalDrive&>(*device);
        EXPECT_EQ(row.code, physical.GetDriveType());
        EXPECT_EQ(Names::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, device->GetAttributeString(TYPE));
        EXPECT_EQ(row.text != nullptr, device->HasAttribute(Names::ATTR_NAME_DRIVE_TYPE)) << row.code;
        if (row.text) {
            EXPECT_EQ(row.text, device->GetAttributeString(Names::ATTR_NAME_DRIVE_TYPE)) << row.code;
        }
    }
}

TEST(PhysicalDriveTest, NumbersKeysAndIdentity)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = controllerUnderRoot(root);
    // The drive added under the cage still keys directly under the controller, so the cage adds
    // nothing to its key.
    DevicePtr cage = add(controller, make(new Schema::DriveCage(2, 0, "1E", PhysicalDriveMap(16))));
    DevicePtr zero = add(controller, make(drive(0)));
    DevicePtr big = add(cage, make(drive(300)));

    EXPECT_EQ("0", zero->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:1234567,PD:0", zero->GetKey());
    EXPECT_EQ("300", big->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:1234567,PD:300", big->GetKey());
    EXPECT_EQ(big->GetKey(), uniqueId(big));

    // Identity uses the full drive number: 300 and 44 share a low byte but do not match. Drive
    // type and the 4K-native kind do not matter, while a tape drive or SEP of that number does not
    // match.
    const IdentityRow rows[] = {
        {"same number", make(drive(300, 1)), true},
        {"same low byte only", make(drive(44)), false},
        {"4K-native drive of that number", make(new Schema::PhysicalDrive4KN("r", 300, 7)), true},
        {"tape drive of that number", make(new Schema::TapeDrive("r", 300)), false},
        {"SEP of that number", make(new Schema::SEP(deviceRecord("/x", "300", "C"))), false},
        {"no device", DevicePtr(), false},
    };
    expectIdentities(big, rows);

    // The identity a parent indexes its drives by agrees with that test.
    std::string bigIdentity;
    ASSERT_TRUE(big->GetSameDeviceIdentity(bigIdentity));
    // For each row, its identity string equals big's exactly when the row counts as the same
    // device; a null device is skipped.
    for (const IdentityRow& row : rows) {
        std::string identity;
        if (row.other) {
            EXPECT_EQ(row.same, row.other->GetSameDeviceIdentity(identity) && identity == bigIdentity) << row.what;
        }
    }

    // The key follows the published number; the unique id keeps the key it was given.
    Schema::publishText(*big, Names::ATTR_NAME_DEVICE_NUMBER, "301");
    EXPECT_EQ("AC:1234567,PD:301", big->GetKey());
    EXPECT_EQ("AC:1234567,PD:300", uniqueId(big));
}

// Rediscovery leaves exactly the new discovery's attributes and takes the new role.
TEST(PhysicalDriveTest, RediscoveryStartsOver)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = controllerUnderRoot(root);
    DevicePtr existing = add(controller, make(drive(3, 1)));
    Schema::publishText(*existing, "ATTR_NAME_EARLIER_READ", "x");

    // The found drive 3 carries type 0 and a new record. Afterwards the existing drive reports
    // type 0 with its text, the earlier attribute is gone and the address stays pd-record.
    EXPECT_FALSE(controller->AddDevice(make(new Schema::PhysicalDrive("new-record", 3, 0))));
    ASSERT_EQ(1u, children(controller).size());
    const Schema::PhysicalDrive& kept = dynamic_cast<Schema::PhysicalDrive&>(*existing);
    EXPECT_EQ(0, kept.GetDriveType());
    EXPECT_EQ(Names::ATTR_VALUE_DRIVE_TYPE_DATA, existing->GetAttributeString(Names::ATTR_NAME_DRIVE_TYPE));
    EXPECT_FALSE(existing->HasAttribute("ATTR_NAME_EARLIER_READ"));
    EXPECT_EQ("pd-record", kept.getAddress());
    EXPECT_EQ("AC:1234567,PD:3", uniqueId(existing));

    // Without an equal device there is nothing to take over, but the attributes still go.
    existing->UpdateFrom(DevicePtr());
    // Merging with a null device removes the type attribute but leaves the drive type field as it
    // was.
    EXPECT_FALSE(existing->HasAttribute(TYPE));
    EXPECT_EQ(0, kept.GetDriveType());
}

TEST(PhysicalDriveTest, FourKNativeDrive)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = controllerUnderRoot(root);
    // Built with number 9 and type 7, the code the table maps to the 4K-native text.
    DevicePtr native = add(controller, make(new Schema::PhysicalDrive4KN("4kn-record", 9, 7)));

    EXPECT_EQ(Interface::StorageMod::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN,
              native->GetAttributeString(TYPE));
    EXPECT_EQ(Names::ATTR_VALUE_DRIVE_TYPE_4KN, native->GetAttributeString(Names::ATTR_NAME_DRIVE_TYPE));
    EXPECT_EQ("AC:1234567,PD:9", native->GetKey());
    EXPECT_TRUE(native->IsSameDevice(make(drive(9)).get()));

    // Operations written for physical drives reach it; it shares their operation list.
    PhysicalDriveOperation operation;
    EXPECT_TRUE(native->Accept(operation).IsSuccess());
    EXPECT_EQ(9, operation.visitedNumber);
    EXPECT_NE(nullptr, dynamic_cast<DeviceOperationRegistry<Schema::PhysicalDrive>*>(native.get()));

    // A clone is a plain physical drive that carries the 4K-native drive's data.
    DevicePtr copy = native->Clone();
    EXPECT_EQ(nullptr, dynamic_cast<Schema::PhysicalDrive4KN*>(copy.get()));
    const Schema::PhysicalDrive& copied = dynamic_cast<Schema::PhysicalDrive&>(*copy);
    EXPECT_EQ(9u, copied.GetDriveNumber());
    EXPECT_EQ(7, copied.GetDriveType());
    EXPECT_EQ("4kn-record", copied.getAddress());
    // The type attribute still reads 4K-native, although the clone is a plain PhysicalDrive.
    EXPECT_EQ(Interface::StorageMod::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN,
              copy->GetAttributeString(TYPE));
    EXPECT_FALSE(copy->HasParent());
}

TEST(PhysicalDriveTest, AcceptServesOnlyPhysicalDriveOperations)
{
    DevicePtr device = make(drive(5));
    PhysicalDriveOperation operation;
    EXPECT_TRUE(device->Accept(operation).IsSuccess());
    EXPECT_EQ(5, operation.visitedNumber);

    // A TapeDrive given the physical drive operation reports not reachable instead of reaching its
    // visit.
    DevicePtr tape = make(new Schema::TapeDrive("r", 5));
    EXPECT_EQ(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE,
              tape->Accept(operation).GetAttributeString(
                  Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS));
}
