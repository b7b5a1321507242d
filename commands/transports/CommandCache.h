#pragma once

#include "common/Containers.h"
#include "sysmod/discovery/StorageAdapterDiscovery.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/requests/Requests.h"

#include <string>

// The command reply cache: between the concrete transports and the operating-system send
// entry points it answers repeated reads from memory. Per array controller (every device
// behind one controller shares its entry, found through the cache key of an address record)
// it keeps the replies of data-in controller and SCSI commands and the results of three
// scans; once per process it keeps the storage-adapter lists, and creates the controllers'
// entries when it first fills them. Any other controller or SCSI command through the cache
// empties the controller's entry before it is sent. A reply whose status says "try again"
// (unit attention, becoming ready, busy, task set full) is never kept, so a retry is really
// sent again.
//
// Every address argument is a device address record; the sends take it parsed, as the device's
// transport carries it. The state is process-wide and unguarded:
// one thread at a time sends, discovers or changes the settings.

// The cache as a whole; false at process start.
extern bool g_commandCacheEnabled;
// Whether a controller entry starts enabled; read only when an entry is created.
extern bool g_defaultCacheFlag;

namespace CommandCache {

bool isEnabled();
// A change empties the per-device table; switching off also clears the default flag. The
// adapter lists are kept.
void setEnabled(bool value);
bool isDeviceDefaultEnabled();
void setDeviceDefaultEnabled(bool value);

bool hasDeviceEntry(const std::string& address);
bool isDeviceCacheEnabled(const std::string& address);
// Stored replies only: stored scans do not count.
bool hasCachedReads(const std::string& address);
void createDeviceEntry(const std::string& address);
// Nothing happens without an entry or when the flag already has the value.
void setDeviceEnabledIfChanged(const std::string& address, bool value);
// Disabling drops the entry's stored replies and scans first.
void setDeviceEnabled(const std::string& address, bool value);
// Empties an existing, enabled entry.
void clearDevice(const std::string& address);
// Drops the entry's stored replies and scans; the entry and its flag stay.
void invalidateDevice(const std::string& address);

// The caching sends. bypassCache neither looks up nor stores; noCacheUpdate looks up but
// keeps a missed reply out of the store. A hit answers true without sending.
bool sendBMIC(const ParsedDeviceAddress& address, Interface::SysMod::Command::BMICRequest& request, bool bypassCache,
              bool noCacheUpdate);
bool sendSCSI(const ParsedDeviceAddress& address, Interface::SysMod::Command::SCSIRequest& request, bool bypassCache,
              bool noCacheUpdate);

// Never cached, never invalidating: straight to the operating-system layer.
bool sendSMP(const ParsedDeviceAddress& address, Interface::SysMod::Command::SMPRequest& request);
bool sendLogicalIO(const ParsedDeviceAddress& address, Interface::SysMod::Command::LogicalIORequest& request);
bool sendNVMe(const ParsedDeviceAddress& address, Interface::SysMod::Command::NVMERequest& request);
bool sendCSMI(const ParsedDeviceAddress& address, const unsigned char& action);
// ATA replies are never kept; both flags are accepted and ignored.
bool sendATA(const ParsedDeviceAddress& address, Interface::SysMod::Command::ATARequest& request, bool bypassCache,
             bool noCacheUpdate);
bool rescanDevice(const ParsedDeviceAddress& address);

// The storage adapters, scanned once per process while the cache is on (later calls get the
// same lists whatever predicate they pass); with the cache off every call scans.
void discoverStorageAdapters(Common::list<std::string>& arrayControllers, Common::list<std::string>& csmiAdapters,
                             Common::list<std::string>& nvmeDevices, Common::list<std::string>& otherAdapters,
                             Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);

// The three scans of a controller, made once per enabled entry and then copied out; each
// replaces the caller's containers and returns how many records they hold.
int discoverStorageVolumes(const std::string& address, Common::list<std::string>& volumes);
int discoverCISSLogicalDevices(const std::string& address, Common::list<std::string>& addresses,
                               Common::map<unsigned short, std::string>& byNumber);
int discoverUnmaskedPhysicalDevices(const std::string& address,
                                    Common::map<unsigned short, Common::list<std::string>>& devices);

// Never cached: adds the "BMIC:" record of a logical-drive number the map lacks.
void resolveLogicalDriveAddress(const std::string& controller, unsigned short number,
                                Common::map<unsigned short, std::string>& byNumber);
// Never cached: appends a controller-access record for a device number of an array controller.
bool makeControllerBmicAddress(const std::string& controller, unsigned short number, unsigned short type,
                               Common::list<std::string>& records);

// Back to the state of process start: no entries, no adapter lists, both switches off.
void reset();

} // namespace CommandCache
