/*
 * Finds which NVRAM I2C ids an array controller offers and turns them into capability nodes.
 * probeNvramIds sends one bus-parameter sense per box and keeps the id of each box that reports
 * bays. i2cIdClass makes those ids the allowed values of the I2C-id argument. noNvramFound builds
 * a root with no classes that carries NVRAM_NOT_FOUND, which the NVRAM filter reads as
 * unavailable.
 */
#include "operations/flash/NvramProbe.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Operations {

namespace {

namespace Cap = Interface::ZOLTMod::Capability;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;
namespace Controller = Interface::StorageMod::ArrayController;

const int FIRST_NVRAM_ID = 4;

} // namespace

std::vector<int> probeNvramIds(const Common::shared_ptr<Core::Device>& device)
{
    std::vector<int> ids;
    BMICDevice* controller = dynamic_cast<BMICDevice*>(device.get());
    if (controller == nullptr)
        return ids;
    for (std::uint32_t box = 0; box < 2; ++box) {
        SenseControllerCommand<SenseBusParametersTrait> bus;
        bus.setTarget(box);
        // Only a command that succeeds and reports a non-zero bay count adds the box's id, so bays
        // in box 1 alone give just {5}.
        if (bus.execute(*controller) && bus.getPayload()->bBayCount != 0)
            ids.push_back(FIRST_NVRAM_ID + static_cast<int>(box));
    }
    return ids;
}

Common::shared_ptr<Core::Capability> i2cIdClass(const std::vector<int>& ids)
{
    Common::shared_ptr<Core::Capability> argument = argumentClass(
        Interface::FlashMod::NVRAM::ATTR_NAME_BMIC_I2C_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    // Each id becomes one instance, neither default nor current; an empty list leaves a closed
    // class with no allowed values.
    for (int id : ids)
        addInstance(argument, id, false, false);
    return argument;
}

Common::shared_ptr<Core::Capability> noNvramFound()
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->SetAttribute(Core::Attribute(
        Reason::ATTR_NAME_UNAVAILABLE_REASON,
        Core::AttributeValue(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND)));
    return root;
}

} // namespace Operations
