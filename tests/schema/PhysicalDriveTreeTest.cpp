/*
 * Builds one controller tree of physical-layer devices and checks it from several sides. It checks
 * the key each kind forms and the order of the controller's and the enclosure's children. It
 * checks that controller commands sent from any descendant end up at the controller's transport,
 * and that drives use their own transports. It checks deep and single-device copies. Each test
 * builds a fresh PhysicalTree and then a FakeRoute, whose sent list records each command as a kind
 * word and the record it used.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

// A command byte used only as the key for a transfer size: it is set through the drive and read
// back through the controller and the processor.
const unsigned char IDENTIFY_PHYSICAL_DRIVE = 0x15;

BMICDevice& bmic(const DevicePtr& device)
{
    // dynamic_cast on a reference throws std::bad_cast rather than yielding null, so a kind
    // without BMIC support fails the test loudly.
    return dynamic_cast<BMICDevice&>(*device);
}

// A controller with an enclosure holding a cage, a processor and an expander, drives in the
// cage and beside it, and an array that stays last among the controller's children.
struct PhysicalTree {
    // Members initialise in declaration order, so tree exists before root and each parent exists
    // before its children. The array is added before the enclosure and the native drive, yet
    // KeysAndChildOrder expects it last, so a controller's child order is not plain insertion
    // order.
    PhysicalTree()
        : root(tree.root),
          controller(add(root, make(new Schema::ArrayController("ac-record", 0, 64, 512, "1234567")))),
          array(add(controller, make(new ArrayStub(0)))),
          enclosure(add(controller, make(new Schema::StorageEnclosure(1, "SN", "SN00", 0x10)))),
          cage(add(enclosure, make(new Schema::DriveCage(0, 0, "1I", PhysicalDriveMap(64))))),
          sep(add(enclosure, make(new Schema::SEP(deviceRecord("/x", "121", "CISS:01"))))),
          expander(add(enclosure, make(new Schema::Expander(deviceRecord("/x", "122", "CISS:02"))))),
          drive(add(cage, make(new Schema::PhysicalDrive("pd-record", 12, 0)))),
          native(add(controller, make(new Schema::PhysicalDrive4KN("4kn-record", 13, 7)))),
          tape(add(cage, make(new Schema::TapeDrive("td-record", 14))))
    {
    }

    TestTree tree; // first, so that it outlives the devices
    // Handles to each node as placed, so tests reach every kind without walking the tree.
    DevicePtr root, controller, array, enclosure, cage, sep, expander, drive, native, tape;
};

} // namespace

TEST(PhysicalDriveTreeTest, KeysAndChildOrder)
{
    PhysicalTree tree;
    // Every key is AC plus the serial given to the controller, joined to the device's own part.
    // The enclosure never appears in the keys of the devices below it, and the cage's part is
    // built from its constructor arguments.
    const struct {
        DevicePtr device;
        const char* key;
    } rows[] = {
        {tree.enclosure, "AC:1234567,SE:SN00"},
        {tree.cage, "AC:1234567,DC:001I"},
        {tree.sep, "AC:1234567,S:121"},
        {tree.expander, "AC:1234567,E:122"},
        {tree.drive, "AC:1234567,PD:12"},
        {tree.native, "AC:1234567,PD:13"},
        {tree.tape, "AC:1234567,TD:14"},
    };
    // GetKey and uniqueId must agree for every kind.
    for (const auto& row : rows) {
        EXPECT_EQ(row.key, row.device->GetKey());
        EXPECT_EQ(row.key, uniqueId(row.device));
    }

    // Only the native drive hangs directly on the controller; the drives in the cage are not
    // controller children.
    const std::vector<DevicePtr> controllerChildren = {tree.enclosure, tree.native, tree.array};
    EXPECT_EQ(controllerChildren, children(tree.controller));
    // The enclosure keeps its children in the order they were added.
    const std::vector<DevicePtr> enclosureChildren = {tree.cage, tree.sep, tree.expander};
    EXPECT_EQ(enclosureChildren, children(tree.enclosure));
}

// Controller commands of every kind below the controller reach its one transport, through
// cage and enclosure.
TEST(PhysicalDriveTreeTest, ControllerCommandsClimbToTheController)
{
    PhysicalTree tree;
    // The route captures commands while it lives and answers with success until answer is set to
    // false.
    FakeRoute route;
    const std::vector<DevicePtr> devices = {tree.drive,     tree.native, tree.tape, tree.sep,
                                            tree.expander, tree.cage,   tree.enclosure};
    // Seven devices each send once, so sent ends with seven entries, all naming the controller's
    // record rather than the sender's.
    for (const DevicePtr& device : devices) {
        EXPECT_TRUE(bmic(device).sendBMIC(blankCommand<BmicCommand>())) << device->GetKey();
        // 64 and 512 are the limits passed to the ArrayController constructor.
        EXPECT_EQ(64u, bmic(device).getMaxLogicalDevices());
        EXPECT_EQ(512u, bmic(device).getMaxPhysicalDevices());
    }
    EXPECT_EQ(std::vector<std::string>(devices.size(), "BMIC ac-record"), route.sent);

    // The size is stored where the controller and the processor both read it, so one setting
    // serves the whole tree.
    bmic(tree.drive).setTransferSize(IDENTIFY_PHYSICAL_DRIVE, 4096);
    EXPECT_EQ(4096u, bmic(tree.controller).getTransferSize(IDENTIFY_PHYSICAL_DRIVE));
    EXPECT_EQ(4096u, bmic(tree.sep).getTransferSize(IDENTIFY_PHYSICAL_DRIVE));

    // The route's refusal passes back unchanged through the tape drive to the caller.
    route.answer = false;
    EXPECT_FALSE(bmic(tree.tape).sendBMIC(blankCommand<BmicCommand>()));

    // A detached drive has no controller to reach.
    DevicePtr detached = make(new Schema::PhysicalDrive("r", 1, 0));
    // With no parent the send fails and the limits read 0.
    EXPECT_FALSE(bmic(detached).sendBMIC(blankCommand<BmicCommand>()));
    EXPECT_EQ(0u, bmic(detached).getMaxPhysicalDevices());
}

// The drives' own transports use their own records.
TEST(PhysicalDriveTreeTest, DriveTransportsUseTheirOwnRecords)
{
    PhysicalTree tree;
    FakeRoute route;
    // These commands go out with each device's own record: the 4K native drive uses ATA, and the
    // processor uses CSMI with its full device record.
    EXPECT_TRUE(dynamic_cast<SCSIDevice&>(*tree.drive).sendSCSI(blankCommand<ScsiCommand>()));
    EXPECT_TRUE(dynamic_cast<ATADevice&>(*tree.native).sendATA(blankCommand<ATACommand>()));
    EXPECT_TRUE(dynamic_cast<SCSIDevice&>(*tree.tape).sendSCSI(blankCommand<ScsiCommand>()));
    EXPECT_TRUE(dynamic_cast<CSMIDevice&>(*tree.sep).sendCSMI(0));
    const std::vector<std::string> expected = {"SCSI pd-record", "ATA 4kn-record", "SCSI td-record",
                                               "CSMI " + deviceRecord("/x", "121", "CISS:01")};
    EXPECT_EQ(expected, route.sent);
}

// A copied tree keeps every key, and each copy is a device of its own.
TEST(PhysicalDriveTreeTest, TreeCopyKeepsKeys)
{
    PhysicalTree tree;
    // The copy's root holds one controller, whose three children come first from the enclosure,
    // then the native drive and the array.
    DevicePtr copy = Core::Device::CloneTree(*tree.root);
    ASSERT_EQ(1u, children(copy).size());
    std::vector<DevicePtr> copied = children(children(copy)[0]);
    ASSERT_EQ(3u, copied.size());
    EXPECT_EQ(tree.enclosure->GetKey(), copied[0]->GetKey());
    std::vector<DevicePtr> inEnclosure = children(copied[0]);
    ASSERT_EQ(3u, inEnclosure.size());
    EXPECT_EQ("AC:1234567,DC:001I", inEnclosure[0]->GetKey());
    std::vector<DevicePtr> inCage = children(inEnclosure[0]);
    ASSERT_EQ(2u, inCage.size());
    EXPECT_EQ("AC:1234567,PD:12", inCage[0]->GetKey());
    EXPECT_EQ("AC:1234567,TD:14", inCage[1]->GetKey());
    // The copy holds distinct objects, not the original handles.
    EXPECT_NE(tree.drive.get(), inCage[0].get());

    for (const DevicePtr& device : {tree.drive, tree.tape, tree.sep, tree.expander, tree.cage, tree.enclosure}) {
        // Clone copies one device alone: it has no parent and no children but still matches the
        // original by identity.
        DevicePtr clone = device->Clone();
        EXPECT_FALSE(clone->HasParent());
        EXPECT_EQ(clone->ChildrenBegin(), clone->ChildrenEnd());
        EXPECT_TRUE(clone->IsSameDevice(device.get())) << device->GetKey();
    }
}
