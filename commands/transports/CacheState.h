#pragma once

#include "common/Containers.h"
#include "sysmod/requests/DeviceAddress.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The reply cache's own records, shared by its source files and nobody else.
namespace CommandCache {
namespace Detail {

// A stored reply's data is kept without its trailing zero bytes: replies are read into
// zero-filled buffers far larger than most answers (a mode sense's 63 KiB), and the cache
// keeps one per device.
struct _BMIC_READ_CACHE {
    std::string data;           // the reply up to its last nonzero byte
    std::uint32_t dataLength = 0; // the stored reply's length; the bytes past `data` are zero
    std::string sense;
    std::uint32_t blockCount = 0;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

struct _SCSI_READ_CACHE {
    std::string data;             // as in _BMIC_READ_CACHE
    std::uint32_t dataLength = 0;
    std::string sense;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

// Tag 'S', the device's 8 address bytes, the CDB with its allocation length cleared.
typedef std::array<std::uint8_t, 25> _SCSI_KEY;

struct LogicalDeviceCache {
    bool cached = false;
    Common::list<std::string> addresses;
    Common::map<unsigned short, std::string> byNumber;
};

struct _CACHE_STATE {
    bool enabled = false;
    std::map<unsigned long long, _BMIC_READ_CACHE> bmicReads;
    std::map<_SCSI_KEY, _SCSI_READ_CACHE> scsiReads;
    bool unmaskedDevicesCached = false;
    Common::map<unsigned short, Common::list<std::string>> unmaskedDevices;
    LogicalDeviceCache logicalDevices;
    bool storageVolumesCached = false;
    Common::list<std::string> storageVolumes;
};

struct GlobalDiscoveryCache {
    bool cached = false;
    Common::list<std::string> arrayControllers;
    Common::list<std::string> csmiAdapters;
    Common::list<std::string> nvmeDevices;
    Common::list<std::string> otherAdapters;
};

// By cache key.
typedef std::map<std::string, _CACHE_STATE> DeviceTable;

// Guards the table, the adapter lists and the two switches. Never held while a command is
// in flight: a send may wait for another thread's send (a controller's event notification).
std::recursive_mutex& cacheMutex();
typedef std::lock_guard<std::recursive_mutex> CacheLock;

DeviceTable& deviceTable();
GlobalDiscoveryCache& globalLists();

// With the cache lock held: the entry of the address's cache key; null when there is none.
_CACHE_STATE* findEntry(const std::string& address);
_CACHE_STATE* findEntryByKey(const std::string& cacheKey);
// The entry, when the cache is on and the entry exists and is enabled; else null. The sends give
// the address parsed, the scans as text.
_CACHE_STATE* servingEntry(const ParsedDeviceAddress& address);
_CACHE_STATE* servingEntry(const std::string& address);
// Drops the entry's stored replies and scans; its flag stays.
void emptyEntry(_CACHE_STATE& entry);

} // namespace Detail
} // namespace CommandCache
