/*
 * Publishes a controller's cache status, cache state, module support, batteries and cache sizes
 * from the cache-configuration, identify and subsystem replies. publishCacheConfigStatus first
 * removes the attributes it may set, then builds a CacheState in a fixed order: auto revision,
 * board state, cache flags and module support. The dirty-cache and failsafe-speed overrides come
 * last, so later writes to the state win. It then clears the size and battery attributes and takes
 * either the board branch or the no-board branch. hasDirtyCache reads the logical drive count
 * attribute, which must already be published.
 */
#include "common/List.h"
#include "common/NumberParsing.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/ByteOrder.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;
using namespace ControllerPublish;

const unsigned LUMTRA_SUPPORTED_BIT = 31;     // identify dwYetMoreControllerFlags
const unsigned SPLIT_CACHE_BIT = 13;          // identify dwEvenMoreControllerFlags
const unsigned FAILSAFE_SPEED_BIT = 27;       // identify dwEvenMoreControllerFlags
// Any bit of this mask in dwCacheFlags selects the run-KRU error state.
const std::uint32_t RUN_KRU_FLAGS = 0xFFF4EFE0; // dwCacheFlags bits 5-11, 13-15, 18, 20-31
// publishModuleMemory reads each member only when the reply's declared length exceeds these
// values, so a shorter reply leaves the attribute absent.
const std::uint32_t DATA_WIDTH_END = 1256;    // the subsystem reply reaches wCacheModuleDataWidth
const std::uint32_t TRANSFER_RATE_END = 1258; // and wCacheModuleXferRate

// The state of a cache-disable code; null for code 0, whose state depends on the dirty-cache flag.
struct DisableCode {
    const char* state;
    bool cacheProblem; // the controller is marked NOT_OK for it
};

// Indexed directly by wCacheDisableCode: code 0 reads the wrong-board row, and code 17 reads the
// read-error row. Only the wrong-board, read-error and write-error rows mark the controller not
// OK.
const DisableCode DISABLE_CODES[] = {
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD, true},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_QDG_ENABLER_MISSING, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_CHARGE_IS_LOW, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_FLASH_MEMORY_ERASING, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR, true},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR, true},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_NOT_ATTACHED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_BACKUP_OPERATION_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_RESTORE_OPERATION_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_HARDWARE_FAILURE, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_CHARGE_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR, false},
};

// Used for codes past the table's 34 rows, that is, 34 and up.
const DisableCode UNLISTED_CODE = {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, false};

const DisableCode& disableCode(std::uint16_t code)
{
    return code < sizeof DISABLE_CODES / sizeof DISABLE_CODES[0] ? DISABLE_CODES[code] : UNLISTED_CODE;
}

// What one call works out before it publishes.
struct CacheState {
    // Stays OK when there is no board, or when flag bit 0 is set on a board.
    std::string status = Names::ATTR_VALUE_CACHE_STATUS_OK;
    // Stays empty unless some rule sets it.
    std::string state;
    // Set only by readAutoRevision, which is why that step runs before readBoardState reads it.
    bool dirty = false;
};

unsigned setBitCount(std::uint16_t bits)
{
    unsigned count = 0;
    // Each pass clears the lowest set bit, so 0b1011 takes three passes and counts 3.
    for (; bits != 0; bits &= static_cast<std::uint16_t>(bits - 1))
        ++count;
    return count;
}

// A flash-backed module that holds data for configured logical drives.
bool hasDirtyCache(const Core::Device& controller, const _CACHE_CONFIG_STATUS& cache)
{
    // Requires bit 0 of the third detailed status byte and a published logical drive count; the
    // count starts at 0, so it must parse to nonzero to count as dirty.
    if (!isBitSet(cache.bDetailedLumtraHardwareStatus[2], 0) || !controller.HasAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_COUNT))
        return false;
    std::uint64_t count = 0;
    ParseDecimal(count, controller.GetAttributeString(Names::ATTR_NAME_LOGICAL_DRIVE_COUNT));
    return count != 0;
}

void readAutoRevision(Core::Device& controller, const _CACHE_CONFIG_STATUS& cache, const IdentifyReply& identify,
                      CacheState& work)
{
    const std::uint8_t features = identify->pbFeaturesSupported[3];
    // Both feature bits 1 and 2 must be set; otherwise auto revision is not published and dirty
    // stays false.
    if (!isBitSet(features, 1) || !isBitSet(features, 2))
        return;
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_AUTO_REVISION, static_cast<unsigned char>(cache.bCacheAutoRev));
    work.dirty = hasDirtyCache(controller, cache);
}

