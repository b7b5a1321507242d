/*
 * Tests Operations::getOwningArrayController and getOwningController on a hand-built tree of Node
 * devices, each carrying only a type and a key. The first test checks which ancestor kind each
 * search returns. The second checks that a device reported as not present ends the upward walk.
 * keyOf reduces each result to its key, or to "none" for a null result, so every case compares
 * plain strings.
 */
#include "operations/OwningController.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "tests/schema/KindTestSupport.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

namespace SM = Interface::StorageMod;

const char* const ARRAY_CONTROLLER = SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
const char* const HBA = SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
const char* const FAILED_CONTROLLER = SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
const char* const DRIVE = SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
const char* const ENCLOSURE = SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;

// A device of any kind: the searches look at the kind's type text and at presence only.
class Node : public Common::CloneableInherit<Core::DeviceComposite, DevicePtr, Node> {
public:
    // The type goes into the device's type attribute, which is what the searches read. present
    // starts true.
    Node(const char* type, const std::string& key) : present(true), m_key(key)
    {
        SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    }
    // A node counts as present only while its flag is set and the base device is present too,
    // which lets setPresent mark a device as deleted.
    bool IsPresent() override { return present && Core::Device::IsPresent(); }
    // Sameness is by address, so two nodes of the same type are never the same device.
    bool IsSameDevice(const Core::Device* other) override { return other == this; }
    std::string BuildKey() override { return m_key; }
    // Any visitor gets a not-reachable status.
    Core::OperationReturn Accept(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }

    bool present;

private:
    std::string m_key;
};

DevicePtr node(const char* type, const std::string& key)
{
    return DevicePtr(new Node(type, key));
}

void setPresent(const DevicePtr& device, bool present)
{
    // The cast is to a reference, so it throws std::bad_cast if the device is not a Node.
    dynamic_cast<Node&>(*device).present = present;
}

std::string keyOf(const DevicePtr& device)
{
    return device ? device->GetKey() : "none";
}

} // namespace

// The kind order comes before nearness; an adapter counts only for the wider search.
TEST(OwningControllerTest, KindsAreTriedInOrderBeforeNearness)
{
    TestTree tree;
    DevicePtr controller = add(tree.root, node(ARRAY_CONTROLLER, "AC"));
    DevicePtr adapterBelow = add(controller, node(HBA, "HBA-under-AC"));
    DevicePtr failedBelow = add(adapterBelow, node(FAILED_CONTROLLER, "FAC-under-HBA"));
    DevicePtr deep = add(failedBelow, node(DRIVE, "deep-drive"));
    DevicePtr adapter = add(tree.root, node(HBA, "HBA"));
    DevicePtr adapterDrive = add(adapter, node(DRIVE, "adapter-drive"));
    DevicePtr failed = add(tree.root, node(FAILED_CONTROLLER, "FAC"));
    DevicePtr failedAdapter = add(failed, node(HBA, "HBA-under-FAC"));
    DevicePtr failedDrive = add(failedAdapter, node(DRIVE, "failed-drive"));
    DevicePtr loose = add(tree.root, node(ENCLOSURE, "loose"));

    struct Case {
        const char* what;
        DevicePtr device;
        std::string arrayController;
        std::string controller;
    };
    // The deep drive finds the array controller even though a failed controller and an adapter are
    // nearer. The adapter drive has no array controller at all. Under the failed controller, the
    // array search returns that controller, while the wider search prefers the adapter below it.
    const Case cases[] = {
        {"a controller finds itself", controller, "AC", "AC"},
        {"an array controller far above wins", deep, "AC", "AC"},
        {"under an adapter only", adapterDrive, "none", "HBA"},
        {"a failed controller when nothing better is above", failedDrive, "FAC", "HBA-under-FAC"},
        {"no controller at all", loose, "none", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.arrayController, keyOf(Operations::getOwningArrayController(c.device))) << c.what;
        EXPECT_EQ(c.controller, keyOf(Operations::getOwningController(c.device))) << c.what;
    }
    // A null device gives a null result.
    EXPECT_FALSE(Operations::getOwningController(DevicePtr()));
}

// The walk stops at a device marked deleted, which is not matched either.
TEST(OwningControllerTest, DeletedDevicesEndTheWalk)
{
    TestTree tree;
    DevicePtr controller = add(tree.root, node(ARRAY_CONTROLLER, "AC"));
    DevicePtr enclosure = add(controller, node(ENCLOSURE, "enclosure"));
    DevicePtr drive = add(enclosure, node(DRIVE, "drive"));

    struct Case {
        const char* what;
        DevicePtr deleted;
        DevicePtr asked;
        std::string found;
    };
    const Case cases[] = {
        {"the controller itself", controller, drive, "none"},
        {"a device between", enclosure, drive, "none"},
        {"the device asked about", drive, drive, "none"},
        {"a device below the one asked about", drive, enclosure, "AC"},
    };
    // Each case marks one device as not present and restores it afterwards, so the next case
    // starts from the full tree. The last case shows that only the path upward from the device
    // asked about matters.
    for (const Case& c : cases) {
        setPresent(c.deleted, false);
        EXPECT_EQ(c.found, keyOf(Operations::getOwningArrayController(c.asked))) << c.what;
        EXPECT_EQ(c.found, keyOf(Operations::getOwningController(c.asked))) << c.what;
        setPresent(c.deleted, true);
    }
}
