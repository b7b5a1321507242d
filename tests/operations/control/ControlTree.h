/*
 * Builds small device trees for the control-operation tests: a ControlTree owns a SchemaTest test
 * tree whose root gets one array controller, and its helpers create drives, ports, arrays, logical
 * drives and storage volumes and attach each under the controller or a given parent through
 * SchemaTest::add. Each helper returns the new device, so a test can set attributes on it or link
 * it to others. The free functions set string attributes and turn an association or a device list
 * into a vector of keys, so tests compare associations with EXPECT_EQ.
 */
#pragma once

#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/OperationReturn.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/Port.h"
#include "schema/RemoteVolume.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageVolume.h"
#include "tests/schema/KindTestSupport.h"
#include "tests/schema/LogicalDriveTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

// Small device trees for the control operations, built from the real device kinds below a test
// root, and the associations they end up with.
namespace ControlTest {

using SchemaTest::DevicePtr;

// Every attribute this helper sets holds a string value; a value of another type, such as the port
// connection number, is set with SetAttribute directly.
inline void set(const DevicePtr& device, const std::string& name, const std::string& value)
{
    device->SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// Drive addresses differ only by the number written in decimal (drive 300 gives "300"), tagged as
// a physical drive.
inline std::string driveAddress(unsigned number)
{
    return SchemaTest::addressRecord({{19, std::to_string(number)}, {23, "PHYSICAL_DRIVE"}});
}

struct ControlTree {
    // maxPhysical is the controller's drive limit: tests pass more than 128 to reach the extended
    // record and reply layouts, and 0 for a controller with no drive range. The controller starts
    // with an OK status.
    explicit ControlTree(unsigned short maxPhysical = 128)
        : controller(SchemaTest::add(tree.root, SchemaTest::make(new Schema::ArrayController(
                                                    SchemaTest::addressRecord({{23, "ARRAY_CONTROLLER"}}), 0, 32,
                                                    maxPhysical, "C0"))))
    {
        set(controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    }

    // Adds the drive directly under the controller; the overload below takes any parent, such as a
    // drive cage.
    DevicePtr drive(unsigned short number, int driveType = Schema::PhysicalDrive::DRIVE_TYPE_DATA)
    {
        return drive(controller, number, driveType);
    }
    DevicePtr drive(const DevicePtr& parent, unsigned short number, int driveType = Schema::PhysicalDrive::DRIVE_TYPE_DATA)
    {
        return SchemaTest::add(parent, SchemaTest::make(new Schema::PhysicalDrive(driveAddress(number), number, driveType)));
    }
    // A 4KN drive with drive type 0; tests use it as the kind the active-spare filter refuses and
    // the port rule matches only by port name.
    DevicePtr drive4kn(unsigned short number)
    {
        return SchemaTest::add(controller, SchemaTest::make(new Schema::PhysicalDrive4KN(driveAddress(number), number, 0)));
    }
    DevicePtr port(unsigned short number, const std::string& name)
    {
        DevicePtr port = SchemaTest::add(controller, SchemaTest::make(new Schema::Port("", number)));
        set(port, "ATTR_NAME_PORT_NAME", name);
        // The connection number is stored as an unsigned char; the port rule reads it as that
        // type, and a value held as another type reads as 0.
        port->SetAttribute(Core::Attribute("ATTR_NAME_PORT_CONNECTION_NUMBER",
                                           Core::AttributeValue(static_cast<unsigned char>(number))));
        return port;
    }
    DevicePtr array(unsigned short number, const PhysicalDriveMap& data, const PhysicalDriveMap& spare,
                    const PhysicalDriveMap& transient)
    {
        // The array's own logical-drive list has one entry equal to the array number; the maps
        // reach the constructor in the order data, transient, spare, and the two other drive lists
        // are empty.
        return SchemaTest::add(controller, SchemaTest::make(new Schema::Array(
                                               number, SchemaTest::logicalDrives({number}), data, transient, spare,
                                               SchemaTest::drives({}), SchemaTest::drives({}),
                                               Schema::Array::LogicalDriveList(), 0, false)));
    }
    DevicePtr logicalDrive(const DevicePtr& array, unsigned short number)
    {
        // The logical drive goes under the given array and is addressed by its number.
        return SchemaTest::add(array, SchemaTest::make(new Schema::LogicalDrive(
                                          number, SchemaTest::addressRecord({{19, std::to_string(number)}}))));
    }
    DevicePtr volume(const std::string& identifier, const std::string& model, const std::string& serial)
    {
        return volume(controller, identifier, model, serial);
    }
    DevicePtr volume(const DevicePtr& parent, const std::string& identifier, const std::string& model,
                     const std::string& serial)
    {
        // The address is built from the identifier and the model, so volumes that differ in either
        // get different addresses.
        return SchemaTest::add(parent, SchemaTest::make(new Schema::StorageVolume(
                                           SchemaTest::addressRecord({{3, "v" + identifier + model}}), identifier,
                                           model, serial)));
    }

    // Declared before controller, so the tree and its root already exist when the controller's
    // initializer adds to it.
    SchemaTest::TestTree tree;
    DevicePtr controller;
};

// The keys of the devices an association of the device lists, in order; empty without one.
inline std::vector<std::string> associated(const DevicePtr& device, const std::string& name)
{
    std::vector<std::string> keys;
    if (!device->HasAssociation(name))
        return keys;
    Common::shared_ptr<Core::DeviceAssociation> association = device->GetAssociation(name);
    for (Core::DeviceList::iterator it = association->DevicesBegin(); it != association->DevicesEnd(); ++it)
        keys.push_back((*it)->GetKey());
    return keys;
}

// Keys in the order given, the same shape associated() returns, so the two compare directly.
inline std::vector<std::string> keys(std::initializer_list<DevicePtr> devices)
{
    std::vector<std::string> list;
    for (const DevicePtr& device : devices)
        list.push_back(device->GetKey());
    return list;
}

} // namespace ControlTest