void readBoardState(Schema::ArrayController& controller, const _CACHE_CONFIG_STATUS& cache, CacheState& work)
{
    const std::uint32_t flags = cache.dwCacheFlags;
    const bool disabled = isBitSet(flags, 1) || isBitSet(flags, 2);
    // Published whenever a board exists, from flag bits 1 or 2.
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_DISABLED, flagValue(Names::ATTR_NAME_CACHE_DISABLED, disabled));
    if (isBitSet(flags, 0))
        return;
    // Flag bit 0 clear makes the status not configured, and then disabled if bit 1 or 2 is also
    // set; bit 2 makes it permanent rather than temporary.
    work.status = Names::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED;
    if (!disabled)
        return;
    work.status = isBitSet(flags, 2) ? Names::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED
                                     : Names::ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED;
    const std::uint16_t code = cache.wCacheDisableCode;
    // Code 0 on a dirty cache sets no state here; the dirty override in publishCacheConfigStatus
    // supplies it.
    if (code == 0 && work.dirty)
        return;
    const DisableCode& reason = disableCode(code);
    work.state = reason.state;
    if (reason.cacheProblem)
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
}

// The later rules win.
void readCacheFlags(Schema::ArrayController& controller, const _CACHE_CONFIG_STATUS& cache, CacheState& work)
{
    const std::uint32_t flags = cache.dwCacheFlags;
    if (isBitSet(flags, 3))
        work.state = Names::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE;
    if (isBitSet(flags, 4))
        work.state = Names::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT;
    if ((flags & RUN_KRU_FLAGS) != 0)
        work.state = Names::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KRU;
    // Bit 19 also marks the controller not OK, whatever the earlier rules chose.
    if (isBitSet(flags, 19)) {
        work.state = Names::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE;
        controller.SetNotOk(Names::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED);
    }
    // Only ever set to true here.
    if (isBitSet(flags, 17))
        setFlag(controller, Names::ATTR_NAME_FLASH_MEMORY_DETACHED, true);
}

void publishModuleSupport(Core::Device& controller, const _CACHE_CONFIG_STATUS& cache, const IdentifyReply& identify)
{
    const std::uint8_t support = cache.bCacheSupportFlags;
    setFlag(controller, Names::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, isBitSet(support, 2));
    // Published only when the firmware can wait; the attribute was removed at the start, so
    // otherwise it stays absent.
    if (isBitSet(support, 2))
        setFlag(controller, Names::ATTR_NAME_WAIT_FOR_CACHE_ROOM, isBitSet(cache.bCacheConfigurationFlags, 2));
    setFlag(controller, Names::ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, isBitSet(support, 5));
    const bool lumtra = isBitSet(identify->dwYetMoreControllerFlags, LUMTRA_SUPPORTED_BIT);
    setFlag(controller, Names::ATTR_NAME_LUMTRA_SUPPORTED, lumtra);
    if (lumtra)
        setFlag(controller, Names::ATTR_NAME_LUMTRA_INSTALLED, isBitSet(cache.dwCacheFlags, 16));
}

const char* batteryStatus(const _CACHE_CONFIG_STATUS& cache)
{
    // No batteries gives null, so no battery status is published.
    if (cache.wBatteryCount == 0)
        return nullptr;
    if (cache.wFailedBatteries != 0)
        return Names::ATTR_VALUE_BATTERY_STATUS_FAILED;
    // Each charged battery has a status bit, so for example two batteries with status 0b01 count 1
    // and read as not fully charged.
    if (setBitCount(cache.wBatteryStatus) != cache.wBatteryCount)
        return Names::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED;
    return Names::ATTR_VALUE_BATTERY_STATUS_OK;
}

void publishBatteries(Core::Device& controller, const _CACHE_CONFIG_STATUS& cache)
{
    setUnlessEmpty(controller, Names::ATTR_NAME_BATTERY_PACK_COUNT, decimal(cache.wBatteryCount));
    if (const char* status = batteryStatus(cache))
        set(controller, Names::ATTR_NAME_BATTERY_STATUS, status);
    if (cache.wBatteryCount == 0 || cache.wFailedBatteries == 0)
        return;
    Common::list<Core::AttributeValue> failed;
    // The list holds the index of each set bit; for example, 0x0005 lists batteries 0 and 2.
    for (unsigned battery = 0; battery < 16; ++battery)
        if (isBitSet(cache.wFailedBatteries, battery))
            failed.push_back(Core::AttributeValue(static_cast<unsigned char>(battery)));
    set(controller, Names::ATTR_NAME_BATTERY_FAILED_LIST, failed);
}

