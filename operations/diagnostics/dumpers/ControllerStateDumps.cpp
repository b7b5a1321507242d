#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "schema/vocabulary/ArrayControllerNames.h"

#include <cstring>

// Structures of the controller that are dumped as they are, or with a meaning or two: the stored
// licence keys, the MNP status, the power modes and the subsystem information.
namespace Operations {

namespace {

using namespace DiagnosticDump;
namespace AC = Interface::StorageMod::ArrayController;

const BitMeaning POWER_MODES[] = {
    {0, AC::ATTR_VALUE_POWER_MODE_LOW, nullptr},
    {1, AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED, nullptr},
    {2, AC::ATTR_VALUE_POWER_MODE_PERFORMANT, nullptr},
};

const std::size_t REVISION_LENGTH = 16;

// A revision field's bytes up to its first zero byte.
std::string revisionText(const char* field)
{
    return std::string(field, strnlen(field, REVISION_LENGTH));
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpKeyRecords(BMICDevice& device, NodePtr& parent)
{
    SenseControllerCommand<SenseKeyRecordsTrait> command;
    executeAndDump(command, device, "KEY_RECORDS", parent);
}

void ReadDeviceDiagnosticInfo::dumpMnpStatus(BMICDevice& device, NodePtr& parent)
{
    SenseControllerCommand<SenseMNPStatusTrait> command;
    executeAndDump(command, device, "MNP_STATUS", parent);
}

void ReadDeviceDiagnosticInfo::dumpPowerMode(BMICDevice& device, NodePtr& parent)
{
    GetPowerMode command;
    const NodePtr structure = executeAndDump(command, device, "GET_POWER_MODE", parent);
    if (!structure)
        return;
    const _GET_POWER_MODE& reply = *command.getPayload();
    // Only the low byte of each word carries the modes.
    addSetBits(member(structure, "dwPowerModeOperational"), reply.dwPowerModeOperational & 0xFF, "Pending Power Mode",
               POWER_MODES);
    addSetBits(member(structure, "dwPowerModeConfigured"), reply.dwPowerModeConfigured & 0xFF, "Current Power Mode",
               POWER_MODES);
}

void ReadDeviceDiagnosticInfo::dumpSubsystemParameters(BMICDevice& device, NodePtr& parent)
{
    SenseControllerCommand<SenseSubsystemInformationTrait> command;
    const NodePtr structure = executeAndDump(command, device, "SUBSYSTEM_PARAMETERS", parent);
    if (!structure)
        return;
    const _SUBSYSTEM_PARAMETERS& reply = *command.getPayload();
    DiagnosticTree::annotate(member(structure, "sHBAFirmwareRev"),
                             DiagnosticTree::meaning(AC::ATTR_NAME_PRASK_HBA_FIRMWARE_REV,
                                                     revisionText(reinterpret_cast<const char*>(reply.sHBAFirmwareRev))));
    DiagnosticTree::annotate(
        member(structure, "sHBAModeOptionROMRev"),
        DiagnosticTree::meaning(AC::ATTR_NAME_PRASK_HBA_MODE_OPTION_ROM_REV,
                                revisionText(reinterpret_cast<const char*>(reply.sHBAModeOptionROMRev))));
}

} // namespace Operations
