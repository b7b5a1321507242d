/*
 * Publishes a controller's power attributes from the identify reply and two controller commands.
 * publishPowerInfo first removes every attribute in POWER_ATTRIBUTES. It then reads the
 * mode-support byte at index 10 of pbFeaturesSupported. If none of that byte's low three bits is
 * set, it records only that power modes are unsupported and sends no command. Otherwise it records
 * three support flags, and readBoardPower and readPowerMode each send one command through
 * sendAlone. Each publishes only on success, so a failed command leaves its attributes absent
 * rather than stale.
 */
#include "commands/BmicLeafCommands.h"
#include "core/OperationReturn.h"
#include "operations/ExecuteAndReport.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/ByteOrder.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

// The board-power reading that readBoardPower stores as 0 instead of the raw number.
const std::uint32_t POWER_NOT_REPORTED = 0xFFFFFFFF;

// publishPowerInfo removes all of these before publishing, so an attribute set by this file must
// be listed here or an older value can survive a later read.
const char* const POWER_ATTRIBUTES[] = {
    Names::ATTR_NAME_POWER_MODE_SUPPORTED,          Names::ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED,
    Names::ATTR_NAME_POWER_MODE_LOW_SUPPORTED,      Names::ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED,
    Names::ATTR_NAME_POWER_MODE_CONFIGURED,         Names::ATTR_NAME_POWER_MODE_OPERATIONAL,
    Names::ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, Names::ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE,
    Names::ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, Names::ATTR_NAME_POWER_MODE_WARNING_REBOOT,
    Names::ATTR_NAME_POWER_CONSUMPTION,
};

// The mode of a code, or null for a code without one.
const char* powerMode(std::uint32_t code)
{
    // Only codes 0, 1, 2 and 4 have a mode; code 3 or 8, for example, yields null, and publishMode
    // then stores nothing.
    switch (code) {
    case 0:
        return Names::ATTR_VALUE_POWER_MODE_INVALID;
    case 1:
        return Names::ATTR_VALUE_POWER_MODE_LOW;
    case 2:
        return Names::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED;
    case 4:
        return Names::ATTR_VALUE_POWER_MODE_PERFORMANT;
    }
    return nullptr;
}

// Bit 0 clear means no reboot is needed, whatever the other bits say. With bit 0 set, bit 4 wins
// over bit 5: warnings 0x31 gives the power-savings reason, 0x21 the performance reason, and 0x01
// the no-reason value.
const char* rebootWarning(std::uint32_t warnings)
{
    if (!isBitSet(warnings, 0))
        return Names::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED;
    if (isBitSet(warnings, 4))
        return Names::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS;
    if (isBitSet(warnings, 5))
        return Names::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE;
    return Names::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON;
}

// True only when executeAndReport returns true and the local OperationReturn reports success; the
// result is not passed back, so callers just skip publishing on false.
template <class Command>
bool sendAlone(Schema::ArrayController& controller, Command& command)
{
    Core::OperationReturn result;
    BMICDevice& transport = controller;
    return executeAndReport(command, transport, result) && result.IsSuccess();
}

void readBoardPower(Schema::ArrayController& controller)
{
    GetTotalBoardPower command;
    if (!sendAlone(controller, command))
        return;
    // The payload is read only after success; for example, POWER_NOT_REPORTED is stored as 0, and
    // any other value is stored unchanged.
    const std::uint32_t power = Common::littleEndian32(command.getPayload()->dwTotalBoardPower);
    set(controller, Names::ATTR_NAME_POWER_CONSUMPTION, static_cast<unsigned int>(power == POWER_NOT_REPORTED ? 0 : power));
}

// An unknown code leaves the attribute absent, because publishPowerInfo removed it beforehand.
void publishMode(Core::Device& controller, const char* name, std::uint32_t code)
{
    if (const char* mode = powerMode(code))
        set(controller, name, mode);
}

void readPowerMode(Schema::ArrayController& controller)
{
    GetPowerMode command;
    if (!sendAlone(controller, command))
        return;
    const _GET_POWER_MODE& reply = *command.getPayload();
    // The map is decoded once: bits 1 to 3 become separate flags, and bits 0, 4 and 5 feed
    // rebootWarning.
    const std::uint32_t warnings = Common::littleEndian32(reply.dwWarningMap);
    publishMode(controller, Names::ATTR_NAME_POWER_MODE_CONFIGURED, Common::littleEndian32(reply.dwPowerModeConfigured));
    publishMode(controller, Names::ATTR_NAME_POWER_MODE_OPERATIONAL, Common::littleEndian32(reply.dwPowerModeOperational));
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, isBitSet(warnings, 1));
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, isBitSet(warnings, 2));
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, isBitSet(warnings, 3));
    set(controller, Names::ATTR_NAME_POWER_MODE_WARNING_REBOOT, rebootWarning(warnings));
}

} // namespace

// The removal must come first, because the early return and the failed commands below rely on the
// attributes being absent rather than left over from a previous read.
void publishPowerInfo(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    for (const char* name : POWER_ATTRIBUTES)
        controller.RemoveAttribute(name);
    // Bits 0, 1 and 2 of this byte give performant, low and low-automated support; for example,
    // 0x08 gives supported false and stops here.
    const std::uint8_t modes = identify->pbFeaturesSupported[10];
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_SUPPORTED, (modes & 0x07) != 0);
    if ((modes & 0x07) == 0)
        return;
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED, isBitSet(modes, 0));
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_LOW_SUPPORTED, isBitSet(modes, 1));
    setFlag(controller, Names::ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED, isBitSet(modes, 2));
    // The two reads are independent: a failing board-power command still lets the power-mode
    // command run.
    readBoardPower(controller);
    readPowerMode(controller);
}

} // namespace Operations
