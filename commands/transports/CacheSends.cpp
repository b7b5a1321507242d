#include "commands/RetryableStatus.h"
#include "commands/transports/CacheKeys.h"
#include "commands/transports/CommandCache.h"
#include "sysmod/transport/SendEntryPoints.h"

#include <algorithm>
#include <cstring>

namespace CommandCache {

namespace {

using namespace Interface::SysMod::Command;
using Detail::_CACHE_STATE;

// The controller's data-overrun status: the command classes read it as success.
const std::uint16_t DATA_OVERRUN = 3;

// What differs between the controller-command and the SCSI store.
struct BmicFamily {
    typedef BMICRequest Request;
    typedef unsigned long long Key;
    typedef Detail::_BMIC_READ_CACHE Stored;

    static std::map<Key, Stored>& store(_CACHE_STATE& entry) { return entry.bmicReads; }
    static Key key(const ParsedDeviceAddress&, const Request& request) { return Detail::bmicKey(request); }
    static bool sameExtras(const Stored& stored, const Request& request)
    {
        return stored.blockCount == request.blockCount;
    }
    static void keepExtras(Stored& stored, const Request& request) { stored.blockCount = request.blockCount; }
    static bool send(const ParsedDeviceAddress& address, Request& request)
    {
        return Interface::SysMod::SendBMICCommand(address, request);
    }
};

struct ScsiFamily {
    typedef SCSIRequest Request;
    typedef Detail::_SCSI_KEY Key;
    typedef Detail::_SCSI_READ_CACHE Stored;

