/*
 * Answers BMIC calls 0x70 and 0xE5 with surface-analysis and erase-state structures, built fresh
 * from the controller model on every call. Both are sized from the model's logical and physical
 * drive limits. Each lays its per-drive arrays after a fixed part and records each array's offset
 * and the total length in header fields. Logical drives numbered at or past the limit are left
 * out.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"
#include "emulator/replies/ByteFields.h"

#include <algorithm>

namespace Emu {

namespace {

// Where the per-logical-drive arrays of a surface status lie: in the structure's reserved tail,
// which holds them for any controller this emulator models.
const size_t SURFACE_ARRAYS = 2048;
const uint32_t PERCENT_ARRAY_READ = 1448; // a fixed length past the offset of the percentages
const uint8_t PARITY_COMPLETE = 0x05;     // completed and not started: an initialised volume
const uint8_t PARITY_INITIALIZING = 0x00;
const uint16_t ERASING = 2, PATTERN_2 = 1;

// Packs each value little-endian into width bytes: {5, 100} at width 2 gives 05 00 64 00.
std::vector<uint8_t> words(const std::vector<uint64_t>& values, size_t width)
{
    std::vector<uint8_t> bytes(values.size() * width, 0);
    for (size_t i = 0; i < values.size(); ++i)
        Bytes::putLe(bytes, i * width, values[i], width);
    return bytes;
}

BmicReply surfaceStatus(const ControllerModel& m)
{
    const size_t count = m.config().limits.maxLogical;
    std::vector<uint64_t> status(count, 0), passTime(count, 0), passCount(count, 0), percent(count, 0);
    unsigned current = 0;
    for (const auto& entry : m.logicalDrives()) {
        if (entry.first >= count)
            continue;
        // A drive whose status is "rpi" counts as initializing with its own progress; any other
        // drive reports complete at 100 percent.
        const bool initializing = entry.second.ld->status == "rpi";
        status[entry.first] = initializing ? PARITY_INITIALIZING : PARITY_COMPLETE;
        percent[entry.first] = initializing ? entry.second.ld->progress : 100;
        // Drive 2 gets 3600 * 3 = 10800.
        passTime[entry.first] = 3600 * (entry.first + 1);
        passCount[entry.first] = 12;
        // The last initializing drive the loop meets becomes wCurrentVolume; with none, it stays
        // 0.
        if (initializing)
            current = entry.first;
    }
    // Each drive takes 2 + 4 + 4 + 4 + 1 = 15 bytes across the five arrays below. With 64 drives
    // the tail ends at 2048 + 960 = 3008; the registered size is used when it is larger.
    const size_t tail = SURFACE_ARRAYS + count * (2 + 4 + 4 + 4 + 1);
    BmicReply r("SURFACE_STATUS", std::max(tail, registeredSize("SURFACE_STATUS")));
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", PERCENT_ARRAY_READ);
    r.set("wMaximumLogicalDevicesSupported", count);
    r.set("wMaximumPhysicalDevicesSupported", m.config().limits.maxPhysical);
    r.set("wCurrentVolume", current);
    r.set("bInitializationPercentageComplete", percent.empty() ? 0 : percent[current]);
    // The named fixed-part arrays are written for at most 32 drives; the extended arrays below
    // carry every drive.
    for (size_t i = 0; i < count && i < 32; ++i) {
        r.set("pdwSurfaceAnalysisPassTime[" + std::to_string(i) + "]", passTime[i]);
        r.set("pdwSurfaceAnalysisPassCount[" + std::to_string(i) + "]", passCount[i]);
        r.set("pbBigSurfaceAnalysisStatus[" + std::to_string(i) + "]", status[i]);
    }
    size_t at = SURFACE_ARRAYS;
    const struct {
        const char* field;
        const std::vector<uint64_t>& values;
        size_t width;
    } arrays[] = {{"dwOffsetToExtendedSurfaceAnalysisStatus", status, 2},
                  {"dwOffsetToExtendedSurfaceAnalysisPassTime", passTime, 4},
                  {"dwOffsetToExtendedSurfaceAnalysisPassCount", passCount, 4},
                  {"dwOffsetToExtendedBlocksReassigned", std::vector<uint64_t>(count, 0), 4},
                  {"dwOffsetToExtendedInitializationPercentComplete", percent, 1}};
    // The arrays lie end to end from 2048, and each offset field gets its array's start. With 64
    // drives: status 2048, pass time 2176, pass count 2432, blocks reassigned 2688, percent 2944.
    for (const auto& array : arrays) {
        r.set(array.field, at).setAt(at, words(array.values, array.width));
        at += count * array.width;
    }
    return r;
}

// The erase states of the physical drives (none erasing here) and of the logical drives.
BmicReply eraseState(const ControllerModel& m)
{
    const size_t fixed = registeredSize("ERASE_STATE");
    const size_t physical = m.config().limits.maxPhysical, logical = m.config().limits.maxLogical;
    BmicReply r("ERASE_STATE", fixed + 2 * physical + 2 * logical);
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", fixed);
    r.set("wMaximumPhysicalDevicesSupported", physical);
    r.set("wMaximumLogicalDevicesSupported", logical);
    r.set("wOffsetToPhysicalDriveEraseState", fixed);
    r.set("wOffsetToLogicalDriveEraseState", fixed + 2 * physical);
    std::vector<uint64_t> states(logical, 0);
    for (const auto& entry : m.logicalDrives())
        if (entry.first < logical && entry.second.ld->status == "erasing")
            states[entry.first] = ERASING | PATTERN_2 << 5 | std::min(entry.second.ld->progress, 100u) << 8;
    // Only the logical drive states are written; the physical drive area stays zero.
    r.setAt(fixed + 2 * physical, words(states, 2));
    return r;
}

} // namespace

void addSurfaceAndEraseCommands(BmicTable& table)
{
    table.on(0x70, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, surfaceStatus(c.model()).bytes());
    });
    table.on(0xE5, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, eraseState(c.model()).bytes());
    });
}

} // namespace Emu
