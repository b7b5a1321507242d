#include "commands/transports/CommandTransportRoute.h"

#include "commands/ATACommand.h"
#include "commands/BmicCommand.h"
#include "commands/LogicalIOCommand.h"
#include "commands/NVMECommand.h"
#include "commands/SMPCommand.h"
#include "commands/ScsiCommand.h"
#include "commands/transports/CommandCache.h"
#include "common/DebugLog.h"
#include "common/Timer.h"
#include "structures/StructureRegistry.h"
#include "commands/transports/StorageAdapterIterator.h"

#include <cstdio>

namespace {

// Runs one send under a processor-time stopwatch; with profiling on, logs
// "<what> took <seconds> seconds". The label is made only when it is logged.
template <typename Send, typename Label>
bool timed(int mask, Send send, Label label)
{
    Timer timer;
    const bool result = send();
    if (Interface::CommandMod::getEnableProfiling()) {
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
        DebugLogPrintf(mask, "%s took %s seconds", label().c_str(), seconds);
    }
    return result;
}

std::string withCode(const char* what, unsigned code)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%02X", what, code);
    return text;
}

std::string plain(const char* what)
{
    return what;
}

// The caching sends of controller and SCSI commands: delivered, and with a zero SCSI status.
template <typename Request, typename Command>
bool sentCleanly(bool (*send)(const std::string&, Request&, bool, bool), const std::string& address,
                 Command& command)
{
    Request& request = command.getRequest();
    return send(address, request, command.getBypassCache(), command.getNoCacheUpdate()) && request.scsiStatus == 0;
}

} // namespace

bool CommandTransportRoute::listStorageAdapters(StorageAdapterIterator& adapters)
{
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    CommandCache::discoverStorageAdapters(adapters.m_controllers, adapters.m_csmiHbas, adapters.m_nvmeDevices,
                                          adapters.m_otherAdapters, predicate);
    return true;
}

bool CommandTransportRoute::sendBMIC(const std::string& address, BmicCommand& command)
{
    return timed(
        LOG_BMIC, [&] { return sentCleanly(&CommandCache::sendBMIC, address, command); },
        [&] { return withCode("BMIC Opcode", command.getRequest().opcode); });
}

bool CommandTransportRoute::sendSCSI(const std::string& address, ScsiCommand& command)
{
    const Interface::SysMod::Command::SCSIRequest& request = command.getRequest();
    return timed(
        LOG_GENERAL, [&] { return sentCleanly(&CommandCache::sendSCSI, address, command); },
        [&] { return withCode("SCSI Command", request.cdb && request.cdbLength != 0 ? request.cdb[0] : 0); });
}

bool CommandTransportRoute::sendSMP(const std::string& address, SMPCommand& command)
{
    Interface::SysMod::Command::SMPRequest& request = command.getRequest();
    return timed(
        LOG_GENERAL, [&] { return CommandCache::sendSMP(address, request); },
        [&] { return withCode("SMP Command", request.function); });
}

bool CommandTransportRoute::rescan(const std::string& address)
{
    return CommandCache::rescanDevice(address);
}

bool CommandTransportRoute::sendATA(const std::string& address, ATACommand& command)
{
    return timed(
        LOG_GENERAL,
        [&] {
            return CommandCache::sendATA(address, *command.getRequest(), command.getBypassCache(),
                                         command.getNoCacheUpdate());
        },
        [] { return plain("ATA Command"); });
}

bool CommandTransportRoute::sendCSMI(const std::string& address, const unsigned char& action)
{
    return timed(
        LOG_GENERAL, [&] { return CommandCache::sendCSMI(address, action); }, [] { return plain("CSMI Command"); });
}

bool CommandTransportRoute::sendNVMe(const std::string& address, NVMECommand& command)
{
    return timed(
        LOG_GENERAL, [&] { return CommandCache::sendNVMe(address, *command.getRequest()); },
        [] { return plain("NVME Command"); });
}

bool CommandTransportRoute::sendLogicalIO(const std::string& address, LogicalIOCommand& command)
{
    Interface::SysMod::Command::LogicalIORequest& request = command.getRequest();
    return timed(
        LOG_GENERAL,
        [&] { return CommandCache::sendLogicalIO(address, request) && request.lowLevelStatus == 0; },
        [] { return plain("Logical IO Command"); });
}