    static std::map<Key, Stored>& store(_CACHE_STATE& entry) { return entry.scsiReads; }
    static Key key(const ParsedDeviceAddress& address, const Request& request) { return Detail::scsiKey(address, request); }
    static bool sameExtras(const Stored&, const Request&) { return true; }
    static void keepExtras(Stored&, const Request&) {}
    static bool send(const ParsedDeviceAddress& address, Request& request)
    {
        return Interface::SysMod::SendSCSICommand(address, request);
    }
};

// A request whose lengths promise buffers it does not have can be neither answered nor kept.
template <typename Request>
bool buffersPresent(const Request& request)
{
    return (request.dataLength == 0 || request.data) && (request.senseLength == 0 || request.sense);
}

std::string bytesOf(const void* data, std::uint32_t length)
{
    return length == 0 ? std::string() : std::string(static_cast<const char*>(data), length);
}

void copyOut(void* target, const std::string& source, std::uint32_t length)
{
    if (length != 0)
        std::memcpy(target, source.data(), length);
}

// The length of the bytes without their trailing zero ones.
std::uint32_t withoutTrailingZeros(const void* data, std::uint32_t length)
{
    static const unsigned char zeros[64] = {};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (length >= sizeof zeros && std::memcmp(bytes + length - sizeof zeros, zeros, sizeof zeros) == 0)
        length -= sizeof zeros;
    while (length != 0 && bytes[length - 1] == 0)
        --length;
    return length;
}

// The first `length` bytes of a stored reply's data, its trailing zeros put back.
void copyOutData(void* target, const std::string& stored, std::uint32_t length)
{
    const std::uint32_t held = std::min<std::uint32_t>(static_cast<std::uint32_t>(stored.size()), length);
    if (held != 0)
        std::memcpy(target, stored.data(), held);
    if (length > held)
        std::memset(static_cast<unsigned char*>(target) + held, 0, length - held);
}

template <typename Family>
bool isHit(const typename Family::Stored& stored, const typename Family::Request& request)
{
    return stored.dataLength >= request.dataLength && stored.sense.size() == request.senseLength
        && Family::sameExtras(stored, request);
}

// The stored reply, cut to what the request asked for; a cut reply reads as an overrun.
template <typename Family>
void answer(const typename Family::Stored& stored, typename Family::Request& request)
{
    copyOutData(request.data, stored.data, request.dataLength);
    if (stored.dataLength == request.dataLength) {
        copyOut(request.sense, stored.sense, request.senseLength);
        request.scsiStatus = stored.scsiStatus;
        request.commandStatus = stored.commandStatus;
        return;
    }
    if (request.senseLength != 0)
        std::memset(request.sense, 0, request.senseLength);
    request.scsiStatus = 0;
    request.commandStatus = DATA_OVERRUN;
}

template <typename Family>
void keep(_CACHE_STATE& entry, const typename Family::Key& key, const typename Family::Request& request)
{
    typename Family::Stored& stored = Family::store(entry)[key];
    stored.data = bytesOf(request.data, withoutTrailingZeros(request.data, request.dataLength));
    stored.dataLength = request.dataLength;
    stored.sense = bytesOf(request.sense, request.senseLength);
    stored.scsiStatus = request.scsiStatus;
    stored.commandStatus = request.commandStatus;
    Family::keepExtras(stored, request);
}

// The entry that answers the request or keeps its reply: only data-in reads with their buffers,
// to a controller whose entry is enabled, unless the command bypasses the cache. Anything else
// sent to that controller empties its entry first. Null when the cache takes no part.
template <typename Family>
_CACHE_STATE* cachingEntry(const ParsedDeviceAddress& address, const typename Family::Request& request, bool bypassCache)
{
    _CACHE_STATE* entry = Detail::servingEntry(address);
    if (!entry)
        return nullptr;
    if (request.direction != DIRECTION_IN) {
        Detail::emptyEntry(*entry);
        return nullptr;
    }
    return !bypassCache && buffersPresent(request) ? entry : nullptr;
}

// The lock is let go while the command is in flight and taken again to keep the reply, in
// whatever entry the address has by then.
template <typename Family>
bool cachedSend(const ParsedDeviceAddress& address, typename Family::Request& request, bool bypassCache, bool noCacheUpdate)
{
    typename Family::Key key{};
    bool useCache = false;
    {
        Detail::CacheLock lock(Detail::cacheMutex());
        _CACHE_STATE* entry = cachingEntry<Family>(address, request, bypassCache);
        useCache = entry != nullptr;
        if (useCache) {
            key = Family::key(address, request);
            auto& store = Family::store(*entry);
            const auto found = store.find(key);
            if (found != store.end() && isHit<Family>(found->second, request)) {
                answer<Family>(found->second, request);
                return true;
            }
        }
    }
    const bool sent = Family::send(address, request);
    if (!useCache || !sent || noCacheUpdate
        || isTransientCompletion(request.scsiStatus, request.sense, request.senseLength))
        return sent;
    Detail::CacheLock lock(Detail::cacheMutex());
    if (_CACHE_STATE* entry = Detail::servingEntry(address))
        keep<Family>(*entry, key, request);
    return true;
}

} // namespace

bool sendBMIC(const ParsedDeviceAddress& address, BMICRequest& request, bool bypassCache, bool noCacheUpdate)
{
    return cachedSend<BmicFamily>(address, request, bypassCache, noCacheUpdate);
}

bool sendSCSI(const ParsedDeviceAddress& address, SCSIRequest& request, bool bypassCache, bool noCacheUpdate)
{
    return cachedSend<ScsiFamily>(address, request, bypassCache, noCacheUpdate);
}

bool sendSMP(const ParsedDeviceAddress& address, SMPRequest& request)
{
    return Interface::SysMod::SendSMPCommand(address, request);
}

bool sendLogicalIO(const ParsedDeviceAddress& address, LogicalIORequest& request)
{
    return Interface::SysMod::SendLogicalIOCommand(address, request);
}

bool sendNVMe(const ParsedDeviceAddress& address, NVMERequest& request)
{
    return Interface::SysMod::SendNVMeCommand(address, request);
}

bool sendCSMI(const ParsedDeviceAddress& address, const unsigned char& action)
{
    return Interface::SysMod::SendCSMICommand(address, action);
}

bool sendATA(const ParsedDeviceAddress& address, ATARequest& request, bool, bool)
{
    return Interface::SysMod::SendATACommand(address, request);
}

bool rescanDevice(const ParsedDeviceAddress& address)
{
    return Interface::SysMod::RescanDevice(address);
}

} // namespace CommandCache