void publishModuleMemory(Core::Device& controller, const _SUBSYSTEM_PARAMETERS& subsystem)
{
    // The reply's length is little-endian, as are the members read after it.
    const std::uint32_t length = Common::littleEndian32(subsystem.dwTotalStructureLength);
    if (length > DATA_WIDTH_END)
        set(controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH,
            static_cast<unsigned short>(Common::littleEndian16(subsystem.wCacheModuleDataWidth)));
    if (length > TRANSFER_RATE_END)
        set(controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE,
            static_cast<unsigned short>(Common::littleEndian16(subsystem.wCacheModuleXferRate)));
}

void publishBoard(Schema::ArrayController& controller, const CacheConfigReply& cache, const IdentifyReply& identify,
                  const SubsystemReply& subsystem)
{
    setFlag(controller, Names::ATTR_NAME_CACHE_BOARD_PRESENT, true);
    // Batteries are published before sizes because transformationBase reads the battery status
    // attribute.
    publishBatteries(controller, *cache);
    publishCacheSizes(controller, cache, identify);
    setSwitch(controller, Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE, isBitSet(cache->bCacheConfigurationFlags, 1));
    publishModuleMemory(controller, *subsystem);
}

// Without a board the transformation cache is what expansion reported, whatever the sizes gave.
void publishNoBoard(Schema::ArrayController& controller, const CacheConfigReply& cache, const IdentifyReply& identify)
{
    setFlag(controller, Names::ATTR_NAME_CACHE_BOARD_PRESENT, false);
    // Removes the cache status the caller has just published.
    controller.RemoveAttribute(Names::ATTR_NAME_CACHE_STATUS);
    if (isBitSet(evenMoreControllerFlags(identify), SPLIT_CACHE_BIT))
        publishCacheSizes(controller, cache, identify);
    set(controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, decimal(2u * controller.GetExpansionAbilityValue()));
    setFlag(controller, Names::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, controller.GetExpansionAbilityFlag());
}

// Cleared before each branch so that values from an earlier run do not linger where a branch sets
// nothing.
const char* const SIZE_AND_BATTERY_ATTRIBUTES[] = {
    Names::ATTR_NAME_CACHE_SIZE_READ,      Names::ATTR_NAME_CACHE_SIZE_WRITE,    Names::ATTR_NAME_CACHE_SIZE_TOTAL,
    Names::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, Names::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, Names::ATTR_NAME_CACHE_RATIO,
    Names::ATTR_NAME_BATTERY_PACK_COUNT,   Names::ATTR_NAME_BATTERY_STATUS,      Names::ATTR_NAME_BATTERY_FAILED_LIST,
};

} // namespace

void publishCacheConfigStatus(Schema::ArrayController& controller, const CacheConfigReply& cache,
                              const IdentifyReply& identify, const SubsystemReply& subsystem)
{
    // Cleared first, so any of these a branch leaves unset ends up absent.
    for (const char* name : {Names::ATTR_NAME_CACHE_STATUS, Names::ATTR_NAME_CACHE_STATE, Names::ATTR_NAME_WAIT_FOR_CACHE_ROOM})
        controller.RemoveAttribute(name);
    CacheState work;
    readAutoRevision(controller, *cache, identify, work);
    const bool board = cache->bBoardPresent != 0;
    if (board)
        readBoardState(controller, *cache, work);
    readCacheFlags(controller, *cache, work);
    publishModuleSupport(controller, *cache, identify);
    // These two overrides come last: failsafe speed beats a dirty cache, and a dirty cache beats
    // every earlier rule.
    if (work.dirty)
        work.state = Names::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_PRASK_CACHE;
    if (isBitSet(evenMoreControllerFlags(identify), FAILSAFE_SPEED_BIT))
        work.state = Names::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED;
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_STATUS, work.status);
    setUnlessEmpty(controller, Names::ATTR_NAME_CACHE_STATE, work.state);
    for (const char* name : SIZE_AND_BATTERY_ATTRIBUTES)
        controller.RemoveAttribute(name);
    if (board)
        publishBoard(controller, cache, identify, subsystem);
    else
        publishNoBoard(controller, cache, identify);
}

} // namespace Operations
