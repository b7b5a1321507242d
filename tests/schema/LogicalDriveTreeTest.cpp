/*
 * Builds one device tree holding a controller, its array and logical drives, parity and mirror
 * groups, a volume with an extent, a remote volume and a volume behind a host-bus adapter, then
 * checks how these storage kinds behave inside it. The tests cover keys built from the chain of
 * parents, child order, what rediscovery keeps, visitor dispatch, cloning, and how a logical drive
 * forwards controller commands. Each test builds a fresh Tree, so nothing carries over between
 * tests.
 */
#include <gtest/gtest.h>

#include "core/Attribute.h"
#include "schema/HostBusAdapter.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

// Attribute names the tests publish themselves: one goes on the existing device before
// rediscovery, one on the newly found device, and one is set by the visitor operations to name the
// kind they were called for.
const char* const EARLIER = "ATTR_NAME_EARLIER_READ";
const char* const LATER = "ATTR_NAME_LATER_DISCOVERY";
const char* const VISITED = "ATTR_NAME_VISITED";

// Builds a successful return whose VISITED attribute holds the given kind name, so a test can tell
// which visit overload ran.
Core::OperationReturn visited(const char* kind)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    result.SetAttribute(Core::Attribute(VISITED, Core::AttributeValue(kind)));
    return result;
}

// Operation with one overload for each storage kind in this file, each answering with that kind's
// name; the Device overload only forwards to the base visitor.
class StorageKindsOperation : public Core::VisitorDevice,
                              public Schema::VisitorLogicalDrive,
                              public Schema::VisitorArray,
                              public Schema::VisitorParityGroup,
                              public Schema::VisitorMirrorGroup,
                              public Schema::VisitorStorageVolume,
                              public Schema::VisitorDiskExtent,
                              public Schema::VisitorRemoteVolume {
public:
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::LogicalDrive&) override { return visited("LogicalDrive"); }
    Core::OperationReturn visit(Schema::Array&) override { return visited("Array"); }
    Core::OperationReturn visit(Schema::ParityGroup&) override { return visited("ParityGroup"); }
    Core::OperationReturn visit(Schema::MirrorGroup&) override { return visited("MirrorGroup"); }
    Core::OperationReturn visit(Schema::StorageVolume&) override { return visited("StorageVolume"); }
    Core::OperationReturn visit(Schema::DiskExtent&) override { return visited("DiskExtent"); }
    Core::OperationReturn visit(Schema::RemoteVolume&) override { return visited("RemoteVolume"); }
};

// Operation that handles array controllers only; the dispatch test expects each storage kind
// passed to it to report not reachable.
class ControllerOnlyOperation : public Core::VisitorDevice, public Schema::VisitorArrayController {
public:
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
    Core::OperationReturn visit(Schema::ArrayController&) override { return visited("ArrayController"); }
};

// A controller with one array of two logical drives, groups under the first, a volume with an
// extent, a remote volume, and a volume behind a host-bus adapter.
struct Tree {
    // Members are initialized in declaration order, so each add gets a parent that is already in
    // place, and root can be taken from tree because tree comes first. The array is added to the
    // controller before the volume and the remote volume, yet the child-order test expects it
    // last.
    Tree()
        : root(tree.root),
          controller(add(root, make(newController("7")))),
          array(add(controller, make(newArray(0, drives({1, 2}), logicalDrives({0, 3}))))),
          drive0(add(array, make(new Schema::LogicalDrive(0, "ld0-record")))),
          drive3(add(array, make(new Schema::LogicalDrive(3, "ld3-record")))),
          parityGroup(add(drive0, make(newParityGroup(0, {1, 2})))),
          mirrorGroup(add(drive0, make(newMirrorGroup(1, {2})))),
          volume(add(controller, make(new Schema::StorageVolume("sv-record", "600508B1", "LOGICAL VOLUME", "S1")))),
          extent(add(volume, make(new Schema::DiskExtent(2, 2048, 4096, "/boot")))),
          remote(add(controller, make(newRemoteVolume("REMOTE1", "4")))),
          adapter(add(root, make(new Schema::HostBusAdapter("hba-record")))),
          adapterVolume(add(adapter, make(new Schema::StorageVolume("d-record", "", "DISK", "  XY12  "))))
    {
    }

    TestTree tree; // first, so that it outlives the devices
    DevicePtr root, controller, array, drive0, drive3, parityGroup, mirrorGroup, volume, extent, remote,
        adapter, adapterVolume;
};

} // namespace

