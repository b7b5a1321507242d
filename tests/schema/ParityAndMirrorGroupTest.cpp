/*
 * Checks parity and mirror groups: their number attribute and key under a logical drive, identity
 * by kind and number alone, and the order of the data drive list.
 */
#include <gtest/gtest.h>

#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace ParityNames = Interface::StorageMod::ParityGroup;
namespace MirrorNames = Interface::StorageMod::MirrorGroup;

} // namespace

// Groups under logical drive 4 of controller 1 key as that drive's key plus PG or MG and the
// number, and 255 appears in full. Once the number attribute is removed the key ends in an empty
// number, so the key is read from the attribute each time it is built.
TEST(ParityAndMirrorGroupTest, NumberAttributeAndKeyTable)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1")));
    DevicePtr array = add(controller, make(newArray(0, drives({1}), logicalDrives({4}))));
    DevicePtr drive = add(array, make(new Schema::LogicalDrive(4, "r")));
    const struct {
        DevicePtr group;
        const char* numberName;
        const char* number;
        const char* key;
    } rows[] = {
        {add(drive, make(newParityGroup(0, {}))), ParityNames::ATTR_NAME_PARITY_GROUP_NUMBER, "0", "AC:1,LD:4,PG:0"},
        {add(drive, make(newParityGroup(255, {1}))), ParityNames::ATTR_NAME_PARITY_GROUP_NUMBER, "255",
         "AC:1,LD:4,PG:255"},
        {add(drive, make(newMirrorGroup(0, {1}))), MirrorNames::ATTR_NAME_MIRROR_GROUP_NUMBER, "0", "AC:1,LD:4,MG:0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.number, row.group->GetAttributeString(row.numberName));
        EXPECT_EQ(row.key, row.group->GetKey());
    }
    rows[0].group->RemoveAttribute(ParityNames::ATTR_NAME_PARITY_GROUP_NUMBER);
    EXPECT_EQ("AC:1,LD:4,PG:", rows[0].group->GetKey());
}

// Groups match by kind and number attribute, not by data drives. A missing number on either side,
// another kind carrying the same attribute, or a null device gives no match.
TEST(ParityAndMirrorGroupTest, IdentityTable)
{
    DevicePtr withoutNumber = make(newParityGroup(1, {}));
    withoutNumber->RemoveAttribute(ParityNames::ATTR_NAME_PARITY_GROUP_NUMBER);
    DevicePtr driveWithNumber = make(new Schema::LogicalDrive(1, "r"));
    Schema::publishText(*driveWithNumber, ParityNames::ATTR_NAME_PARITY_GROUP_NUMBER, "1");

    const IdentityPair rows[] = {
        {"parity groups by number, whatever the drives", make(newParityGroup(1, {1, 2})),
         make(newParityGroup(1, {7})), true},
        {"mirror groups by number", make(newMirrorGroup(1, {})), make(newMirrorGroup(1, {3})), true},
        {"other numbers", make(newParityGroup(1, {})), make(newParityGroup(2, {})), false},
        {"mirror against parity group", make(newMirrorGroup(1, {})), make(newParityGroup(1, {})), false},
        {"another kind with the number attribute", make(newParityGroup(1, {})), driveWithNumber, false},
        {"existing without number", make(newParityGroup(1, {})), withoutNumber, false},
        {"found without number", withoutNumber, make(newParityGroup(1, {})), false},
        {"null", make(newParityGroup(1, {})), DevicePtr(), false},
    };
    expectIdentities(rows);
}

// The data drive list keeps the order it was given in, 9, 3, 5 rather than sorted, and a group
// built with no drives has an empty list.
TEST(ParityAndMirrorGroupTest, ListKeepsDiscoveryOrder)
{
    DevicePtr group = make(newMirrorGroup(0, {9, 3, 5}));
    const Schema::DataDriveList& list = dynamic_cast<Schema::MirrorGroup&>(*group).GetDataDrives();
    const std::vector<unsigned short> order(list.begin(), list.end());
    EXPECT_EQ((std::vector<unsigned short>{9, 3, 5}), order);
    EXPECT_TRUE(dynamic_cast<Schema::ParityGroup&>(*make(newParityGroup(0, {}))).GetDataDrives().empty());
}
