/*
 * Checks two discovery steps on devices built by hand, with no transport behind them.
 * DiscoverLogicalDrive is run on an array, and the test checks which logical-drive keys it makes
 * depending on the re-enumeration source in its context. DiscoverLicenseKey's filter is applied to
 * controllers and to an adapter, and the test checks which are available and with what unavailable
 * reason. ArrayTree gives each case a fresh root, controller and array, so drives added by one
 * case never show up in the next.
 */
#include "ReplyFixtures.h"
#include "core/ModRoot.h"
#include "core/OperationContext.h"
#include "operations/discovery/DiscoverLicenseKey.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An array of logical drives 0 and 1 by its list, and of drives 2 and 5 by its map, under a
// controller that no transport reaches.
struct ArrayTree {
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->GetSharedThis();
    Common::shared_ptr<Core::Device> controller{new Schema::ArrayController("", 0, 32, 128, "9")};
    Common::shared_ptr<Core::Device> array;

    ArrayTree()
    {
        root->AddDevice(controller);
        // Bit n of the map marks logical drive n: (1<<2)|(1<<5) is 0x24, drives 2 and 5. These
        // differ from the list's 0 and 1, so the keys show which source was followed.
        LogicalDriveMap map(4);
        map.data()[0] = (1u << 2) | (1u << 5);
        // Every physical-drive map is left empty, since only logical drives are checked.
        const PhysicalDriveMap none(16);
        Schema::Array::LogicalDriveList list;
        list.push_back(Common::pair<std::string, unsigned short>("CISS:0000004000000000", 0));
        // Drive 1 has no address, yet the list-based cases still expect AC:9,LD:1, so the list
        // path keeps such a drive too.
        list.push_back(Common::pair<std::string, unsigned short>("", 1));
        array = Common::shared_ptr<Core::Device>(
            new Schema::Array(0, map, none, none, none, none, none, list, 0, false));
        controller->AddDevice(array);
    }

    // Reads the keys of the array's children, in child order, after the visit.
    std::vector<std::string> logicalDrives()
    {
        std::vector<std::string> keys;
        for (Core::DeviceList::iterator it = array->ChildrenBegin(); it != array->ChildrenEnd(); ++it)
            keys.push_back((*it)->GetKey());
        return keys;
    }
};

} // namespace

// Logical drives come from the array's list, unless the re-enumeration started at the array:
// then they follow its map, and a number without an address still makes a logical drive.
TEST(LogicalDriveDiscovery, TheListOrTheMapAsTheRunStarted)
{
    const struct {
        const char* name;
        const char* source; // the re-enumeration's start; null: none
        std::vector<std::string> keys;
    } cases[] = {
        {"no source", nullptr, {"AC:9,LD:0", "AC:9,LD:1"}},
        {"another source", "AC:9", {"AC:9,LD:0", "AC:9,LD:1"}},
        {"the array", "AC:9,A:0", {"AC:9,LD:2", "AC:9,LD:5"}},
    };
    for (const auto& c : cases) {
        ArrayTree tree;
        Operations::DiscoverLogicalDrive operation;
        // With no source no context is set at all; otherwise a top-down context carries the source
        // key.
        if (c.source != nullptr) {
            Common::shared_ptr<Core::OperationContext> context(
                new Core::OperationContext(Core::OperationContext::MODE_TOP_DOWN));
            context->setAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, c.source);
            operation.setContext(context);
        }
        EXPECT_TRUE(operation.visit(static_cast<Schema::Array&>(*tree.array)).IsSuccess()) << c.name;
        EXPECT_EQ(c.keys, tree.logicalDrives()) << c.name;
    }
}

// An adapter is refused as not applicable even with support set to true. A controller is refused
// only when the support attribute is absent or false, so an empty text passes.
TEST(LicenseKeyDiscovery, OnlyControllersWithKeySupportAreVisited)
{
    const char* const supported = "ATTR_NAME_LICENSE_KEYS_SUPPORTED";
    const struct {
        const char* name;
        bool controller;
        const char* support; // null: absent
        const char* reason;  // null: the filter passes
    } cases[] = {
        {"adapter", false, "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"unknown support", true, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_LICENSE_KEYS_NOT_SUPPORTED"},
        {"no support", true, "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_FALSE",
         "ATTR_VALUE_UNAVAILABLE_REASON_LICENSE_KEYS_NOT_SUPPORTED"},
        {"support", true, "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE", nullptr},
        {"any other text", true, "", nullptr},
    };
    for (const auto& c : cases) {
        Common::shared_ptr<Core::Device> device(c.controller
                                                    ? static_cast<Core::Device*>(new Schema::ArrayController("", 0, 32, 128, "1"))
                                                    : static_cast<Core::Device*>(new Schema::HostBusAdapter("")));
        if (c.support != nullptr)
            device->SetAttribute(Core::Attribute(supported, Core::AttributeValue(c.support)));
        // Only the filter is applied and the operation itself never runs, so no transport is
        // needed.
        const Core::FilterReturn verdict = Operations::DiscoverLicenseKey().pFilterImpl()->apply(device);
        EXPECT_EQ(c.reason == nullptr, verdict.available) << c.name;
        // A passing verdict is expected to carry an empty unavailable reason.
        EXPECT_EQ(c.reason != nullptr ? c.reason : "", verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"))
            << c.name;
    }
}
