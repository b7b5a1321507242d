#pragma once

#include "tests/operations/discovery/DiscoveryServer.h"

#include "core/DeviceFinder.h"

#include <string>

// The drives of emulated machines, reached through the controllers their discovery found.
namespace PhysicalDriveTest {

// The key of the array controller in the slot, or a text naming the slot when none is there.
inline std::string controllerInSlot(DiscoveryTest::DiscoveryServer& server, const char* slot)
{
    Core::DeviceFinder finder(server.root());
    finder.AddCriterion("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    finder.AddCriterion("ATTR_NAME_SLOT", slot);
    const Common::shared_ptr<Core::Device> controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    return controller ? controller->GetKey() : "<no controller in slot " + std::string(slot) + ">";
}

} // namespace PhysicalDriveTest
