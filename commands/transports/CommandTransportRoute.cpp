/*
 * Implements the route's sends by handing each request to the matching CommandCache call inside
 * timed. timed returns the send's result and, only with profiling on, logs a label built from the
 * request. The controller and SCSI reads turn their CacheMode into the cache's two flags and shape
 * their result through readCompletion. SMP, logical IO and ATA report delivery plus the request's
 * low-level code, and NVMe reports delivery alone.
 */
#include "commands/transports/CommandTransportRoute.h"

#include "commands/SenseData.h"
#include "commands/transports/CommandCache.h"
#include "common/DebugLog.h"
#include "common/Timer.h"
#include "commands/transports/StorageAdapterIterator.h"
#include "structures/CommandProfiling.h"

#include <cstdio>

namespace {

// Runs one send under a processor-time stopwatch; with profiling on, logs
// "<what> took <seconds> seconds". The label is made only when it is logged.
template <typename Send, typename Label>
auto timed(int mask, Send send, Label label) -> decltype(send())
{
    Timer timer;
    // The stopwatch spans the whole cache call, so a read answered from memory is timed as well.
    const auto result = send();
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
    // For example, opcode 5 gives "BMIC Opcode 0x05".
    std::snprintf(text, sizeof text, "%s 0x%02X", what, code);
    return text;
}

std::string plain(const char* what)
{
    return what;
}

using namespace Interface::SysMod::Command;

// Whether the cache may look a read up, and keep a missed reply.
bool bypasses(CacheMode mode)
{
    // Any mode other than these two both looks up and keeps the reply. BYPASS passes bypassCache
    // as true, and LOOK_UP_ONLY passes noCacheUpdate as true.
    return mode == CacheMode::BYPASS;
}

bool keepsNoReply(CacheMode mode)
{
    return mode == CacheMode::LOOK_UP_ONLY;
}

// A request without statuses of its own: whether it was delivered, and the low-level code.
template <typename Request>
CompletionStatus lowLevelCompletion(bool delivered, const Request& request)
{
    CompletionStatus status;
    status.delivered = delivered;
    // This is read after the send has run, so it holds whatever the send left in the request.
    status.lowLevel = request.lowLevelStatus;
    return status;
}

} // namespace

bool CommandTransportRoute::listStorageAdapters(StorageAdapterIterator& adapters)
{
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    // Fills the iterator's four lists in place; the result is true whatever the scan found.
    CommandCache::discoverStorageAdapters(adapters.m_controllers, adapters.m_csmiHbas, adapters.m_nvmeDevices,
                                          adapters.m_otherAdapters, predicate);
    return true;
}

CompletionStatus CommandTransportRoute::sendBMIC(const ParsedDeviceAddress& address, BMICRequest& request, CacheMode mode)
{
    return timed(
        LOG_BMIC,
        [&] { return readCompletion(CommandCache::sendBMIC(address, request, bypasses(mode), keepsNoReply(mode)), request); },
        [&] { return withCode("BMIC Opcode", request.opcode); });
}

CompletionStatus CommandTransportRoute::sendSCSI(const ParsedDeviceAddress& address, SCSIRequest& request, CacheMode mode)
{
    // A missing or empty CDB is labelled with code 0 instead of reading cdb[0].
    return timed(
        LOG_GENERAL,
        [&] { return readCompletion(CommandCache::sendSCSI(address, request, bypasses(mode), keepsNoReply(mode)), request); },
        [&] { return withCode("SCSI Command", request.cdb && request.cdbLength != 0 ? request.cdb[0] : 0); });
}

CompletionStatus CommandTransportRoute::sendSMP(const ParsedDeviceAddress& address, SMPRequest& request)
{
    return timed(
        LOG_GENERAL, [&] { return lowLevelCompletion(CommandCache::sendSMP(address, request), request); },
        [&] { return withCode("SMP Command", request.function); });
}

bool CommandTransportRoute::rescan(const ParsedDeviceAddress& address)
{
    // Rescans skip the stopwatch, so profiling never logs them.
    return CommandCache::rescanDevice(address);
}

CompletionStatus CommandTransportRoute::sendATA(const ParsedDeviceAddress& address, ATARequest& request, CacheMode mode)
{
    return timed(
        LOG_GENERAL,
        [&] {
            // The mode reaches the cache call but changes nothing there. The SCSI status is added
            // after the send, on top of the low-level fields.
            CompletionStatus status = lowLevelCompletion(
                CommandCache::sendATA(address, request, bypasses(mode), keepsNoReply(mode)), request);
            status.scsiStatus = request.scsiStatus;
            return status;
        },
        [] { return plain("ATA Command"); });
}

bool CommandTransportRoute::sendCSMI(const ParsedDeviceAddress& address, const unsigned char& action)
{
    return timed(
        LOG_GENERAL, [&] { return CommandCache::sendCSMI(address, action); }, [] { return plain("CSMI Command"); });
}

CompletionStatus CommandTransportRoute::sendNVMe(const ParsedDeviceAddress& address, NVMERequest& request)
{
    return timed(
        LOG_GENERAL,
        [&] {
            CompletionStatus status;
            // Only delivery is reported; none of the NVMe request's fields reach the status.
            status.delivered = CommandCache::sendNVMe(address, request);
            return status;
        },
        [] { return plain("NVME Command"); });
}

CompletionStatus CommandTransportRoute::sendLogicalIO(const ParsedDeviceAddress& address, LogicalIORequest& request)
{
    return timed(
        LOG_GENERAL, [&] { return lowLevelCompletion(CommandCache::sendLogicalIO(address, request), request); },
        [] { return plain("Logical IO Command"); });
}
