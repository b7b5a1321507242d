/*
 * Answers the logical-drive cache BMIC command (0xC1) for the cache volume page. It serves the
 * settings or statistics of the cache pairing a logical drive belongs to, or the cache RAM
 * information. The call's target carries the page in its high 16 bits and the drive number in its
 * low 16. pairOf finds the pairing, and a request it cannot answer is refused with command status
 * 4 instead of being passed on.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerInfoReplies.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

namespace {

const uint16_t CACHE_VOLUME_PAGE = 1;
const uint32_t SETTINGS = 0, STATISTICS = 1, RAM_INFORMATION = 3;
const uint16_t REFUSED = 4;
const uint8_t HASHING = 1, WRITE_BACK = 3, GOOD = 1;
const uint32_t LINE_BLOCKS = 128;
const uint16_t EXTENDED_STATISTICS = 112;

// The cache pairing a logical drive takes part in: the cache volume and the primary it serves.
bool pairOf(const ControllerModel& m, unsigned number, unsigned& cache, unsigned& primary)
{
    // Works from either side of a pairing: a drive with cacheFor is the cache volume itself,
    // otherwise the first drive whose cacheFor names it is its cache; a drive in no pairing gives
    // false.
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    if (ld == nullptr)
        return false;
    if (ld->ld->cacheFor) {
        cache = number;
        primary = *ld->ld->cacheFor;
        return true;
    }
    for (const auto& other : m.logicalDrives())
        if (other.second.ld->cacheFor == number) {
            cache = other.first;
            primary = number;
            return true;
        }
    return false;
}

BmicReply settings(unsigned primary)
{
    BmicReply r("LU_CACHE_SENSE");
    // Set after construction, so it holds the full registered size.
    r.set("wValidDataLength", r.size());
    r.set("bVersion", 1);
    r.set("bCachingAlgorithm", HASHING);
    r.set("bWritePolicy", WRITE_BACK);
    r.set("wPrimaryLUN", primary);
    r.set("dwCacheLineSizeBlocks", LINE_BLOCKS);
    r.set("bRequestedWritePolicy", WRITE_BACK);
    r.set("bWritePolicyReason", 0);
    return r;
}

// Counters that tell the pairs apart and whose totals differ from the sums of their parts, as
// a controller's own totals count the locked misses too.
BmicReply statistics(unsigned cache)
{
    // Counters scale by the cache volume number plus one, e.g. cache volume 2 reports 812345 * 3 =
    // 2437035 read hits.
    const uint64_t scale = cache + 1;
    BmicReply r("LU_CACHE_STATS");
    r.set("wValidDataLength", EXTENDED_STATISTICS);
    r.set("bVersion", 1);
    r.set("bCacheState", GOOD);
    r.set("dwDirtyCacheLines", 250);
    r.set("qwReadCacheHits", 812345 * scale);
    r.set("qwReadCacheMissDoLoad", 10234 * scale);
    r.set("qwReadCacheMissLoading", 2048 * scale);
    r.set("qwReadCacheMissSkip", 512 * scale);
    r.set("qwReadCacheMissLocked", 16 * scale);
    // The total includes the locked misses: 10234 + 2048 + 512 + 16 = 12810 before scaling.
    r.set("qwReadCacheMissTotal", (10234 + 2048 + 512 + 16) * scale);
    r.set("qwWriteCacheHits", 402113 * scale);
    r.set("qwWriteCacheMissDoLoad", 5120 * scale);
    r.set("qwWriteCacheMissLoading", 1024 * scale);
    r.set("qwWriteCacheMissSkip", 256 * scale);
    r.set("qwWriteCacheMissLocked", 8 * scale);
    r.set("qwWriteCacheMissTotal", (5120 + 1024 + 256 + 8) * scale);
    return r;
}

bool cacheVolumePage(const ControllerModel& m, const BmicCall& call, ScsiReply& reply)
{
    const uint32_t page = call.fields.target >> 16;
    const unsigned number = call.fields.target & 0xFFFF;
    unsigned cache = 0, primary = 0;
    // RAM information needs no drive number, so it is answered even for a drive in no pairing.
    if (page == RAM_INFORMATION) {
        bmicData(call, reply, cacheRamInfoReply(m).bytes());
    } else if ((page == SETTINGS || page == STATISTICS) && pairOf(m, number, cache, primary)) {
        bmicData(call, reply, page == SETTINGS ? settings(primary).bytes() : statistics(cache).bytes());
    } else {
        // Good SCSI status with a refused command status; the handler still returns true here.
        reply.status = 0;
        reply.commandStatus = REFUSED;
    }
    return true;
}

} // namespace

void addLogicalDriveCacheCommands(BmicTable& table)
{
    table.on(0xC1, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        // Page 0, the controller's cache configuration, is a diagnostic page.
        return !call.fields.write && (call.fields.index & 0xFF) == CACHE_VOLUME_PAGE &&
               cacheVolumePage(c.model(), call, reply);
    });
}

} // namespace Emu
