/*
 * Publishes the controller's cache sizes as 512-byte-block counts and a transformation cache size,
 * capped unless large caches are supported. It also publishes a flag for surface analysis needing
 * newer firmware, and the default and current read/write cache ratio. publishCacheSizes runs only
 * in RAID mode or with no mode reported, unless an expansion ability value and flag exist. It
 * reads the controller name, firmware version, board-present and battery status attributes, so
 * those must be published before it runs.
 */
#include "common/TextFormat.h"
#include "identity/ControllerCatalogue.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

#include <cstdlib>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

const unsigned SPLIT_CACHE_BIT = 13;             // identify dwEvenMoreControllerFlags
const unsigned LARGE_TRANSFORMATION_BIT = 2;     // identify bControllerFlags
// The transformation cache size is capped here unless largeTransformationCache allows more.
const std::uint32_t SMALL_TRANSFORMATION_LIMIT = 0xFFFF;
// Below this firmware number, the model named by largeTransformationCacheModel never gets a large
// transformation cache.
const float LARGE_TRANSFORMATION_FIRMWARE = 1.22f;
// Without split cache, read and write sizes are published only when the percentages sum to at most
// this; for example, 50 + 50 = 100 publishes none.
const unsigned MOST_PERCENT_WITH_SPLIT = 98;
// This text itself is the attribute name used for the default ratio.
const char* const DEFAULT_CACHE_RATIO = "ATTR_NAME_DEFAULT_CACHE_RATIO";
const char* const RATIO_PREFIX = "ATTR_VALUE_CACHE_RATIO_";

// A 16-bit size member in the reply's unit, shifted as the reply says (the low five bits of the
// factor count) in 32-bit unsigned arithmetic, so no shift is ever wider than the number.
std::uint32_t shifted(const _CACHE_CONFIG_STATUS& cache, std::uint16_t member)
{
    // For example, member 256 with factor 2 gives 1024, and a factor of 0x25 uses only 5,
    // multiplying by 32.
    return static_cast<std::uint32_t>(member) << (cache.bMemorySizeShiftFactor & 0x1Fu);
}

// Sizes are published as 512-byte blocks.
std::string blocks(std::uint32_t size)
{
    return decimal(static_cast<std::uint32_t>(2u * size));
}

bool inRaidModeOrNoMode(const IdentifyReply& identify)
{
    // Passes when no mode is reported or the current mode value is 0 or 2.
    return !hasCurrentControllerMode(identify) || identify->bCurrentControllerMode == 0 ||
           identify->bCurrentControllerMode == 2;
}

// The leading decimal number of the firmware version text (digits, a point, digits); 0 for a
// text that starts otherwise.
float firmwareNumber(const std::string& version)
{
    std::string::size_type at = version.find_first_not_of(" \t");
    std::string number;
    bool point = false;
    // For example, " 1.22b" gives "1.22" and 1.22, "1.2.3" stops at the second point giving 1.2,
    // and "v2" or an all-blank text gives 0.
    for (; at < version.size(); ++at) {
        const char c = version[at];
        if (c == '.' && !point && !number.empty())
            point = true;
        else if (c < '0' || c > '9')
            break;
        number += c;
    }
    return number.empty() ? 0.0f : std::strtof(number.c_str(), nullptr);
}

// Battery-backed memory is what the total holds beyond the memory without battery; a reply
// claiming more of the latter than of the total has none.
std::uint32_t batteryBacked(const _CACHE_CONFIG_STATUS& cache)
{
    const std::uint32_t total = shifted(cache, cache.wTotalMemorySize);
    const std::uint32_t nonBacked = shifted(cache, cache.wNonBatteryBackedMemorySize);
    // For example, total 1024 with 256 not backed gives 768.
    return nonBacked > total ? 0 : total - nonBacked;
}

void publishReadWrite(Core::Device& controller, const _CACHE_CONFIG_STATUS& cache)
{
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_SIZE_READ, blocks(shifted(cache, cache.wReadCacheSize)));
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_SIZE_WRITE, blocks(shifted(cache, cache.wWriteCacheSize)));
}

void publishSizes(Core::Device& controller, const _CACHE_CONFIG_STATUS& cache, const IdentifyReply& identify)
{
    if (isBitSet(evenMoreControllerFlags(identify), SPLIT_CACHE_BIT)) {
        publishReadWrite(controller, cache);
    } else {
        setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_SIZE_TOTAL, blocks(shifted(cache, cache.wTotalMemorySize)));
        if (static_cast<unsigned>(cache.bPercentReadCache) + cache.bPercentWriteCache <= MOST_PERCENT_WITH_SPLIT)
            publishReadWrite(controller, cache);
    }
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC,
                   blocks(shifted(cache, cache.wNonBatteryBackedMemorySize)));
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, blocks(batteryBacked(cache)));
}

// The memory transformations may use, before doubling.
std::uint32_t transformationBase(const Schema::ArrayController& controller, const _CACHE_CONFIG_STATUS& cache)
{
    const std::uint32_t expansion = controller.GetExpansionAbilityValue();
    // Without batteries, the expansion value counts only when the expansion flag is set; with
    // batteries, a battery status other than OK gives 0. Otherwise a zero expansion value falls
    // back to battery-backed memory.
    if (cache.wBatteryCount == 0)
        return controller.GetExpansionAbilityFlag() ? expansion : 0;
    if (!controller.HasAttributeValue(Names::ATTR_NAME_BATTERY_STATUS, Names::ATTR_VALUE_BATTERY_STATUS_OK))
        return 0;
    return expansion != 0 ? expansion : batteryBacked(cache);
}

