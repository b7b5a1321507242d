#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"
#include "emulator/replies/ByteFields.h"

#include <algorithm>

// The controller's diagnostic pages: cache configuration status, expansion ability, drive erase
// progress, surface analysis, MNP status and power mode (the maintenance record, which a SET
// changes, is answered in MaintenanceCommands.cpp). The logical-drive information reads the cache,
// erase and surface pages too. Replies of controllers beyond 32 logical or
// 128 physical drives carry their extended per-drive arrays after the fixed part and announce
// the longer total, so a first read of the fixed size is followed by a second of the whole
// length.
namespace Emu {

namespace {

const uint16_t BATTERY_LOW = 1;
const unsigned CACHE_READ_PERCENT = 10;
const unsigned SURFACE_DELAY = 30; // tenths of the controller's unit
const unsigned MNP_DELAY = 30;     // minutes; not the operation's default, so tests tell them apart
const uint8_t PARITY_COMPLETE = 0x05; // completed and not started: an initialised volume
const uint8_t PARITY_INITIALIZING = 0x00;
// An erase-state word: state (bits 0-2), sanitize method (3-4), pattern (5-7) and percentage
// (8-14).
const uint16_t QUEUED = 1, ERASING = 2, ERASE_FAILED = 4;
const uint16_t BLOCK_ERASE = 1, OVERWRITE = 2;
const uint16_t PATTERN_2 = 1, SANITIZE_PATTERN = 5;

uint16_t eraseWord(unsigned state, unsigned method, unsigned pattern, unsigned percent)
{
    return static_cast<uint16_t>(state | method << 3 | pattern << 5 | (percent & 0x7F) << 8);
}

std::vector<uint8_t> words(const std::vector<uint64_t>& values, size_t width)
{
    std::vector<uint8_t> bytes(values.size() * width, 0);
    for (size_t i = 0; i < values.size(); ++i)
        Bytes::putLe(bytes, i * width, values[i], width);
    return bytes;
}

std::vector<uint8_t> logicalMap(const ControllerModel& m, bool (*selected)(const LogicalDriveInfo&))
{
    std::vector<uint8_t> map((m.config().limits.maxLogical + 7) / 8, 0);
    for (const auto& ld : m.logicalDrives())
        if (ld.first / 8 < map.size() && selected(ld.second))
            map[ld.first / 8] |= static_cast<uint8_t>(1u << (ld.first % 8));
    return map;
}

bool everyDrive(const LogicalDriveInfo&)
{
    return true;
}

} // namespace

// Memory sizes in KiB shifted as the module says, or by the least shift that makes the total fit
// its 16-bit member.
BmicReply cacheConfigStatusReply(const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    const size_t fixed = registeredSize("CACHE_CONFIG_STATUS");
    const bool cache = c.cache.mb != 0;
    const bool battery = cache && c.cache.battery != "absent";
    const bool batteryFailed = cache && c.cache.battery == "failed";
    // Without a cache module, or with its battery failed, no logical drive is cached.
    const std::vector<uint8_t> disabled = cache && !batteryFailed ? std::vector<uint8_t>(logicalMap(m, everyDrive).size(), 0)
                                                                  : logicalMap(m, everyDrive);
    BmicReply r("CACHE_CONFIG_STATUS", m.extendedLogical() ? fixed + disabled.size() : fixed);
    r.set("dwCacheDisabledMap", mapWord(disabled));
    r.set("bDisableFlag", cache && !batteryFailed ? 0 : 1);
    r.set("bMaxErrorLogEntries", 16);
    r.set("wMaximumLogicalDevicesSupported", c.limits.maxLogical);
    r.set("dwFixedStructureLength", fixed);
    if (m.extendedLogical()) {
        r.set("wOffsetToExtendedCacheDisabledMap", fixed);
        r.setAt(fixed, disabled);
    }
    r.set("dwTotalStructureLength", r.size());
    if (!cache)
        return r;
    const unsigned shift = c.cache.shift();
    const uint64_t total = (static_cast<uint64_t>(c.cache.mb) * 1024) >> shift;
    r.set("bBoardPresent", 1);
    r.set("bMemorySizeShiftFactor", shift);
    r.set("wTotalMemorySize", total);
    r.set("wTotalAvailableMemorySize", total);
    r.set("wReadCacheSize", total * CACHE_READ_PERCENT / 100);
    r.set("wWriteCacheSize", total - total * CACHE_READ_PERCENT / 100);
    r.set("bPercentReadCache", CACHE_READ_PERCENT);
    r.set("bPercentWriteCache", 100 - CACHE_READ_PERCENT);
    r.set("bDefaultPercentReadCache", CACHE_READ_PERCENT);
    r.set("bDefaultPercentWriteCache", 100 - CACHE_READ_PERCENT);
    r.set("bCacheSupportFlags", 0x24);
    r.set("bCacheAutoRev", 1);
    uint32_t flags = 0x10000; // a flash-backed module
    if (!batteryFailed && !m.logicalDrives().empty())
        flags |= 0x1;
    if (batteryFailed) {
        flags |= 0x2;
        r.set("wCacheDisableCode", BATTERY_LOW);
    }
    r.set("dwCacheFlags", flags);
    if (!battery) {
        r.set("wNonBatteryBackedMemorySize", total);
        return r;
    }
    r.set("wBatteryCount", 1);
    r.set("wInstalledBatteries", 1);
    r.set("wBatteryStatus", c.cache.battery == "ok" ? 1 : 0);
    r.set("wFailedBatteries", batteryFailed ? 1 : 0);
    return r;
}

BmicReply expansionAbilityReply(const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    const size_t fixed = registeredSize("SENSE_EXPANSION_ABILITY");
    // One status per logical drive: 0 for a configured drive, 1 for a number without one.
    std::vector<uint8_t> statuses(c.limits.maxLogical, 1);
    for (const auto& ld : m.logicalDrives())
        if (ld.first < statuses.size())
            statuses[ld.first] = ld.second.ld->status == "failed" ? 2 : 0;
    BmicReply r("SENSE_EXPANSION_ABILITY", m.extendedLogical() ? fixed + statuses.size() : fixed);
    // Bit 5: transformations survive a power loss, which takes a cache module with its battery.
    const bool backed = c.cache.mb != 0 && c.cache.battery != "absent";
    r.set("dwSupportFlags", 0x1F | (backed ? 0x20 : 0));
    r.set("dwExpansionMemorySize", static_cast<uint64_t>(c.cache.mb) * 1024); // KiB, as the cache sizes
    r.setBytes("pbTransformationCapabilityStatus", statuses);
    r.set("wMaximumLogicalDevicesSupported", c.limits.maxLogical);
    r.set("dwFixedStructureLength", fixed);
    if (m.extendedLogical()) {
        r.set("wOffsetToExtendedTransformationCapabilityStatus", fixed);
        r.setAt(fixed, statuses);
    }
    r.set("dwTotalStructureLength", r.size());
    return r;
}

uint16_t driveEraseWord(const Model::SanitizeState& s)
{
    const unsigned state = s.state == "running" ? ERASING : s.state == "queued" ? QUEUED : ERASE_FAILED;
    return eraseWord(state, s.state == "running" ? BLOCK_ERASE : OVERWRITE, SANITIZE_PATTERN, s.percent);
}

// The two erase-state arrays always follow the fixed part, one word per drive the controller
// supports; the drives the controller sanitizes and the logical drives being erased have theirs set.
BmicReply eraseStateReply(const ControllerModel& m)
{
    const Model::Limits& limits = m.config().limits;
    const size_t fixed = registeredSize("ERASE_STATE");
    BmicReply r("ERASE_STATE", fixed + 2 * limits.maxPhysical + 2 * limits.maxLogical);
    std::vector<uint64_t> drives(limits.maxPhysical, 0);
    for (const PhysicalDevice& p : m.devices())
        if (p.drive != nullptr && p.drive->sanitize && p.drive->sanitize->byController && p.number < drives.size())
            drives[p.number] = driveEraseWord(*p.drive->sanitize);
    r.setAt(fixed, words(drives, 2));
    r.set("wOffsetToPhysicalDriveEraseState", fixed);
    r.set("wOffsetToLogicalDriveEraseState", fixed + 2 * limits.maxPhysical);
    r.set("wMaximumPhysicalDevicesSupported", limits.maxPhysical);
    r.set("wMaximumLogicalDevicesSupported", limits.maxLogical);
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", 22);
    r.set("bSupportFlags", 0x03);
    std::vector<uint64_t> states(limits.maxLogical, 0);
    for (const auto& ld : m.logicalDrives())
        if (ld.first < states.size() && ld.second.ld->status == "erasing")
            states[ld.first] = eraseWord(ERASING, 0, PATTERN_2, std::min(ld.second.ld->progress, 100u));
    r.setAt(fixed + 2 * limits.maxPhysical, words(states, 2));
    return r;
}

// Parity initialised on every volume but one still initialising (status "rpi"), whose share
// done is its progress. The 32-entry arrays of the fixed part hold the first volumes; beyond 32
// logical or 128 physical drives the extended arrays follow the fixed part, and the share of
// parity initialised always does.
BmicReply surfaceStatusReply(const ControllerModel& m)
{
    const Model::Limits& limits = m.config().limits;
    const size_t fixed = registeredSize("SURFACE_STATUS");
    const size_t count = limits.maxLogical;
    std::vector<uint64_t> status(count, 0), passTime(count, 0), passCount(count, 0), percent(count, 0);
    unsigned current = 0;
    for (const auto& ld : m.logicalDrives()) {
        if (ld.first >= count)
            continue;
        const bool initializing = ld.second.ld->status == "rpi";
        status[ld.first] = initializing ? PARITY_INITIALIZING : PARITY_COMPLETE;
        percent[ld.first] = initializing ? ld.second.ld->progress : 100;
        passTime[ld.first] = 3600 * (ld.first + 1);
        passCount[ld.first] = 12;
        if (initializing)
            current = ld.first;
    }
    const std::vector<uint64_t> none(count, 0);
    struct Array {
        const char* offset;
        const std::vector<uint64_t>* values;
        size_t width;
    };
    std::vector<Array> arrays;
    if (m.extendedLogical())
        arrays = {{"dwOffsetToExtendedSurfaceAnalysisStatus", &status, 2},
                  {"dwOffsetToExtendedSurfaceAnalysisPassTime", &passTime, 4},
                  {"dwOffsetToExtendedSurfaceAnalysisPassCount", &passCount, 4},
                  {"dwOffsetToExtendedControllerResets", &none, 2},
                  {"dwOffsetToExtendedBlocksReassigned", &none, 4},
                  {"dwOffsetToExtendedInconsistentBlock", &none, 8}};
    arrays.push_back({"dwOffsetToExtendedInitializationPercentComplete", &percent, 1});
    size_t tail = 0;
    for (const Array& array : arrays)
        tail += count * array.width;
    const size_t physical = m.extendedPhysical() ? limits.maxPhysical : 0;
    BmicReply r("SURFACE_STATUS", fixed + tail + physical * 8);
    for (size_t i = 0; i < count && i < 32; ++i) {
        r.set("pdwSurfaceAnalysisPassTime[" + std::to_string(i) + "]", passTime[i]);
        r.set("pdwSurfaceAnalysisPassCount[" + std::to_string(i) + "]", passCount[i]);
        r.set("pbBigSurfaceAnalysisStatus[" + std::to_string(i) + "]", status[i]);
    }
    r.set("wCurrentVolume", current);
    r.set("bInitializationPercentageComplete", percent.empty() ? 0 : percent[current]);
    r.set("wSurfaceDelay", SURFACE_DELAY);
    r.set("wMaximumLogicalDevicesSupported", limits.maxLogical);
    r.set("wMaximumPhysicalDevicesSupported", limits.maxPhysical);
    // Older firmware's fixed part ends before the parallel scan members.
    r.set("dwFixedStructureLength", m.currentFirmware() ? 1448 : 1400);
    r.set("bMaxParallelScanLimit", 4);
    r.set("bCurrentParallelScanLimit", 2);
    size_t at = fixed;
    for (const Array& array : arrays) {
        r.set(array.offset, at).setAt(at, words(*array.values, array.width));
        at += count * array.width;
    }
    if (physical != 0)
        r.set("dwOffsetToExtendedCurrentBlock", at);
    r.set("dwTotalStructureLength", r.size());
    return r;
}

BmicReply mnpStatusReply(const ControllerModel&)
{
    BmicReply r("MNP_STATUS");
    r.set("wMNPDelay", MNP_DELAY);
    return r;
}

BmicReply powerModeReply(const ControllerModel&)
{
    const uint32_t PERFORMANT = 0x4;
    BmicReply r("GET_POWER_MODE");
    r.set("dwPowerModeOperational", PERFORMANT);
    r.set("dwPowerModeConfigured", PERFORMANT);
    return r;
}

void addDiagnosticPageCommands(BmicTable& table)
{
    typedef BmicReply (*Builder)(const ControllerModel&);
    const struct {
        uint8_t opcode;
        Builder build;
    } pages[] = {
        {0x59, expansionAbilityReply}, {0x70, surfaceStatusReply}, {0x72, mnpStatusReply},
        {0xE5, eraseStateReply},       {0xEE, powerModeReply},
    };
    for (const auto& page : pages) {
        const Builder build = page.build;
        table.on(page.opcode, [build](EmuController& c, const BmicCall& call, ScsiReply& reply) {
            return senseReply(call, reply, build(c.model()).bytes());
        });
    }
    // Page 0 of 0xC1; its other pages are the per-volume cache pages.
    table.on(0xC1, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return (call.fields.index & 0xFF) == 0 && senseReply(call, reply, cacheConfigStatusReply(c.model()).bytes());
    });
}

} // namespace Emu
