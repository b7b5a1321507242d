/*
 * Checks the storage enclosure: what it publishes at construction, its key, identity by
 * identifier, and how a rediscovered enclosure merges into the existing one. A merge replaces
 * boxes, takes the bus byte and processor, and keeps drive addresses. It also checks what a clone
 * copies and what it shares. enclosure builds every instance with box 4 and a padded serial so
 * only identifier and bus byte vary; boxes flattens the box list into pairs for EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/HostBusAdapter.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;
typedef Schema::StorageEnclosure::Box Box;

Schema::StorageEnclosure* enclosure(const std::string& identifier, unsigned char busTarget = 0x10)
{
    // The serial has spaces on both sides so tests can see it is published untrimmed.
    return new Schema::StorageEnclosure(4, "  CHASSIS1 ", identifier, busTarget);
}

Schema::StorageEnclosure& asEnclosure(const DevicePtr& device)
{
    return dynamic_cast<Schema::StorageEnclosure&>(*device);
}

std::vector<std::pair<int, int> > boxes(const Schema::StorageEnclosure& device)
{
    std::vector<std::pair<int, int> > list;
    // Copies first and second of each box so lists compare as plain int pairs.
    for (const Box& box : device.GetBoxes())
        list.push_back(std::make_pair(box.first, box.second));
    return list;
}

} // namespace

TEST(StorageEnclosureTest, ConstructionAndKey)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "77")));
    DevicePtr device = add(controller, make(enclosure("SERIAL00")));
    const Schema::StorageEnclosure& kept = asEnclosure(device);

    EXPECT_EQ(Names::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
              device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("4", device->GetAttributeString(Names::ATTR_NAME_BOX));
    // The serial is published as given, spaces included.
    EXPECT_EQ("  CHASSIS1 ", device->GetAttributeString(Names::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_EQ("SERIAL00", kept.GetIdentifier());
    EXPECT_EQ(0x10, kept.GetSCSIBusTarget());
    // A fresh enclosure has no boxes, no processor and no drive addresses.
    EXPECT_TRUE(kept.GetBoxes().empty());
    EXPECT_FALSE(kept.GetProcessor());
    EXPECT_TRUE(kept.GetDriveAddresses().empty());
    // The key joins the controller's AC part with SE and the identifier, not the serial.
    EXPECT_EQ("AC:77,SE:SERIAL00", device->GetKey());

    // An empty serial number is still published.
    Schema::StorageEnclosure blank(0, "", "7700", 0);
    EXPECT_TRUE(blank.HasAttribute(Names::ATTR_NAME_SERIAL_NUMBER));
}

TEST(StorageEnclosureTest, Identity)
{
    // Only the identifier counts, compared case-sensitively; the bus byte and boxes do not.
    const IdentityRow rows[] = {
        {"same identifier, other byte and boxes", make(enclosure("SERIAL00", 0x20)), true},
        {"bus index is part of the identifier", make(enclosure("SERIAL01")), false},
        {"case differs", make(enclosure("serial00")), false},
        {"drive cage", make(new Schema::DriveCage(0, 0, "", PhysicalDriveMap(16))), false},
        {"no device", DevicePtr(), false},
    };
    DevicePtr device = make(enclosure("SERIAL00"));
    asEnclosure(device).AddBox(Box(0, 0));
    expectIdentities(device, rows);
}

// A rediscovery replaces the boxes, takes byte and processor, and keeps the drive records.
TEST(StorageEnclosureTest, RediscoveryReplacesBoxesAndKeepsDriveAddresses)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr adapter = add(root, make(new Schema::HostBusAdapter("hba")));
    Schema::StorageEnclosure* existingEnclosure = enclosure("5000ABCD", 0);
    // Duplicate boxes are kept, as the two (0, 0) entries show.
    existingEnclosure->AddBox(Box(0, 0));
    existingEnclosure->AddBox(Box(0, 0));
    Schema::StorageEnclosure::AddressList firstDrives;
    firstDrives.push_back("drive-a");
    existingEnclosure->SetDriveAddresses(firstDrives);
    DevicePtr existing = add(adapter, make(existingEnclosure));
    EXPECT_EQ((std::vector<std::pair<int, int> >{{0, 0}, {0, 0}}), boxes(*existingEnclosure));

    Schema::StorageEnclosure* foundEnclosure = enclosure("5000ABCD", 0x33);
    foundEnclosure->AddBox(Box(3, 1));
    DevicePtr processor = make(new Schema::SEP(deviceRecord("/x", "1", "CSMI:0:5000ABCD")));
    foundEnclosure->SetProcessor(processor);
    Schema::StorageEnclosure::AddressList laterDrives;
    laterDrives.push_back("drive-b");
    foundEnclosure->SetDriveAddresses(laterDrives);
    // False means the found enclosure was merged into the existing one rather than added.
    EXPECT_FALSE(adapter->AddDevice(make(foundEnclosure)));

    // Boxes are replaced, byte and processor taken from the found enclosure, and the first drive
    // address list kept.
    EXPECT_EQ((std::vector<std::pair<int, int> >{{3, 1}}), boxes(*existingEnclosure));
    EXPECT_EQ(0x33, existingEnclosure->GetSCSIBusTarget());
    EXPECT_EQ(processor.get(), existingEnclosure->GetProcessor().get());
    ASSERT_EQ(1u, existingEnclosure->GetDriveAddresses().size());
    EXPECT_EQ("drive-a", *existingEnclosure->GetDriveAddresses().begin());

    // An update from its own boxes leaves them as they are; one from another kind changes nothing.
    existing->UpdateFrom(existing);
    EXPECT_EQ((std::vector<std::pair<int, int> >{{3, 1}}), boxes(*existingEnclosure));
    existing->UpdateFrom(make(new Schema::DriveCage(9, 9, "", PhysicalDriveMap(16))));
    EXPECT_EQ(0x33, existingEnclosure->GetSCSIBusTarget());
}

TEST(StorageEnclosureTest, CloneSharesTheProcessor)
{
    DevicePtr device = make(enclosure("ID"));
    Schema::StorageEnclosure& original = asEnclosure(device);
    original.AddBox(Box(1, 0));
    original.SetProcessor(make(new Schema::SEP(deviceRecord("/x", "1", "C"))));
    Schema::StorageEnclosure::AddressList drives;
    drives.push_back("d1");
    drives.push_back("d2");
    original.SetDriveAddresses(drives);

    // The clone copies identifier, boxes, byte and addresses but shares the processor handle.
    DevicePtr copy = device->Clone();
    const Schema::StorageEnclosure& copied = asEnclosure(copy);
    EXPECT_EQ("ID", copied.GetIdentifier());
    EXPECT_EQ(boxes(original), boxes(copied));
    EXPECT_EQ(0x10, copied.GetSCSIBusTarget());
    EXPECT_EQ(2u, copied.GetDriveAddresses().size());
    EXPECT_EQ(original.GetProcessor().get(), copied.GetProcessor().get());

    // The copy's lists are its own.
    original.AddBox(Box(2, 0));
    EXPECT_EQ(1u, copied.GetBoxes().size());
}
