/*
 * Reports the read and write hit and miss counters of a logical drive that takes part in SSD
 * caching, in the operation's result only and not on the drive. The filter admits a drive only
 * when its owning array controller has SSD caching enabled and the drive is a cache or primary
 * volume. visit reads the statistics of the cache volume: the drive itself, or for a primary
 * volume the cache volume it names. publishDirection then turns each direction's counters into
 * attributes, and the reply's valid length decides which counters exist.
 */
#include "operations/info/ReadSSDCacheStats.h"

#include "common/NumberParsing.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/info/LogicalDriveCacheStatistics.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

namespace Operations {

namespace {

namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Stats = Interface::DiagnosticMod::LogicalDrive;
namespace Reason = Interface::DiagnosticMod::UnavailableOperationReason;

// A reply whose valid data length exceeds this carries the locked-miss and total-miss counters. At
// 98 or below those two are left out and the total is computed.
const std::uint16_t EXTENDED_REPLY_AFTER = 98;

// The attribute names of one direction's counters.
struct Direction {
    const char* hits;
    const char* doLoad;
    const char* loading;
    const char* skip;
    const char* locked;
    const char* total;
    const char* hitRate;
};

const Direction READS = {Stats::ATTR_NAME_READ_CACHE_HITS,         Stats::ATTR_NAME_READ_CACHE_MISSES_DO_LOAD,
                         Stats::ATTR_NAME_READ_CACHE_MISSES_LOADING, Stats::ATTR_NAME_READ_CACHE_MISSES_SKIP,
                         Stats::ATTR_NAME_READ_CACHE_MISSES_LOCKED,  Stats::ATTR_NAME_READ_CACHE_MISSES_TOTAL,
                         Stats::ATTR_NAME_READ_CACHE_HIT_RATE};
const Direction WRITES = {Stats::ATTR_NAME_WRITE_CACHE_HITS,         Stats::ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD,
                          Stats::ATTR_NAME_WRITE_CACHE_MISSES_LOADING, Stats::ATTR_NAME_WRITE_CACHE_MISSES_SKIP,
                          Stats::ATTR_NAME_WRITE_CACHE_MISSES_LOCKED,  Stats::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL,
                          Stats::ATTR_NAME_WRITE_CACHE_HIT_RATE};

// One direction's counters copied out of the statistics reply, in the same order as Direction.
struct Counters {
    unsigned long long hits, doLoad, loading, skip, locked, total;
};

bool isCachingVolume(const Core::Device& drive)
{
    return drive.HasAttributeValue(Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) ||
           drive.HasAttributeValue(Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

class ReadSSDCacheStatsFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> controller = getOwningArrayController(device);
        if (!controller || !device)
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        else if (!controller->HasAttributeValue(Controller::ATTR_NAME_SSD_CACHING_ENABLED,
                                                Controller::ATTR_VALUE_SSD_CACHING_ENABLED_TRUE))
            verdict.setUnavailable(controller->HasAttributeValue(Controller::ATTR_NAME_SSD_CACHING_SUPPORTED,
                                                                 Controller::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE)
                                       ? Reason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_LICENSED
                                       : Reason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED);
        else if (!isCachingVolume(*device))
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

// A primary volume reports the statistics of its cache volume.
unsigned short cacheVolumeOf(const Schema::LogicalDrive& drive)
{
    // The cache LUN attribute is parsed as a number and only its low 16 bits are kept; for example
    // "65537" gives 1.
    if (drive.HasAttributeValue(Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
        return static_cast<unsigned short>(ToNumber<unsigned long long>(drive.GetAttributeString(Volume::ATTR_NAME_CACHE_LUN)) &
                                           0xFFFFu);
    return Schema::getDriveNumberAttribute(drive);
}

void publish(Core::OperationReturn& result, const char* name, const Core::AttributeValue& value)
{
    result.addAttribute(Core::Attribute(name, value), false);
}

void publishDirection(Core::OperationReturn& result, const Direction& names, const Counters& counters, bool extended)
{
    publish(result, names.hits, counters.hits);
    publish(result, names.doLoad, counters.doLoad);
    publish(result, names.loading, counters.loading);
    publish(result, names.skip, counters.skip);
    if (extended)
        publish(result, names.locked, counters.locked);
    // Example of a short reply: doLoad 10, loading 5 and skip 5 give a total of 20, and the
    // reply's own total is ignored.
    const unsigned long long total = extended ? counters.total : counters.doLoad + counters.loading + counters.skip;
    publish(result, names.total, total);
    // Hit rate is hits over hits plus misses, as a percent: 300 hits and 100 misses give 75. With
    // no hits and no misses nothing is published, which avoids a division by zero.
    const unsigned long long all = counters.hits + total;
    if (all != 0)
        publish(result, names.hitRate, static_cast<double>(counters.hits) / static_cast<double>(all) * 100.0);
}

} // namespace

// Runs only when called, in no pass.
ReadSSDCacheStats::ReadSSDCacheStats() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadSSDCacheStats::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    _LU_CACHE_STATS stats;
    // A failed statistics read returns success with no attributes, so callers see no counters
    // rather than an error.
    if (!readCacheStatistics(drive, cacheVolumeOf(drive), true, stats))
        return result;
    const bool extended = stats.wValidDataLength > EXTENDED_REPLY_AFTER;
    publishDirection(result, READS,
                     {stats.qwReadCacheHits, stats.qwReadCacheMissDoLoad, stats.qwReadCacheMissLoading,
                      stats.qwReadCacheMissSkip, stats.qwReadCacheMissLocked, stats.qwReadCacheMissTotal},
                     extended);
    publishDirection(result, WRITES,
                     {stats.qwWriteCacheHits, stats.qwWriteCacheMissDoLoad, stats.qwWriteCacheMissLoading,
                      stats.qwWriteCacheMissSkip, stats.qwWriteCacheMissLocked, stats.qwWriteCacheMissTotal},
                     extended);
    return result;
}

std::string ReadSSDCacheStats::pNameImpl() const
{
    return Interface::DiagnosticMod::LogicalDrive::OPERATION_READ_SSD_CACHE_STATS;
}

int ReadSSDCacheStats::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> ReadSSDCacheStats::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSSDCacheStatsFilter());
}

} // namespace Operations
