/*
 * Publishes a controller's HBA, TULVO and mixed-mode support, the mode in force, and the mode
 * pending in NVRAM. publishControllerMode derives three capabilities from the identify reply and
 * publishes them, then publishes the current mode. The pending mode needs a sense-parameters
 * command. That command is sent only when at least one capability holds and the current mode is
 * not reported with a value other than 0 or 1.
 */
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/OperationReturn.h"
#include "operations/ExecuteAndReport.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

const unsigned HBA_CAPABLE_BIT = 25;      // dwYetMoreControllerFlags
const unsigned TULVO_CAPABLE_BIT = 5;     // dwExtraControllerFlags
const unsigned MIXED_CAPABLE_BIT = 12;    // dwExtraControllerFlags
// Mask bits of bNVRAMFlags, also compared as part of bPowerUpNVRAMFlags; pendingMode tests them
// together.
const std::uint8_t MIXED_MODE_FLAG = 0x04; // bNVRAMFlags
const std::uint8_t HBA_MODE_FLAG = 0x08;

struct ModeCapabilities {
    bool hba;
    bool tulvo;
    bool mixed;
};

// TULVO and mixed read the extra flags through extraControllerFlags, so both are false on replies
// that do not reach that word.
ModeCapabilities capabilitiesOf(const IdentifyReply& identify)
{
    const std::uint32_t extra = extraControllerFlags(identify);
    return {isBitSet(identify->dwYetMoreControllerFlags, HBA_CAPABLE_BIT), isBitSet(extra, TULVO_CAPABLE_BIT),
            isBitSet(extra, MIXED_CAPABLE_BIT)};
}

// The mode in force; false when it is unknown and nothing more is to be read.
bool publishCurrentMode(Core::Device& controller, const IdentifyReply& identify, bool mixedCapable)
{
    // Mixed capability publishes MIXED whatever bCurrentControllerMode says.
    if (mixedCapable) {
        set(controller, Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_MIXED);
        return true;
    }
    // With no mode member nothing is published here, but the caller may still go on to the
    // pending-mode read.
    if (!hasCurrentControllerMode(identify))
        return true;
    switch (identify->bCurrentControllerMode) {
    case 0:
        set(controller, Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_VELTRA);
        return true;
    case 1:
        set(controller, Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_HBA);
        return true;
    }
    set(controller, Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN);
    return false;
}

// Only the two mask bits count: 0 gives VELTRA and 0x08 gives HBA, while 0x04 or 0x0C give
// UNKNOWN.
const char* pendingMode(std::uint8_t flags)
{
    switch (flags & (MIXED_MODE_FLAG | HBA_MODE_FLAG)) {
    case 0:
        return Names::ATTR_VALUE_PENDING_CONTROLLER_MODE_VELTRA;
    case HBA_MODE_FLAG:
        return Names::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA;
    }
    return Names::ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN;
}

// What the NVRAM asks for at the next start. A failed read is silent.
void publishPendingMode(Schema::ArrayController& controller, const IdentifyReply& identify,
                        const ModeCapabilities& capable)
{
    SenseControllerCommand<SenseControllerParametersTrait> command;
    Core::OperationReturn result;
    BMICDevice& transport = controller;
    // The command is sent even for mixed-capable controllers, but nothing is published for them.
    if (!executeAndReport(command, transport, result) || !result.IsSuccess() || capable.mixed)
        return;
    const std::uint8_t flags = command.getPayload()->bNVRAMFlags;
    // Compares whole bytes, so a difference in any bit, not only the two mode bits, marks a
    // change.
    setFlag(controller, Names::ATTR_NAME_HBA_MODE_CHANGED, identify->bPowerUpNVRAMFlags != flags);
    if (capable.tulvo) {
        setFlag(controller, Names::ATTR_NAME_HBA_MODE_ENABLED, (flags & HBA_MODE_FLAG) != 0);
        setFlag(controller, Names::ATTR_NAME_HBA_MIXED_MODE_ENABLED, (flags & MIXED_MODE_FLAG) != 0);
        set(controller, Names::ATTR_NAME_PENDING_CONTROLLER_MODE, pendingMode(flags));
    } else {
        // Without TULVO either mask bit enables HBA mode. Example: flags 0x04 give TRUE here,
        // while under TULVO they give HBA FALSE and mixed TRUE.
        setFlag(controller, Names::ATTR_NAME_HBA_MODE_ENABLED, (flags & (MIXED_MODE_FLAG | HBA_MODE_FLAG)) != 0);
    }
}

} // namespace

void publishControllerMode(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const ModeCapabilities capable = capabilitiesOf(identify);
    setFlag(controller, Names::ATTR_NAME_HBA_MODE_SUPPORTED, capable.hba);
    setFlag(controller, Names::ATTR_NAME_TULVO_HBA_MODE_SUPPORTED, capable.tulvo);
    setFlag(controller, Names::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, capable.mixed);
    // Stops when the reply reports a current mode other than 0 or 1.
    if (!publishCurrentMode(controller, identify, capable.mixed))
        return;
    // Controllers with none of the three capabilities never send the sense-parameters command.
    if (capable.hba || capable.tulvo || capable.mixed)
        publishPendingMode(controller, identify, capable);
}

} // namespace Operations
