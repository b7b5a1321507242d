/*
 * Tests association operations that link physical drives, groups, arrays, controllers, remote
 * volumes and storage volumes by the attributes and drive maps the devices carry. ControlTree
 * builds the controller, drives, arrays and volumes. associated lists the keys a device holds
 * under one association name, and keys turns devices into the same form for comparison.
 */
#include <gtest/gtest.h>

#include "ControlTree.h"
#include "core/AssociationPass.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/control/AssociationArrayControllerPhysicalDrive.h"
#include "operations/control/AssociationArrayPhysicalDrive.h"
#include "operations/control/AssociationMirrorGroupPhysicalDrive.h"
#include "operations/control/AssociationParityGroupPhysicalDrive.h"
#include "operations/control/AssociationRemoteVolumeExternalController.h"
#include "operations/control/AssociationStorageVolumeDevice.h"

#include <memory>
#include <string>
#include <vector>

// The association rules that read only what the devices hold. Every case runs twice: once as a
// caller performs the operation, once inside an association phase, whose index of candidates
// must give the same links.

using namespace ControlTest;
using SchemaTest::add;
using SchemaTest::drives;
using SchemaTest::make;
using Strings = std::vector<std::string>;

namespace {

const char* const DATA = "ASSOCIATION_DATA_DRIVE";
const char* const SPARE = "ASSOCIATION_SPARE_DRIVE";
const char* const TRANSIENT = "ASSOCIATION_TRANSIENT_DATA_DRIVE";
const char* const UNASSIGNED = "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE";
const char* const VOLUME_DEVICE = "ASSOCIATION_STORAGE_VOLUME_DEVICE";
const char* const REMOTE = "ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER";
// Four bytes, S1 followed by two NULs. The length argument keeps the NULs, which a plain C string
// would cut off.
const std::string PADDED_SERIAL("S1\0\0", 4);

class Runs : public testing::TestWithParam<bool> {
protected:
    // Runs the operation on the device, in an association phase when the parameter says so.
    Core::OperationReturn run(Core::DeviceOperation& operation, const DevicePtr& device)
    {
        // With the parameter true, the pass object exists from before the visit until run returns.
        // With false the pointer is null and the visit runs on its own.
        std::unique_ptr<Core::AssociationPass> pass(GetParam() ? new Core::AssociationPass() : nullptr);
        return operation.visit(*device);
    }
};

// The aliases give each rule its own suite name over the same fixture.
typedef Runs ArrayAssociation;
typedef Runs GroupAssociation;
typedef Runs ControllerAssociation;
typedef Runs RemoteVolumeAssociation;
typedef Runs StorageVolumeAssociation;

TEST_P(ArrayAssociation, EachRoleLinksBothWaysAndOnlyWithinTheMap)
{
    ControlTree t;
    const DevicePtr d0 = t.drive(0), d1 = t.drive(1), d2 = t.drive(2), d130 = t.drive(130);
    const DevicePtr native = t.drive4kn(3);
    // Array 0 has data drives 0 and 3, spare drive 1 and transient drive 2. d130 is in no list.
    const DevicePtr array = t.array(0, drives({0, 3}), drives({1}), drives({2}));
    Operations::AssociationArrayPhysicalDrive operation;
    EXPECT_TRUE(run(operation, array).IsSuccess());

    // A 16-byte map covers 16 × 8 = 128 drive numbers, 0 to 127, so 130 falls outside it. Neither
    // d130 nor the 4K-native drive 3 gets a link.
    EXPECT_EQ(keys({d0}), associated(array, DATA)) << "a 4K-native drive is no member, 130 lies past a 16-byte map";
    EXPECT_EQ(keys({d1}), associated(array, SPARE));
    EXPECT_EQ(keys({d2}), associated(array, TRANSIENT));
    // Each link is mirrored on the drive under the same role.
    EXPECT_EQ(keys({array}), associated(d0, DATA));
    EXPECT_EQ(keys({array}), associated(d1, SPARE));
    EXPECT_EQ(keys({array}), associated(d2, TRANSIENT));
    EXPECT_EQ(Strings(), associated(d130, DATA));
    EXPECT_EQ(Strings(), associated(native, DATA));
}

TEST_P(ArrayAssociation, ADriveInTwoArraysListsBoth)
{
    ControlTree t;
    const DevicePtr d4 = t.drive(4);
    const DevicePtr first = t.array(0, drives({4}), drives({}), drives({}));
    const DevicePtr second = t.array(1, drives({4, 5}), drives({}), drives({}));
    Operations::AssociationArrayPhysicalDrive operation;
    // Running on the second array adds to d4's links rather than replacing them, in run order.
    run(operation, first);
    run(operation, second);
    EXPECT_EQ(keys({first, second}), associated(d4, DATA));
}

TEST_P(GroupAssociation, GroupsHoldTheirDataDrivesAndGiveNothingBack)
{
    ControlTree t;
    const DevicePtr d0 = t.drive(0), d1 = t.drive(1), d2 = t.drive(2);
    const DevicePtr array = t.array(0, drives({0, 1}), drives({}), drives({}));
    const DevicePtr logical = t.logicalDrive(array, 0);
    // The mirror lists drive 1 twice and drive 0 once. The parity group lists drive 2, which
    // belongs to no array's data list.
    const DevicePtr mirror = add(logical, make(SchemaTest::newMirrorGroup(0, {1, 1, 0})));
    const DevicePtr parity = add(logical, make(SchemaTest::newParityGroup(1, {2})));
    Operations::AssociationArrayPhysicalDrive arrayOperation;
    Operations::AssociationMirrorGroupPhysicalDrive mirrorOperation;
    Operations::AssociationParityGroupPhysicalDrive parityOperation;
    run(arrayOperation, array);
    run(mirrorOperation, mirror);
    run(parityOperation, parity);

    EXPECT_EQ(keys({d0, d1}), associated(mirror, DATA)) << "a number listed twice is one member, in tree order";
    EXPECT_EQ(keys({d2}), associated(parity, DATA));
    EXPECT_EQ(keys({array}), associated(d1, DATA)) << "the drive's own association names the array alone";
    // d2 is in no array, and the groups add nothing to their drives.
    EXPECT_EQ(Strings(), associated(d2, DATA));
}

TEST_P(ControllerAssociation, UnassignedDrivesAnywhereBelowTheController)
{
    ControlTree t;
    // A drive cage under the controller holds drive 1. Spare drive 2 and data drive 3 must stay
    // out of the unassigned list.
    const DevicePtr cage = add(t.controller, make(new Schema::DriveCage(1, 2, "1I", drives({}))));
    const DevicePtr loose = t.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    const DevicePtr caged = t.drive(cage, 1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    t.drive(2, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    t.drive(3);
    Operations::AssociationArrayControllerPhysicalDrive operation;
    run(operation, t.controller);
    // The caged drive comes first because the cage was added under the controller before the loose
    // drive.
    EXPECT_EQ(keys({caged, loose}), associated(t.controller, UNASSIGNED)) << "in tree order";
    EXPECT_EQ(Strings(), associated(loose, UNASSIGNED)) << "the drives get nothing back";

    ControlTree none;
    none.drive(0);
    run(operation, none.controller);
    // With no unassigned drive the controller has no UNASSIGNED association at all, rather than an
    // empty one.
    EXPECT_FALSE(none.controller->HasAssociation(UNASSIGNED)) << "no association without a first member";
}

TEST(ControllerAssociationFilter, OfferedOnlyWhileTheControllerIsOk)
{
    ControlTree t;
    Operations::AssociationArrayControllerPhysicalDrive operation;
    // The filter offers the operation on a controller in its default state. Once the status is
    // failed, it refuses and gives both a reason and a comment.
    EXPECT_TRUE(operation.pFilterImpl()->apply(t.controller).available);
    set(t.controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
    const Core::FilterReturn refused = operation.pFilterImpl()->apply(t.controller);
    EXPECT_FALSE(refused.available);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
              refused.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("Controller attr ATTR_NAME_STATUS is not OK",
              refused.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

TEST_P(RemoteVolumeAssociation, ByBoxIndexBothWays)
{
    struct Row {
        const char* what;
        const char* volumeIndex;     // null: the volume has none
        const char* controllerIndex; // null: the controller has none
        bool linked;
    } rows[] = {
        {"equal indexes", "3", "3", true},
        {"different indexes", "3", "4", false},
        {"no index against an empty one", nullptr, "", true},
        {"no index against none", nullptr, nullptr, false},
        {"an index against none", "3", nullptr, false},
    };
    // Each row builds a fresh tree, with the external controller below the array controller and
    // the remote volume under the root. Each box index is set only when the row gives one.
    for (const Row& row : rows) {
        ControlTree t;
        // Remote volumes sit at the top of the tree: the search starts at the module root.
        set(t.tree.root, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT");
        const DevicePtr external = add(t.controller, make(new Schema::ExternalArrayController(
                                                           SchemaTest::addressRecord({{19, "4"}}))));
        const DevicePtr volume = add(t.tree.root, make(SchemaTest::newRemoteVolume("RV1", "0")));
        if (row.controllerIndex)
            set(external, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", row.controllerIndex);
        if (row.volumeIndex)
            set(volume, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", row.volumeIndex);
        Operations::AssociationRemoteVolumeExternalController operation;
        run(operation, volume);
        // An absent index matches an empty one but not another absent one, and a set index never
        // matches an absent one.
        EXPECT_EQ(row.linked ? keys({external}) : Strings(), associated(volume, REMOTE)) << row.what;
        EXPECT_EQ(row.linked ? keys({volume}) : Strings(), associated(external, REMOTE)) << row.what;
    }
}

// What a volume below an array controller is made of, by the controller's mode.
TEST_P(StorageVolumeAssociation, TheControllerModeChoosesTheCandidates)
{
    struct Row {
        const char* what;
        const char* hbaModeEnabled; // null: absent
        const char* controllerMode; // null: absent
        bool logicalMatches;
        Strings expected; // "LD", "PD", "RV"
    } rows[] = {
        {"RAID mode", nullptr, nullptr, true, {"LD"}},
        {"RAID mode, no logical drive matched", nullptr, nullptr, false, {"RV"}},
        {"HBA mode by its flag", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE", nullptr, true, {"PD"}},
        {"the mode attribute alone decides", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE", "ATTR_VALUE_CONTROLLER_MODE_VELTRA",
         true, {"LD"}},
        {"HBA mode by the mode attribute", nullptr, "ATTR_VALUE_CONTROLLER_MODE_HBA", true, {"PD"}},
        {"mixed mode", nullptr, "ATTR_VALUE_CONTROLLER_MODE_MIXED", true, {"PD", "LD"}},
        {"mixed mode, no logical drive matched", nullptr, "ATTR_VALUE_CONTROLLER_MODE_MIXED", false, {"PD", "RV"}},
    };
    // The drive's model and serial and the identifier "U1" let drive 7, logical drive 0 and the
    // remote volume all match, so the controller's mode alone decides which of them link.
    for (const Row& row : rows) {
        ControlTree t;
        if (row.hbaModeEnabled)
            set(t.controller, "ATTR_NAME_HBA_MODE_ENABLED", row.hbaModeEnabled);
        if (row.controllerMode)
            set(t.controller, "ATTR_NAME_CONTROLLER_MODE", row.controllerMode);
        const DevicePtr drive = t.drive(7);
        set(drive, "ATTR_NAME_DRIVE_MODEL", "QVD-0001");
        set(drive, "ATTR_NAME_SERIAL_NUMBER", "S7");
        const DevicePtr array = t.array(0, drives({7}), drives({}), drives({}));
        const DevicePtr logical = t.logicalDrive(array, 0);
        set(logical, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", row.logicalMatches ? "U1" : "U2");
        const DevicePtr remote = add(t.controller, make(SchemaTest::newRemoteVolume("U1", "0")));
        const DevicePtr volume = t.volume("U1", "QVD-0001", "S7");
        Operations::AssociationStorageVolumeDevice operation;
        run(operation, volume);
        Strings expected;
        for (const std::string& kind : row.expected)
            expected.push_back((kind == "LD" ? logical : kind == "PD" ? drive : remote)->GetKey());
        EXPECT_EQ(expected, associated(volume, VOLUME_DEVICE)) << row.what;
    }
}

// Model and serial are compared after trimming blanks and NULs from the drive's values only. When
// the volume's serial is empty, or the drive has no model, the volume identifier is compared with
// the drive's WWID instead. A volume with no identifier links to nothing.
TEST_P(StorageVolumeAssociation, ADriveMatchesByTrimmedModelAndSerialElseByWorldWideName)
{
    struct Row {
        const char* what;
        const char* volumeModel;
        const char* volumeSerial;
        const char* volumeIdentifier;
        const char* driveModel; // null: absent
        std::string driveSerial;
        const char* driveWwid; // null: absent
        bool linked;
    } rows[] = {
        {"model and serial", "QVD", "S1", "", "QVD", "S1", nullptr, true},
        {"the drive's blanks and NULs are trimmed", "QVD", "S1", "", "  QVD  ", PADDED_SERIAL,
         nullptr, true},
        {"the volume's blanks are not", " QVD", "S1", "", "QVD", "S1", nullptr, false},
        {"another serial", "QVD", "S2", "", "QVD", "S1", nullptr, false},
        {"an empty serial leaves the model out", "QVD", "", "5000ABCD", "QVD", "S1", "5000ABCD", true},
        {"no model on the drive", "QVD", "S1", "5000ABCD", nullptr, "S1", "5000ABCD", true},
        {"the world wide name differs", "QVD", "", "5000ABCD", "QVD", "S1", "5000ABCE", false},
        {"no identifier on the volume", "", "", "", "QVD", "S1", "", false},
    };
    // Each row builds an adapter holding one drive and one volume. The drive's model and WWID are
    // set only when the row gives them, while the serial is always set.
    for (const Row& row : rows) {
        SchemaTest::TestTree tree;
        const DevicePtr hba = add(tree.root, make(new Schema::HostBusAdapter(SchemaTest::addressRecord({{3, "h"}}))));
        const DevicePtr drive = add(hba, make(new Schema::NonVeltraPhysicalDrive(SchemaTest::addressRecord({{3, "d"}}), "")));
        if (row.driveModel)
            set(drive, "ATTR_NAME_DRIVE_MODEL", row.driveModel);
        set(drive, "ATTR_NAME_SERIAL_NUMBER", row.driveSerial);
        if (row.driveWwid)
            set(drive, "ATTR_NAME_WWID", row.driveWwid);
        const DevicePtr volume = add(hba, make(new Schema::StorageVolume(SchemaTest::addressRecord({{3, "v"}}),
                                                                         row.volumeIdentifier, row.volumeModel,
                                                                         row.volumeSerial)));
        Operations::AssociationStorageVolumeDevice operation;
        run(operation, volume);
        // Links are checked both ways, so a match must show on the volume and on the drive.
        EXPECT_EQ(row.linked ? keys({drive}) : Strings(), associated(volume, VOLUME_DEVICE)) << row.what;
        EXPECT_EQ(row.linked ? keys({volume}) : Strings(), associated(drive, VOLUME_DEVICE)) << row.what;
    }
}

// Each suite is instantiated with false and true, covering the plain visit and the visit inside a
// pass.
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, ArrayAssociation, testing::Bool());
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, GroupAssociation, testing::Bool());
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, ControllerAssociation, testing::Bool());
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, RemoteVolumeAssociation, testing::Bool());
INSTANTIATE_TEST_SUITE_P(ByNameAndInAPass, StorageVolumeAssociation, testing::Bool());

} // namespace