// Keys follow the parent chain: the array and logical drives sit under the controller part AC:7,
// groups extend their drive's key and the extent extends its volume's key. The remote volume's key
// has no controller part, and the adapter volume's key takes the adapter's device id together with
// its serial, trimmed and prefixed.
TEST(LogicalDriveTreeTest, KeysFollowTheirReferenceDevices)
{
    Tree tree;
    // This is published after the adapter volume was added, so its key must read the adapter's id
    // at the time GetKey is called.
    Schema::publishText(*tree.adapter, Interface::StorageMod::HostBusAdapter::ATTR_NAME_DEVICE_ID, "99");
    const struct {
        DevicePtr device;
        const char* key;
    } rows[] = {
        {tree.array, "AC:7,A:0"},
        {tree.drive0, "AC:7,LD:0"},
        {tree.drive3, "AC:7,LD:3"},
        {tree.parityGroup, "AC:7,LD:0,PG:0"},
        {tree.mirrorGroup, "AC:7,LD:0,MG:1"},
        {tree.volume, "AC:7,SV:600508B1"},
        {tree.extent, "AC:7,SV:600508B1,DE:2"},
        {tree.remote, "RV:REMOTE1,V:4"},
        {tree.adapterVolume, "HBA:99,SV:VSN_XY12"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.key, row.device->GetKey());
    // The unique id was published when the device was added, under the key it had then.
    EXPECT_EQ("AC:7,LD:3", uniqueId(tree.drive3));
}

// The controller returns volume, remote volume, array even though the array was added first; the
// array's logical drives and drive0's groups keep the order they were added in.
TEST(LogicalDriveTreeTest, ChildOrderIsArrivalOrderWithArraysLast)
{
    Tree tree;
    const std::vector<DevicePtr> order = children(tree.controller);
    ASSERT_EQ(3u, order.size());
    EXPECT_EQ(tree.volume.get(), order[0].get());
    EXPECT_EQ(tree.remote.get(), order[1].get());
    EXPECT_EQ(tree.array.get(), order[2].get());
    const std::vector<DevicePtr> drives = children(tree.array);
    ASSERT_EQ(2u, drives.size());
    EXPECT_EQ(tree.drive0.get(), drives[0].get());
    const std::vector<DevicePtr> groups = children(tree.drive0);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ(tree.parityGroup.get(), groups[0].get());
}

// None of these kinds starts over on rediscovery: attributes read earlier stay.
TEST(LogicalDriveTreeTest, RediscoveryKeepsEarlierAttributes)
{
    Tree tree;
    // Each row pairs a device already in the tree with a freshly made one that matches it; the
    // found ones differ in record, members or model, which shows what data is taken over.
    const struct {
        const char* what;
        DevicePtr parent;
        DevicePtr existing;
        DevicePtr found;
    } rows[] = {
        {"array", tree.controller, tree.array, make(newArray(0, drives({1, 2}), logicalDrives({0, 3})))},
        {"logical drive", tree.array, tree.drive3, make(new Schema::LogicalDrive(3, "other-record"))},
        {"parity group", tree.drive0, tree.parityGroup, make(newParityGroup(0, {4}))},
        {"mirror group", tree.drive0, tree.mirrorGroup, make(newMirrorGroup(1, {5}))},
        {"storage volume", tree.controller, tree.volume,
         make(new Schema::StorageVolume("new-record", "600508B1", "M2", "S2"))},
        {"disk extent", tree.volume, tree.extent, make(new Schema::DiskExtent(2, 1, 1, ""))},
        {"remote volume", tree.controller, tree.remote, make(newRemoteVolume("REMOTE1", "4"))},
    };
    // Adding a matching device returns false and adds no child. The existing device keeps its
    // earlier attribute and gains the found one's, and its unique id still equals its key.
    for (const auto& row : rows) {
        const std::size_t before = children(row.parent).size();
        Schema::publishText(*row.existing, EARLIER, "1");
        Schema::publishText(*row.found, LATER, "2");
        EXPECT_FALSE(row.parent->AddDevice(row.found)) << row.what;
        EXPECT_EQ(before, children(row.parent).size()) << row.what;
        EXPECT_TRUE(row.existing->HasAttribute(EARLIER)) << row.what;
        EXPECT_TRUE(row.existing->HasAttribute(LATER)) << row.what;
        EXPECT_EQ(row.existing->GetKey(), uniqueId(row.existing)) << row.what;
    }
    // What only the members held: groups take the new list, the volume keeps its own.
    const Schema::DataDriveList& parityMembers = dynamic_cast<Schema::ParityGroup&>(*tree.parityGroup).GetDataDrives();
    ASSERT_EQ(1u, parityMembers.size());
    EXPECT_EQ(4u, *parityMembers.begin());
    EXPECT_EQ(5u, *dynamic_cast<Schema::MirrorGroup&>(*tree.mirrorGroup).GetDataDrives().begin());
    // The volume keeps its own address sv-record but takes the found model M2, and after the merge
    // the extent's mount point reads Offline rather than the /boot it was built with.
    EXPECT_EQ("sv-record", dynamic_cast<Schema::StorageVolume&>(*tree.volume).getAddress());
    EXPECT_EQ("M2", tree.volume->GetAttributeString(Interface::StorageMod::StorageVolume::ATTR_NAME_VOLUME_MODEL));
    EXPECT_EQ("Offline", tree.extent->GetAttributeString(
                             Interface::StorageMod::DiskExtent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
}

// Each kind's Accept reaches its own overload in StorageKindsOperation, which the VISITED text
// shows, while the controller-only operation gets not reachable; every kind is also expected to be
// an OperationRegistry.
TEST(LogicalDriveTreeTest, EachKindDispatchesToItsOwnVisitor)
{
    Tree tree;
    const struct {
        DevicePtr device;
        const char* kind;
    } rows[] = {
        {tree.drive0, "LogicalDrive"}, {tree.array, "Array"},         {tree.parityGroup, "ParityGroup"},
        {tree.mirrorGroup, "MirrorGroup"}, {tree.volume, "StorageVolume"}, {tree.extent, "DiskExtent"},
        {tree.remote, "RemoteVolume"},
    };
    StorageKindsOperation storageKinds;
    ControllerOnlyOperation controllerOnly;
    for (const auto& row : rows) {
        Core::OperationReturn result = row.device->Accept(storageKinds);
        EXPECT_TRUE(result.IsSuccess()) << row.kind;
        EXPECT_EQ(row.kind, result.GetAttributeString(VISITED));
        EXPECT_EQ(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE,
                  row.device->Accept(controllerOnly).GetAttributeString(
                      Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS))
            << row.kind;
        EXPECT_NE(nullptr, dynamic_cast<Core::OperationRegistry*>(row.device.get())) << row.kind;
    }
}

// A clone and its original are the same device in both directions. The clone has no parent and no
// children and keeps the original's unique id.
TEST(LogicalDriveTreeTest, ClonesCarryAttributesAndKindDataWithoutTreePosition)
{
    Tree tree;
    const DevicePtr originals[] = {tree.array,  tree.drive0, tree.parityGroup, tree.mirrorGroup,
                                   tree.volume, tree.extent, tree.remote};
    for (const DevicePtr& original : originals) {
        DevicePtr clone = original->Clone();
        EXPECT_TRUE(clone->IsSameDevice(original.get())) << original->GetKey();
        EXPECT_TRUE(original->IsSameDevice(clone.get())) << original->GetKey();
        EXPECT_FALSE(clone->HasParent());
        EXPECT_TRUE(children(clone).empty());
        EXPECT_EQ(uniqueId(original), uniqueId(clone));
    }
    // Kind-specific data survives cloning: the drive's address, the adapter volume's identifier,
    // the parity group's two data drives, and the remote volume's key, which needs no parent to
    // build.
    const DevicePtr driveCopy = tree.drive0->Clone();
    EXPECT_EQ("ld0-record", dynamic_cast<Schema::LogicalDrive&>(*driveCopy).getAddress());
    EXPECT_FALSE(tree.array->AddDevice(driveCopy)); // it is the same logical drive
    const DevicePtr volumeCopy = tree.adapterVolume->Clone();
    EXPECT_EQ("VSN_XY12", dynamic_cast<Schema::StorageVolume&>(*volumeCopy).GetUniqueIdentifier());
    const DevicePtr groupCopy = tree.parityGroup->Clone();
    EXPECT_EQ(2u, dynamic_cast<Schema::ParityGroup&>(*groupCopy).GetDataDrives().size());
    EXPECT_EQ("RV:REMOTE1,V:4", tree.remote->Clone()->GetKey());
}

// Controller commands of a logical drive climb through its array to the controller.
TEST(LogicalDriveTreeTest, LogicalDriveForwardsControllerCommandsToItsController)
{
    Tree tree;
    // route.sent collects each command sent during the test as kind and record. The BMIC command
    // goes out with the controller's record ac-record, while SCSI and logical IO use the drive's
    // own ld0-record.
    FakeRoute route;
    Schema::LogicalDrive& drive = dynamic_cast<Schema::LogicalDrive&>(*tree.drive0);
    EXPECT_TRUE(drive.sendBMIC(blankCommand<BmicCommand>()));
    EXPECT_EQ(128u, drive.getMaxPhysicalDevices());
    EXPECT_EQ(32u, drive.getMaxLogicalDevices());
    // The transfer size is read back from the controller, so a value set through the drive is
    // stored there.
    drive.setTransferSize(0x50, 1024);
    EXPECT_EQ(1024u, dynamic_cast<Schema::ArrayController&>(*tree.controller).getTransferSize(0x50));
    EXPECT_TRUE(drive.sendSCSI(blankCommand<ScsiCommand>()));
    EXPECT_TRUE(drive.sendLogicalIO(blankCommand<LogicalIOCommand>()));
    const std::vector<std::string> expected = {"BMIC ac-record", "SCSI ld0-record", "LOGICALIO ld0-record"};
    EXPECT_EQ(expected, route.sent);
}