bool largeTransformationCache(const Schema::ArrayController& controller, const IdentifyReply& identify,
                              const std::string& name, float firmware)
{
    if (!isBitSet(identify->bControllerFlags, LARGE_TRANSFORMATION_BIT))
        return false;
    // The named model needs firmware 1.22 or later; an unparsable version reads as 0 and is
    // refused.
    if (name == largeTransformationCacheModel() && firmware < LARGE_TRANSFORMATION_FIRMWARE)
        return false;
    if (controller.HasAttributeValue(Names::ATTR_NAME_CACHE_BOARD_PRESENT, Names::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE))
        return true;
    return controller.GetExpansionAbilityFlag();
}

bool surfaceAnalysisNeedsUpdate(const std::string& name, float firmware)
{
    // True for a row matching the name whose minimum is above the firmware number, so a firmware
    // of 0 matches any positive minimum.
    for (const SurfaceAnalysisFirmwareRow& row : SurfaceAnalysisFirmwareRows)
        if (name == row.codeName && firmware < row.minimumVersion)
            return true;
    return false;
}

std::string ratioText(unsigned read, unsigned write)
{
    return RATIO_PREFIX + decimal(read) + "_" + decimal(write);
}

std::string defaultRatio(const _CACHE_CONFIG_STATUS& cache)
{
    // Memory that is all non-battery-backed gives 100_0; otherwise nonzero default percentages
    // give, for example, 75_25, and zero percentages give 50_50.
    if (shifted(cache, cache.wNonBatteryBackedMemorySize) == shifted(cache, cache.wTotalMemorySize))
        return Names::ATTR_VALUE_CACHE_RATIO_100_0;
    if (cache.bDefaultPercentReadCache != 0 || cache.bDefaultPercentWriteCache != 0)
        return ratioText(cache.bDefaultPercentReadCache, cache.bDefaultPercentWriteCache);
    return Names::ATTR_VALUE_CACHE_RATIO_50_50;
}

// A share of the total rounded to a multiple of five, as an 8-bit number.
unsigned roundedShare(std::uint32_t part, std::uint32_t total)
{
    // For example, 3072 of 4096 gives 75; the caller ensures the total is not 0.
    const std::uint64_t percent = static_cast<std::uint64_t>(part) * 100u / total;
    return RoundToMultipleOf5(static_cast<std::uint8_t>(percent));
}

// A total of 0 gives no share to compute: the default ratio stands for the current one.
std::string currentRatio(const _CACHE_CONFIG_STATUS& cache, std::uint16_t logicalDrives, const std::string& fallback)
{
    // No configured logical drives uses the default; percentages that sum to 100 are used as they
    // stand.
    if (logicalDrives == 0)
        return fallback;
    if (static_cast<unsigned>(cache.bPercentReadCache) + cache.bPercentWriteCache == 100)
        return ratioText(cache.bPercentReadCache, cache.bPercentWriteCache);
    const std::uint32_t read = shifted(cache, cache.wReadCacheSize);
    const std::uint32_t write = shifted(cache, cache.wWriteCacheSize);
    // Zero read and write sizes give 100_0 before the total is ever divided by.
    if (read == 0 && write == 0)
        return Names::ATTR_VALUE_CACHE_RATIO_100_0;
    const std::uint32_t total = shifted(cache, cache.wTotalMemorySize);
    if (total == 0)
        return fallback;
    return ratioText(roundedShare(read, total), roundedShare(write, total));
}

} // namespace

void publishCacheSizes(Schema::ArrayController& controller, const CacheConfigReply& cache, const IdentifyReply& identify)
{
    // Outside RAID mode or no mode, sizes are published only with both an expansion ability value
    // and its flag.
    if (!inRaidModeOrNoMode(identify) && !(controller.HasExpansionAbilityValue() && controller.GetExpansionAbilityFlag()))
        return;
    const _CACHE_CONFIG_STATUS& reply = *cache;
    // Parity error counts appear only when a board is present.
    if (reply.bBoardPresent != 0) {
        setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_PARITY_READ_ERRORS, decimal(reply.wParityReadErrors));
        setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_PARITY_WRITE_ERRORS, decimal(reply.wParityWriteErrors));
    }
    publishSizes(controller, reply, identify);
    const std::string name = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME);
    const float firmware = firmwareNumber(controller.GetAttributeString(Names::ATTR_NAME_FIRMWARE_VERSION));
    setFlag(controller, Names::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE, surfaceAnalysisNeedsUpdate(name, firmware));
    // For example, an expansion value of 40000 doubles to 80000, which is capped to 65535 unless a
    // large transformation cache is allowed.
    std::uint32_t size = 2u * transformationBase(controller, reply);
    if (size > SMALL_TRANSFORMATION_LIMIT && !largeTransformationCache(controller, identify, name, firmware))
        size = SMALL_TRANSFORMATION_LIMIT;
    set(controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, decimal(size));
    setFlag(controller, Names::ATTR_NAME_CACHE_HAS_BBWC, batteryBacked(reply) != 0);
    // Exempt models, matched by controller name, get no ratio attributes; those were removed
    // earlier by publishCacheConfigStatus.
    if (!cacheRatioExemptModels().contains(name))
        publishCacheRatio(controller, identify, cache);
}

void publishCacheRatio(Core::Device& controller, const IdentifyReply& identify, const CacheConfigReply& cache)
{
    // The default is published unconditionally and also stands in for the current ratio when that
    // cannot be computed.
    const std::string fallback = defaultRatio(*cache);
    set(controller, DEFAULT_CACHE_RATIO, fallback);
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_RATIO,
                   currentRatio(*cache, configuredLogicalDriveCount(identify), fallback));
}

} // namespace Operations
