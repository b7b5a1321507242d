/*
 * Builds one tree holding a device of every schema kind and checks, for each kind, its key,
 * identity matching, cloning and the merge that happens on rediscovery. It also checks the child
 * order each parent keeps. AllKinds creates the devices in arrival order through its member
 * initialisers. Each ROWS entry points at one AllKinds member through a pointer-to-member and
 * supplies the expected key plus factories for a matching device, a differing device and a device
 * of another kind. The first test builds a fresh tree for each row because its rediscovery step
 * changes the tree's device.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LicenseKey.h"
#include "schema/LicensedFeature.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/Phy.h"
#include "schema/PhysicalDrive.h"
#include "schema/Port.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/LicenseNames.h"
#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace HBANames = Interface::StorageMod::HostBusAdapter;

// Marker published on the existing device before rediscovery. Whether it survives the merge tells
// clearing kinds apart from accumulating ones.
const char* const EARLIER = "ATTR_NAME_EARLIER_READ";
// Marker published only on the newly found device. Seeing it on the existing device afterwards
// proves the new attributes were taken over.
const char* const LATER = "ATTR_NAME_LATER_DISCOVERY";

// Serves both AllKinds and the factories. Its leading :: qualifier avoids the AllKinds member of
// the same name inside the constructor.
DevicePtr controller(const std::string& identifier) { return make(newController(identifier)); }

// An adapter keyed by its PCI location, as its discovery publishes it.
DevicePtr adapter(const std::string& bus)
{
    // The record text does not enter the key. Only the four PCI attributes published below do:
    // domain 0, bus 3, device 0 and function 0 give the expected key HBA:0_3_0_0.
    DevicePtr device = make(new Schema::HostBusAdapter("hba-record"));
    Schema::publishText(*device, HBANames::ATTR_NAME_PCI_DOMAIN, "0");
    Schema::publishText(*device, HBANames::ATTR_NAME_PCI_BUS, bus);
    Schema::publishText(*device, HBANames::ATTR_NAME_PCI_DEVICE, "0");
    Schema::publishText(*device, HBANames::ATTR_NAME_PCI_FUNCTION, "0");
    return device;
}

// The identifier is set after construction and becomes the key, for example NONVTPD:NV1. The row
// using nv1 shows that matching is case-sensitive.
DevicePtr outsideDrive(const std::string& identifier)
{
    Schema::NonVeltraPhysicalDrive* drive = new Schema::NonVeltraPhysicalDrive("nv-record", "nvme-record");
    drive->SetIdentifier(identifier);
    return make(drive);
}

// Wraps newArray so the array rows and the tree can pass drive maps inline.
DevicePtr array(unsigned short number, const PhysicalDriveMap& data, const LogicalDriveMap& logical)
{
    return make(newArray(number, data, logical));
}

// The number becomes the key, as in S:121. The SEP row shows that identity follows the path
// instead: same path with number 99 matches, while path /y with number 121 does not.
DevicePtr sep(const std::string& path, const std::string& number)
{
    return make(new Schema::SEP(deviceRecord(path, number, "CISS:01")));
}

// Built like sep but with another type string. The expander row and the SEP row each use the other
// kind as their foreign device with the same path and number.
DevicePtr expander(const std::string& path, const std::string& number)
{
    return make(new Schema::Expander(deviceRecord(path, number, "CISS:02")));
}

// Follows the same path-then-number pattern as sep, with the number giving the key EAC:5.
DevicePtr external(const std::string& path, const std::string& number)
{
    return make(new Schema::ExternalArrayController(deviceRecord(path, number, "CISS:05")));
}

// One device of every kind, in the places discovery puts them. The controller gets an array
// first and another one last, with everything else arriving in between.
struct AllKinds {
    // Each initialiser calls add, so the member declaration order is the arrival order. tree must
    // be declared before root for tree.root to exist. firstArray is added before the other
    // controller children and lastArray after them, which ChildOrder relies on.
    AllKinds()
        : root(tree.root),
          controller(add(root, ::controller("7"))),
          firstArray(add(controller, array(0, drives({1, 2}), logicalDrives({0, 3})))),
          logicalDrive(add(firstArray, make(new Schema::LogicalDrive(0, "ld0-record")))),
          parityGroup(add(logicalDrive, make(newParityGroup(0, {1, 2})))),
          mirrorGroup(add(logicalDrive, make(newMirrorGroup(1, {2})))),
          port(add(controller, make(new Schema::Port("ac-record", 1)))),
          phy(add(port, make(new Schema::Phy(2)))),
          enclosure(add(controller, make(new Schema::StorageEnclosure(1, "SN", "SN01", 0x10)))),
          cage(add(enclosure, make(new Schema::DriveCage(2, 0, "1E", drives({12, 14}))))),
          drive(add(cage, make(new Schema::PhysicalDrive("pd-record", 12, 0)))),
          tape(add(cage, make(new Schema::TapeDrive("td-record", 14)))),
          processor(add(enclosure, sep("/x", "121"))),
          expander(add(enclosure, ::expander("/x", "122"))),
          native(add(controller, make(new Schema::PhysicalDrive4KN("4kn-record", 13, 7)))),
          external(add(controller, ::external("/x", "5"))),
          licenceKey(add(controller, make(new Schema::LicenseKey("K1")))),
          feature(add(controller, make(new Schema::LicensedFeature("F1")))),
          volume(add(controller, make(new Schema::StorageVolume("sv-record", "600508B1", "LOGICAL VOLUME", "S1")))),
          extent(add(volume, make(new Schema::DiskExtent(2, 2048, 4096, "/boot")))),
          remote(add(controller, make(newRemoteVolume("REMOTE1", "4")))),
          lastArray(add(controller, array(1, drives({6}), logicalDrives({1})))),
          failed(add(root, make(new Schema::FailedArrayController("8")))),
          adapter(add(root, ::adapter("3"))),
          outside(add(adapter, outsideDrive("NV1")))
    {
    }

    TestTree tree; // first, so that it outlives the devices
    // Shared handles to the devices inside tree, listed in the same order they are initialised and
    // added.
    DevicePtr root, controller, firstArray, logicalDrive, parityGroup, mirrorGroup, port, phy, enclosure, cage,
        drive, tape, processor, expander, native, external, licenceKey, feature, volume, extent, remote,
        lastArray, failed, adapter, outside;
};

// A plain function pointer. The captureless lambdas in ROWS convert to it implicitly.
typedef DevicePtr (*Factory)();

struct KindRow {
    const char* kind;
    // Pointer-to-member selecting which AllKinds field this row tests, applied with
    // tree.*row.device.
    DevicePtr AllKinds::*device;
    // Expected GetKey and uniqueId text: the ancestors' keys and the device's own, joined by
    // commas, for example AC:7,LD:0,PG:0 for the parity group.
    const char* key;
    Factory same;      // a new device with the identifying data of the tree's one
    Factory different; // one of the kind with other identifying data
    Factory otherKind; // a device of another kind that carries the same data
    // Whether same() is identified as the tree's device. When false, the rediscovery part of the
    // test is skipped.
    bool sameMatches;
    // Whether a merge drops the attributes the existing device held, checked through the EARLIER
    // marker.
    bool clearsOnUpdate;
};

// The different factories vary exactly one identifying value. For example, 268 and 270 differ from
// 12 and 14 by exactly 256, and 600508b1 differs from 600508B1 only in case, so neither a
// truncated nor a case-blind comparison would pass.
const KindRow ROWS[] = {
    {"array controller", &AllKinds::controller, "AC:7", [] { return controller("7"); },
     [] { return controller("8"); }, [] { return make(new Schema::FailedArrayController("7")); }, true, true},
    {"failed array controller", &AllKinds::failed, "FAC:8",
     [] { return make(new Schema::FailedArrayController("8")); },
     [] { return make(new Schema::FailedArrayController("9")); }, [] { return controller("8"); }, true, false},
    {"host-bus adapter", &AllKinds::adapter, "HBA:0_3_0_0", [] { return adapter("3"); },
     [] { return adapter("4"); }, [] { return controller("0_3_0_0"); }, true, false},
    // A port is keyed "xxx" until it has a parent, so a newly found one never matches.
    {"port", &AllKinds::port, "AC:7,Port:1", [] { return make(new Schema::Port("ac-record", 1)); },
     [] { return make(new Schema::Port("ac-record", 2)); }, [] { return make(new Schema::Phy(1)); }, false,
     false},
    {"phy", &AllKinds::phy, "AC:7,Port:1,PY:2", [] { return make(new Schema::Phy(2)); },
     [] { return make(new Schema::Phy(3)); }, [] { return make(new Schema::Port("ac-record", 2)); }, true, false},
    {"storage enclosure", &AllKinds::enclosure, "AC:7,SE:SN01",
     [] { return make(new Schema::StorageEnclosure(2, "SN", "SN01", 0x11)); },
     [] { return make(new Schema::StorageEnclosure(1, "SN", "SN02", 0x10)); },
     [] { return make(new Schema::DriveCage(1, 0, "SN01", drives({}))); }, true, false},
    {"drive cage", &AllKinds::cage, "AC:7,DC:201E",
     [] { return make(new Schema::DriveCage(2, 0, "1E", drives({12}))); },
     [] { return make(new Schema::DriveCage(2, 0, "2E", drives({12, 14}))); },
     [] { return make(new Schema::StorageEnclosure(2, "SN", "201E", 0)); }, true, false},
    {"physical drive", &AllKinds::drive, "AC:7,PD:12",
     [] { return make(new Schema::PhysicalDrive("other-record", 12, 1)); },
     [] { return make(new Schema::PhysicalDrive("pd-record", 268, 0)); },
     [] { return make(new Schema::TapeDrive("pd-record", 12)); }, true, true},
    {"4K-native drive", &AllKinds::native, "AC:7,PD:13",
     [] { return make(new Schema::PhysicalDrive("4kn-record", 13, 0)); },
     [] { return make(new Schema::PhysicalDrive4KN("4kn-record", 14, 7)); },
     [] { return make(new Schema::TapeDrive("4kn-record", 13)); }, true, true},
    {"tape drive", &AllKinds::tape, "AC:7,TD:14", [] { return make(new Schema::TapeDrive("other-record", 14)); },
     [] { return make(new Schema::TapeDrive("td-record", 270)); },
     [] { return make(new Schema::PhysicalDrive("td-record", 14, 0)); }, true, false},
    {"SEP", &AllKinds::processor, "AC:7,S:121", [] { return sep("/x", "99"); }, [] { return sep("/y", "121"); },
     [] { return expander("/x", "121"); }, true, false},
    {"expander", &AllKinds::expander, "AC:7,E:122", [] { return expander("/x", "99"); },
     [] { return expander("/y", "122"); }, [] { return sep("/x", "122"); }, true, false},
    {"external array controller", &AllKinds::external, "AC:7,EAC:5", [] { return external("/x", "6"); },
     [] { return external("/y", "5"); }, [] { return expander("/x", "5"); }, true, false},
    {"licence key", &AllKinds::licenceKey, "AC:7,LK:K1", [] { return make(new Schema::LicenseKey("K1")); },
     [] { return make(new Schema::LicenseKey("K2")); },
     [] {
         // This feature also carries the key's attribute with the same text, yet it must not match
         // the licence key, so identity depends on the kind and not only on shared data.
         DevicePtr feature = make(new Schema::LicensedFeature("K1"));
         Schema::publishText(*feature, Interface::StorageMod::LicenseKey::ATTR_NAME_LICENSE_KEY, "K1");
         return feature;
     },
     true, false},
    {"licensed feature", &AllKinds::feature, "AC:7,LF:F1", [] { return make(new Schema::LicensedFeature("F1")); },
     [] { return make(new Schema::LicensedFeature("F2")); }, [] { return make(new Schema::LicenseKey("F1")); },
     true, true},
    {"storage volume", &AllKinds::volume, "AC:7,SV:600508B1",
     [] { return make(new Schema::StorageVolume("other-record", "600508B1", "DISK", "S2")); },
     [] { return make(new Schema::StorageVolume("sv-record", "600508b1", "LOGICAL VOLUME", "S1")); },
     [] { return make(newRemoteVolume("600508B1", nullptr)); }, true, false},
    {"disk extent", &AllKinds::extent, "AC:7,SV:600508B1,DE:2",
     [] { return make(new Schema::DiskExtent(2, 0, 1, "")); },
     [] { return make(new Schema::DiskExtent(3, 2048, 4096, "/boot")); },
     [] { return make(new Schema::LogicalDrive(2, "ld-record")); }, true, false},
    {"remote volume", &AllKinds::remote, "RV:REMOTE1,V:4", [] { return make(newRemoteVolume("REMOTE1", "4")); },
     [] { return make(newRemoteVolume("REMOTE1", "5")); },
     [] { return make(new Schema::StorageVolume("rv-record", "REMOTE1", "", "")); }, true, false},
    {"array", &AllKinds::firstArray, "AC:7,A:0",
     // Same logical drives and one data drive kept: the array grew, it stays the same array.
     [] { return array(4, drives({2, 9}), logicalDrives({0, 3})); },
     [] { return array(0, drives({4, 5}), logicalDrives({0})); },
     [] { return make(new Schema::LogicalDrive(0, "ld-record")); }, true, false},
    {"logical drive", &AllKinds::logicalDrive, "AC:7,LD:0",
     [] { return make(new Schema::LogicalDrive(0, "other-record")); },
     [] { return make(new Schema::LogicalDrive(1, "ld0-record")); },
     [] {
         // This array publishes the logical-drive number attribute with value 0 and must still not
         // match logical drive 0.
         DevicePtr other = array(0, drives({}), logicalDrives({}));
         Schema::publishText(*other, Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "0");
         return other;
     },
     true, false},
    {"parity group", &AllKinds::parityGroup, "AC:7,LD:0,PG:0", [] { return make(newParityGroup(0, {5})); },
     [] { return make(newParityGroup(1, {1, 2})); }, [] { return make(newMirrorGroup(0, {1, 2})); }, true, false},
    {"mirror group", &AllKinds::mirrorGroup, "AC:7,LD:0,MG:1", [] { return make(newMirrorGroup(1, {5})); },
     [] { return make(newMirrorGroup(2, {2})); }, [] { return make(newParityGroup(1, {2})); }, true, false},
    {"drive outside the controller family", &AllKinds::outside, "NONVTPD:NV1", [] { return outsideDrive("NV1"); },
     [] { return outsideDrive("nv1"); }, [] { return make(new Schema::PhysicalDrive("nv-record", 0, 0)); }, true,
     true},
};

// typeid on a polymorphic reference gives the dynamic type. Its name() text is
// implementation-defined, so it is only compared for equality.
std::string kindOf(const Core::Device& device) { return typeid(device).name(); }

} // namespace

TEST(AllKindsTreeTest, EveryKindKeysIdentifiesUpdatesAndClones)
{
    for (const KindRow& row : ROWS) {
        SCOPED_TRACE(row.kind);
        // A fresh tree for each row, because the merge below changes the existing device's
        // attributes.
        AllKinds tree;
        const DevicePtr existing = tree.*row.device;
        EXPECT_EQ(row.key, existing->GetKey());
        // uniqueId must agree with GetKey for the device in place.
        EXPECT_EQ(row.key, uniqueId(existing));

        // Identity: asked of the new device, without a parent, against the tree's one.
        EXPECT_EQ(row.sameMatches, row.same()->IsSameDevice(existing.get()));
        EXPECT_FALSE(row.different()->IsSameDevice(existing.get()));
        EXPECT_FALSE(row.otherKind()->IsSameDevice(existing.get()));
        // The foreign-kind check runs in both directions, since each kind's IsSameDevice does its
        // own kind test.
        EXPECT_FALSE(existing->IsSameDevice(row.otherKind().get()));
        // A null candidate must give false rather than be dereferenced.
        EXPECT_FALSE(existing->IsSameDevice(nullptr));

        // Clone: a separate device of the same kind with a count of its own. A 4K-native
        // drive's copy is a plain physical drive that keeps the 4K-native type attribute.
        const DevicePtr clone = existing->Clone();
        EXPECT_NE(existing.get(), clone.get());
        // A use count of one shows the clone is held only by this handle and was not attached
        // anywhere.
        EXPECT_EQ(1, clone.use_count());
        if (existing == tree.native)
            EXPECT_EQ(typeid(Schema::PhysicalDrive).name(), kindOf(*clone));
        else
            EXPECT_EQ(kindOf(*existing), kindOf(*clone));
        // A clone starts detached and without children, yet its uniqueId and type attribute equal
        // the original's.
        EXPECT_FALSE(clone->HasParent());
        EXPECT_TRUE(children(clone).empty());
        EXPECT_EQ(existing->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE),
                  clone->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
        EXPECT_EQ(uniqueId(existing), uniqueId(clone));
        EXPECT_EQ(row.sameMatches, clone->IsSameDevice(existing.get()));

        // Rediscovery: the kinds that clear start over from the new device's attributes.
        if (!row.sameMatches)
            continue;
        const DevicePtr parent = existing->GetParent();
        const size_t siblings = children(parent).size();
        Schema::publishText(*existing, EARLIER, "1");
        const DevicePtr found = row.same();
        Schema::publishText(*found, LATER, "2");
        // AddDevice returns false when the device is merged into an existing sibling, so the child
        // count must not change.
        EXPECT_FALSE(parent->AddDevice(found));
        EXPECT_EQ(siblings, children(parent).size());
        // Clearing kinds lose EARLIER. All kinds gain LATER and keep the type attribute, and the
        // key still equals uniqueId afterwards.
        EXPECT_EQ(!row.clearsOnUpdate, existing->HasAttribute(EARLIER));
        EXPECT_TRUE(existing->HasAttribute(LATER));
        EXPECT_TRUE(existing->HasAttribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
        EXPECT_EQ(existing->GetKey(), uniqueId(existing));
    }
}

// Arrays stay last under their controller; everything else keeps its order of arrival, and
// the other parents simply append.
TEST(AllKindsTreeTest, ChildOrder)
{
    // The children vectors below compare against arrival order, except that both arrays sit at the
    // end of the controller's list.
    AllKinds tree;
    const std::vector<DevicePtr> rootChildren = {tree.controller, tree.failed, tree.adapter};
    EXPECT_EQ(rootChildren, children(tree.root));
    // firstArray was the controller's first child yet appears next to last, while the other
    // children keep their order of arrival.
    const std::vector<DevicePtr> controllerChildren = {tree.port,    tree.enclosure, tree.native,
                                                       tree.external, tree.licenceKey, tree.feature,
                                                       tree.volume,   tree.remote,    tree.firstArray,
                                                       tree.lastArray};
    EXPECT_EQ(controllerChildren, children(tree.controller));
    const std::vector<DevicePtr> enclosureChildren = {tree.cage, tree.processor, tree.expander};
    EXPECT_EQ(enclosureChildren, children(tree.enclosure));
    const std::vector<DevicePtr> cageChildren = {tree.drive, tree.tape};
    EXPECT_EQ(cageChildren, children(tree.cage));
    const std::vector<DevicePtr> groups = {tree.parityGroup, tree.mirrorGroup};
    EXPECT_EQ(groups, children(tree.logicalDrive));

    // A device arriving after the arrays still lands before them.
    const DevicePtr late = add(tree.controller, make(new Schema::TapeDrive("late-record", 40)));
    const std::vector<DevicePtr> order = children(tree.controller);
    ASSERT_EQ(11u, order.size());
    EXPECT_EQ(late, order[8]);
    EXPECT_EQ(tree.firstArray, order[9]);
    EXPECT_EQ(tree.lastArray, order[10]);
}
