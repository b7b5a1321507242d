/*
 * Tests that controller commands made on devices below an array controller climb the parent chain
 * and reuse the controller's address and size tables. They also cover empty answers when no
 * controller sits above, transport parts sending with their own device's address, the expander
 * check, and a forwarded send that keeps its controller alive. Each test builds a TestTree and a
 * FakeRoute, which records every command as a "KIND address" text in `sent` and replies according
 * to its `answer` flag. Sends can succeed only while a route is in scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "schema/ArrayController.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LicenseKey.h"
#include "schema/PhysicalDrive.h"
#include "schema/Phy.h"
#include "schema/Port.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

// Used only as a key into the controller's transfer-size table; its value matters only as that
// key.
const unsigned char IDENTIFY_PHYSICAL_DRIVE = 0x15;

// A reference dynamic_cast throws std::bad_cast when the device has no BMIC part, so a wrong kind
// fails the test loudly instead of giving null.
BMICDevice& bmic(const DevicePtr& device)
{
    return dynamic_cast<BMICDevice&>(*device);
}

// Runs the given step when a controller command arrives, before it records the command.
class InterruptingRoute : public FakeRoute {
public:
    // The step runs before the base call records anything, so a test can change the tree while a
    // send is still in progress.
    Completion sendBMIC(const ParsedDeviceAddress& address, Interface::SysMod::Command::BMICRequest& request,
                        CacheMode mode) override
    {
        if (duringSend)
            duringSend();
        return FakeRoute::sendBMIC(address, request, mode);
    }

    // Left empty, the route behaves exactly like a plain FakeRoute.
    std::function<void()> duringSend;
};

} // namespace

// A controller command made on a device deep below the controller climbs parent by parent
// and is sent with the controller's address; learnt sizes land in the controller's table.
TEST(BMICForwardingTest, CallsClimbToTheControllerTransport)
{
    FakeRoute route;
    TestTree tree;
    DevicePtr root = tree.root;
    // The 64 and 256 given here are the logical and physical device limits that are read back
    // further down through the phy.
    DevicePtr controller = add(root, make(new Schema::ArrayController("controller-record", 0, 64, 256, "1")));
    DevicePtr external = add(controller, make(new Schema::ExternalArrayController(deviceRecord("/x", "2", "C"))));
    // The phy sits two levels below the controller, with the external controller between them, so
    // forwarding has to climb more than one parent.
    DevicePtr phy = add(external, make(new Schema::Phy(1)));
    DevicePtr port = add(controller, make(new Schema::Port("controller-record", 0)));

    // The recorded text carries the controller's address, not the address of the external
    // controller or the phy.
    EXPECT_TRUE(bmic(phy).sendBMIC(blankCommand<BmicCommand>()));
    ASSERT_EQ(1u, route.sent.size());
    EXPECT_EQ("BMIC controller-record", route.sent[0]);

    // Once the answer is cleared, the route's failure reaches the port's caller as false.
    route.answer = false;
    EXPECT_FALSE(bmic(port).sendBMIC(blankCommand<BmicCommand>()));

    EXPECT_EQ(64u, bmic(phy).getMaxLogicalDevices());
    EXPECT_EQ(256u, bmic(phy).getMaxPhysicalDevices());
    // A command whose size was never set reads as 0.
    EXPECT_EQ(0u, bmic(phy).getTransferSize(IDENTIFY_PHYSICAL_DRIVE));
    // The size set through the phy lands in the controller's table, so the controller and its
    // sibling port both read 1024 afterwards.
    bmic(phy).setTransferSize(IDENTIFY_PHYSICAL_DRIVE, 1024);
    EXPECT_EQ(1024u, bmic(controller).getTransferSize(IDENTIFY_PHYSICAL_DRIVE));
    EXPECT_EQ(1024u, bmic(port).getTransferSize(IDENTIFY_PHYSICAL_DRIVE));
}

// Without a controller above, forwarding ends quietly and nothing is sent.
TEST(BMICForwardingTest, NoControllerAboveGivesEmptyAnswers)
{
    FakeRoute route;
    TestTree tree;
    DevicePtr root = tree.root;
    // A host bus adapter does not end the climb the way an array controller does, so the license
    // key below it finds no controller.
    DevicePtr adapter = add(root, make(new Schema::HostBusAdapter("hba-record")));
    DevicePtr underAdapter = add(adapter, make(new Schema::LicenseKey("K")));
    // The phy is never added to the tree, so it has no parent to climb to.
    DevicePtr detached = make(new Schema::Phy(0));

    for (const DevicePtr& device : {underAdapter, detached}) {
        EXPECT_FALSE(bmic(device).sendBMIC(blankCommand<BmicCommand>()));
        EXPECT_EQ(0u, bmic(device).getMaxLogicalDevices());
        EXPECT_EQ(0u, bmic(device).getMaxPhysicalDevices());
        // With no controller to hold it, the size is dropped, and the read that follows still
        // gives 0.
        bmic(device).setTransferSize(IDENTIFY_PHYSICAL_DRIVE, 512);
        EXPECT_EQ(0u, bmic(device).getTransferSize(IDENTIFY_PHYSICAL_DRIVE));
    }
    // Neither device put anything on the route.
    EXPECT_TRUE(route.sent.empty());
}

// Each transport part sends with its own device's address; with no route every send fails.
TEST(BMICForwardingTest, TransportPartsUseTheirOwnAddress)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("controller-record", 0, 32, 128, "1")));
    DevicePtr external = add(controller, make(new Schema::ExternalArrayController("external-record")));
    // A reference cast, so a kind without the SCSI part throws here.
    SCSIDevice& scsi = dynamic_cast<SCSIDevice&>(*external);
    {
        // The route lives only inside this block; the two sends after the block run with no route
        // and must fail.
        FakeRoute route;
        EXPECT_TRUE(scsi.sendSCSI(blankCommand<ScsiCommand>()));
        EXPECT_TRUE(scsi.sendSMP(blankCommand<SMPCommand>()));
        EXPECT_TRUE(scsi.rescan());
        EXPECT_TRUE(dynamic_cast<SCSIDevice&>(*controller).sendSCSI(blankCommand<ScsiCommand>()));
        // Order follows the calls; the external controller's own SCSI, SMP and rescan carry its
        // own record, not the controller's.
        const std::vector<std::string> expected = {"SCSI external-record", "SMP external-record",
                                                   "RESCAN external-record", "SCSI controller-record"};
        EXPECT_EQ(expected, route.sent);
    }
    EXPECT_FALSE(scsi.sendSCSI(blankCommand<ScsiCommand>()));
    // This BMIC send still climbs to the controller, but with no route it fails.
    EXPECT_FALSE(bmic(external).sendBMIC(blankCommand<BmicCommand>()));
}

// Fields 20 and 23 decide the answer: the record is an expander only with "1" in 20 and "EXPANDER"
// in 23. A change to either field, or an empty record, gives false.
TEST(BMICForwardingTest, ExpanderIsTheAacraidExpanderRecord)
{
    const struct {
        std::string record;
        bool expander;
    } rows[] = {
        {addressRecord({{20, "1"}, {23, "EXPANDER"}}), true},
        {addressRecord({{20, "0"}, {23, "EXPANDER"}}), false},
        {addressRecord({{20, "1"}, {23, "SEP"}}), false},
        {"", false},
    };
    // The record is streamed into the message so that a failing row names its input.
    for (const auto& row : rows)
        EXPECT_EQ(row.expander, Schema::ConcreteSCSIDevice(row.record).isExpander()) << row.record;
}

// A command forwarded from a drive keeps its controller alive to the end, even when the tree
// drops the controller while the command is on its way.
TEST(BMICForwardingTest, ControllerDroppedDuringASendOutlivesTheSend)
{
    InterruptingRoute route;
    TestTree tree;
    DevicePtr controller = add(tree.root, make(new Schema::ArrayController("controller-record", 0, 32, 128, "1")));
    DevicePtr drive = add(controller, make(new Schema::PhysicalDrive("pd-record", 3, 0)));
    // The lambda captures by reference, so it drops the controller from the tree and clears the
    // test's own pointer. During the send, only references held by the forwarding path remain.
    route.duringSend = [&tree, &controller]() {
        tree.root->RemoveDevice(controller);
        controller = DevicePtr();
    };

    // The send still succeeds and is recorded with the controller's address, although the
    // controller was dropped part way through.
    EXPECT_TRUE(bmic(drive).sendBMIC(blankCommand<BmicCommand>()));
    ASSERT_EQ(1u, route.sent.size());
    EXPECT_EQ("BMIC controller-record", route.sent[0]);
    // The root has no children afterwards, which confirms the removal inside the send took effect.
    EXPECT_TRUE(children(tree.root).empty());
}
