/*
 * Publishes an array controller's feature attributes from one identify-controller reply.
 * publishControllerFeatures gathers the reply, the firmware family and two derived tests into a
 * FeatureFacts, then runs a fixed order of steps. Most steps publish tables of FlagRow, where
 * rowValue turns one bit of one reply word into a TRUE or FALSE attribute. Raid-capable
 * controllers get extra tables and ControllerSections calls, and the early families get rows of
 * their own. Order matters in places: the VOD override must follow LICENSED_FEATURES, and the
 * encryption section follows the encryption flag.
 */
#include "identity/CapabilityMask.h"
#include "identity/ControllerCatalogue.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "operations/info/ControllerSections.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using Interface::StorageMod::GlobalCapabilityMaskClass;
using namespace ControllerPublish;

// Where a flag of the identify reply lies.
enum class Word { FEATURES, YET_MORE, EVEN_MORE, EXTRA, ACTIVE_ROM, CONTROLLER_FLAGS };

// One yes/no attribute read from one bit: TRUE when the bit equals `whenSet` (false for bits that
// report a lack), and only while the capability switch, when given, is on. Rows marked
// `falseForEarly` are FALSE on the controllers of the early families.
struct FlagRow {
    // Attribute name handed to setFlag.
    const char* name;
    Word word;
    // Only Word::FEATURES rows use it, as the index into pbFeaturesSupported; the other words
    // ignore it, and the FLAG and LACK macros leave it 0.
    unsigned byte; // of pbFeaturesSupported
    // Bit index within the chosen word, tested with isBitSet, where 0 is the lowest bit.
    unsigned bit;
    bool whenSet;
    // Points at a static switch of GlobalCapabilityMaskClass that each rowValue call reads, so the
    // switch's value at publication time counts.
    const bool* capability;
    bool falseForEarly;
};

// Marks rows that no capability switch gates.
const bool* const NO_SWITCH = nullptr;

// What every step reads once.
struct FeatureFacts {
    // Held by reference, so the reply must outlive the facts; family is a copy.
    const IdentifyReply& identify;
    std::string family;
    // Result of isEarly on the family; it drives the falseForEarly rule and the early-family rows.
    bool early;
    // Result of isRaidCapableMode; it decides which array steps run.
    bool raidCapable;
};

// EVEN_MORE and EXTRA go through accessors that give 0 when the reply does not reach those words.
// On such replies a FLAG row on them reads FALSE and a LACK row reads TRUE.
std::uint32_t wordOf(const FeatureFacts& facts, const FlagRow& row)
{
    const _IDENTIFY_CONTROLLER& reply = *facts.identify;
    switch (row.word) {
    case Word::FEATURES:
        return reply.pbFeaturesSupported[row.byte];
    case Word::YET_MORE:
        return reply.dwYetMoreControllerFlags;
    case Word::EVEN_MORE:
        return evenMoreControllerFlags(facts.identify);
    case Word::EXTRA:
        return extraControllerFlags(facts.identify);
    case Word::ACTIVE_ROM:
        return reply.bActiveROMStatus;
    case Word::CONTROLLER_FLAGS:
        return reply.bControllerFlags;
    }
    // Reached only for a value outside the enumerators; a 0 word makes the row act as if its bit
    // were clear.
    return 0;
}

// The early rule and the switch both win over the bit. Example: LOGICAL_DRIVE_ERASE is LACK on
// EXTRA bit 6, so extra flags 0x40 give a set bit, which differs from whenSet false, and the
// result is FALSE; extra flags 0 give TRUE.
bool rowValue(const FeatureFacts& facts, const FlagRow& row)
{
    if (row.falseForEarly && facts.early)
        return false;
    if (row.capability && !*row.capability)
        return false;
    return isBitSet(wordOf(facts, row), row.bit) == row.whenSet;
}

// Takes the table by array reference so N is deduced, and publishes every row in table order with
// one setFlag call each.
template <std::size_t N>
void publishRows(Core::Device& controller, const FeatureFacts& facts, const FlagRow (&rows)[N])
{
    for (const FlagRow& row : rows)
        setFlag(controller, row.name, rowValue(facts, row));
}

// FEATURE tests a bit of pbFeaturesSupported[byte] and FLAG a bit of a whole word, both TRUE when
// the bit is set; LACK is TRUE when the bit is clear. None of them carries a switch or the early
// rule, so rows that need those are written out in full.
#define FEATURE(name, byte, bit) {name, Word::FEATURES, byte, bit, true, NO_SWITCH, false}
#define FLAG(name, word, bit) {name, Word::word, 0, bit, true, NO_SWITCH, false}
#define LACK(name, word, bit) {name, Word::word, 0, bit, false, NO_SWITCH, false}

const FlagRow NOBATTERY_WRITE_CACHE[] = {FLAG(Names::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE, YET_MORE, 27)};

// Published only when facts.early holds, from publishFamilyFlags.
const FlagRow EARLY_HOTPLUG[] = {
    FEATURE(Names::ATTR_NAME_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG, 2, 0),
    FEATURE(Names::ATTR_NAME_FIRMWARE_ENABLES_OMBREL_HOTPLUG, 2, 1),
};

const FlagRow EARLY_BASE[] = {FEATURE(Names::ATTR_NAME_PRASK_BASE_SUPPORT, 2, 3)};

const FlagRow EARLY_ACCELERATOR[] = {
    FEATURE(Names::ATTR_NAME_PRASK_ACCEL_PCI_INSTALLED, 2, 4),
    FEATURE(Names::ATTR_NAME_PRASK_ACCEL_PCI_FUNCTIONAL, 2, 5),
    FEATURE(Names::ATTR_NAME_PRASK_I2C_FUNCTIONAL, 2, 6),
    FEATURE(Names::ATTR_NAME_PRASK_SAS_SUPPORTED, 2, 7),
    FEATURE(Names::ATTR_NAME_PRASK_SAS_ENABLED, 3, 0),
    FEATURE(Names::ATTR_NAME_PRASK_CACHE_SUPPORTED, 3, 1),
    FEATURE(Names::ATTR_NAME_PRASK_CACHE_INSTALLED, 3, 2),
};

const FlagRow CLEAR_CONFIG[] = {FLAG(Names::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED, EXTRA, 3)};
const FlagRow OVERPROVISIONING[] = {FLAG(Names::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED, EXTRA, 2)};
const FlagRow RIGHT_PHYS[] = {FLAG(Names::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, EXTRA, 4)};

// The SKORVA row is also gated by m_SanitizeSupport, so it reads FALSE while that switch is off,
// whatever bit 11 says.
const FlagRow ARRAY_OPERATIONS[] = {
    LACK(Names::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED, EXTRA, 6),
    LACK(Names::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, EXTRA, 7),
    FLAG(Names::ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED, EXTRA, 10),
    {Names::ATTR_NAME_CONTROLLER_SKORVA_SUPPORTED, Word::EXTRA, 0, 11, true,
     &GlobalCapabilityMaskClass::m_SanitizeSupport, false},
};

const FlagRow LONG_CONNECTOR_NAMES[] = {FLAG(Names::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED, EXTRA, 15)};
const FlagRow GAS_GAUGE[] = {FLAG(Names::ATTR_NAME_GASGAUGE_SUPPORTED, EVEN_MORE, 12)};

// Byte 8 bit 0, gated by m_EncryptionSupport. publishControllerFeatures also reads row 0 directly
// to decide on the encryption section.
const FlagRow ENCRYPTION[] = {
    {Names::ATTR_NAME_ENCRYPTION_SUPPORTED, Word::FEATURES, 8, 0, true, &GlobalCapabilityMaskClass::m_EncryptionSupport,
     false},
};

const FlagRow MIRRORING_AND_PATHS[] = {
    FEATURE(Names::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, 5, 0),
    FEATURE(Names::ATTR_NAME_NWAY_MIRRORING_ENABLED, 5, 1),
};

const FlagRow YET_MORE_FEATURES[] = {
    FLAG(Names::ATTR_NAME_REDUNDANT_PATHS_TO_SOME_DRIVES, YET_MORE, 6),
    FLAG(Names::ATTR_NAME_REDUNDANT_PATHS_TO_ALL_DRIVES, YET_MORE, 8),
    FLAG(Names::ATTR_NAME_MPG_SUPPORTED, YET_MORE, 4),
    FLAG(Names::ATTR_NAME_MINIMUM_MEMORY_RAID, YET_MORE, 5),
    FLAG(Names::ATTR_NAME_NCQ_SUPPORTED, YET_MORE, 9),
    LACK(Names::ATTR_NAME_PARITY_RAID_SUPPORTED, YET_MORE, 0),
    FLAG(Names::ATTR_NAME_ALTERNATE_NDX_CACHE_ALGORITHM, YET_MORE, 10),
    FLAG(Names::ATTR_NAME_ALTERNATE_NDX_SURFACE_DELAY_ALGORITHM, YET_MORE, 11),
    FLAG(Names::ATTR_NAME_ALTERNATE_NDX_PREFERRED_PATH_ALGORITHM, YET_MORE, 12),
    FLAG(Names::ATTR_NAME_MULTI_PATH_SUPPORTED, YET_MORE, 17),
    LACK(Names::ATTR_NAME_RECOVERY_ROM_SUPPORTED, ACTIVE_ROM, 4),
    FLAG(Names::ATTR_NAME_ZONING_ENABLED, YET_MORE, 19),
};

const FlagRow BOOT_VOLUME[] = {FLAG(Names::ATTR_NAME_BOOT_VOLUME_SUPPORTED, YET_MORE, 28)};

// The four split-mirror rows are FALSE for the early families whatever their bits say.
// publishVodOverride may later overwrite the two VOD rows.
const FlagRow LICENSED_FEATURES[] = {
    FEATURE(Names::ATTR_NAME_VOD_ENABLED, 0, 3),
    FEATURE(Names::ATTR_NAME_VOD_SUPPORTED, 0, 2),
    FEATURE(Names::ATTR_NAME_ACE_ENABLED, 0, 5),
    FEATURE(Names::ATTR_NAME_ACE_SUPPORTED, 0, 4),
    {Names::ATTR_NAME_SPLIT_MIRROR_ENABLED, Word::FEATURES, 0, 7, true, NO_SWITCH, true},
    {Names::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, Word::FEATURES, 0, 6, true, NO_SWITCH, true},
    {Names::ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED, Word::FEATURES, 4, 6, true, NO_SWITCH, true},
    {Names::ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED, Word::FEATURES, 4, 7, true, NO_SWITCH, true},
    FEATURE(Names::ATTR_NAME_RAID_50_ENABLED, 1, 3),
    FEATURE(Names::ATTR_NAME_RAID_50_SUPPORTED, 1, 2),
    FEATURE(Names::ATTR_NAME_RAID_60_ENABLED, 1, 5),
    FEATURE(Names::ATTR_NAME_RAID_60_SUPPORTED, 1, 4),
    FEATURE(Names::ATTR_NAME_DUAL_DOMAIN_ENABLED, 1, 7),
    FEATURE(Names::ATTR_NAME_DUAL_DOMAIN_SUPPORTED, 1, 6),
    FEATURE(Names::ATTR_NAME_VLAP2_SUPPORTED, 4, 0),
    FEATURE(Names::ATTR_NAME_VLAP2_ENABLED, 4, 1),
    FEATURE(Names::ATTR_NAME_MOVE_LUN_SUPPORTED, 4, 2),
    FEATURE(Names::ATTR_NAME_MOVE_LUN_ENABLED, 4, 3),
    FEATURE(Names::ATTR_NAME_LUN_PROFILING_SUPPORTED, 4, 4),
    FEATURE(Names::ATTR_NAME_LUN_PROFILING_ENABLED, 4, 5),
};

const FlagRow DRIVE_SUPPORT[] = {
    FLAG(Names::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, EVEN_MORE, 9),
    FLAG(Names::ATTR_NAME_IS_PIMO_SUPPORTED, EVEN_MORE, 7),
};

// IO_BYPASS is also gated by m_LanwySupport.
const FlagRow ARRAY_FEATURES[] = {
    {Names::ATTR_NAME_IO_BYPASS_SUPPORTED, Word::EVEN_MORE, 0, 17, true, &GlobalCapabilityMaskClass::m_LanwySupport,
     false},
    FLAG(Names::ATTR_NAME_IS_ROLLBACK_SUPPORTED, EVEN_MORE, 22),
    FLAG(Names::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED, EVEN_MORE, 16),
    FLAG(Names::ATTR_NAME_ROAMING_SPARES_SUPPORTED, EVEN_MORE, 18),
    FLAG(Names::ATTR_NAME_ENHANCED_RPI_SUPPORTED, EVEN_MORE, 23),
    FLAG(Names::ATTR_NAME_RAPID_REBUILD_SUPPORTED, EVEN_MORE, 29),
    FLAG(Names::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, EVEN_MORE, 30),
};

// Bit 1 of bControllerFlags, published for every controller.
const FlagRow DIAGNOSTIC_MODE[] = {FLAG(Names::ATTR_NAME_DIAGNOSTIC_MODE_ENABLED, CONTROLLER_FLAGS, 1)};

#undef FEATURE
#undef FLAG
#undef LACK

// The one row that never reads a bit.
void publishLookForSpares(Core::Device& controller)
{
    // Published as FALSE on every controller.
    setFlag(controller, Names::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED, false);
}

// String equality against exactly three family values; any other family string gives FALSE.
bool isEarly(const std::string& family)
{
    return family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL ||
           family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK ||
           family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN;
}

// Reads pbFeaturesSupported[byte] directly, with no reach test.
std::uint8_t featureByte(const FeatureFacts& facts, unsigned byte)
{
    return facts.identify->pbFeaturesSupported[byte];
}

// All three must hold: yet-more bit 5, active ROM status bit 5, and a daughterboard type of 0.
bool zmr(const IdentifyReply& identify)
{
    return isBitSet(identify->dwYetMoreControllerFlags, 5) && isBitSet(identify->bActiveROMStatus, 5) &&
           identify->bDaughterboardType == 0;
}

// Byte 2 bit 7 decides, except for OMBREL, which needs bits 0 and 2 both. Example: byte 2 = 0x05
// gives TRUE for OMBREL but FALSE for the other early families, whose bit 7 is clear.
void publishLicenceStorage(Core::Device& controller, const FeatureFacts& facts)
{
    const std::uint8_t byte2 = featureByte(facts, 2);
    bool canStore = isBitSet(byte2, 7);
    if (facts.family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL)
        canStore = isBitSet(byte2, 0) && isBitSet(byte2, 2);
    setFlag(controller, Names::ATTR_NAME_OMBREL_CAN_STORE_LICENSE_KEY, canStore);
}

// TRUE for every family except OMBREL, where byte 2 bit 1 decides. It runs for each raid-capable
// controller, early or not.
void publishHotplug(Core::Device& controller, const FeatureFacts& facts)
{
    bool supported = true;
    if (facts.family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL)
        supported = isBitSet(featureByte(facts, 2), 1);
    setFlag(controller, Names::ATTR_NAME_HOTPLUG_SUPPORTED, supported);
}

// The early families' own flags, their option ROM when they report a base, then hot-plug.
void publishFamilyFlags(Schema::ArrayController& controller, const FeatureFacts& facts)
{
    if (facts.early) {
        publishRows(controller, facts, EARLY_HOTPLUG);
        publishLicenceStorage(controller, facts);
        publishRows(controller, facts, EARLY_BASE);
        // Same bit as the EARLY_BASE row just published, so the option ROM section appears only
        // when that attribute reads TRUE.
        if (isBitSet(featureByte(facts, 2), 3))
            ControllerSections::publishPraskOptionRom(controller, facts.identify);
        publishRows(controller, facts, EARLY_ACCELERATOR);
    }
    publishHotplug(controller, facts);
}

// Raid-capable controllers only: limits, drive counts and array operations.
void publishArrayCapabilities(Schema::ArrayController& controller, const FeatureFacts& facts)
{
    const IdentifyReply& identify = facts.identify;
    setFlag(controller, Names::ATTR_NAME_CONTROLLER_ZMR_MODE, zmr(identify));
    ControllerSections::publishStripeAndMemoryLimits(controller, identify);
    // TRUE when either swapped-cable byte is non-zero.
    setFlag(controller, Names::ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS,
            identify->bSwappedCableFlags != 0 || identify->bMoreSwappedCableFlags != 0);
    ControllerSections::publishDriveCounts(controller, identify);
    publishRows(controller, facts, NOBATTERY_WRITE_CACHE);
    // Hot-plug and the early-family rows are therefore reached only on raid-capable controllers.
    publishFamilyFlags(controller, facts);
    publishRows(controller, facts, CLEAR_CONFIG);
    publishRows(controller, facts, OVERPROVISIONING);
    publishRows(controller, facts, RIGHT_PHYS);
    publishRows(controller, facts, ARRAY_OPERATIONS);
}

// The licence-key flags, from the bits the diagnostic dump names: bit 3 says keys are supported,
// bit 2 that one or more are stored. The second only while the first holds, so an earlier
// second value stays when the first turns FALSE.
void publishLicenceKeys(Core::Device& controller, const FeatureFacts& facts)
{
    const std::uint8_t status = facts.identify->bLicenseKeyStatus;
    const bool supported = isBitSet(status, 3);
    setFlag(controller, Names::ATTR_NAME_LICENSE_KEYS_SUPPORTED, supported);
    if (supported)
        setFlag(controller, Names::ATTR_NAME_LICENSE_KEYS_ENABLED, isBitSet(status, 2));
}

// Compares the controller name already stored on the device with vodOverrideModel(). On a match
// both VOD attributes become TRUE, overwriting the LICENSED_FEATURES rows, so it must run after
// them.
void publishVodOverride(Core::Device& controller)
{
    if (controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME) != vodOverrideModel())
        return;
    setFlag(controller, Names::ATTR_NAME_VOD_ENABLED, true);
    setFlag(controller, Names::ATTR_NAME_VOD_SUPPORTED, true);
}

// Indexed by the low two bits of dwEvenMoreControllerFlags, so the four entries cover every
// possible index.
const char* const NVRAM_CHECKSUM_STATES[] = {
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK,
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID,
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP,
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED,
};

// The NVRAM checksum and the split-cache error exist only in replies that reach the word; the
// error is only ever raised.
void publishNvramAndSplitCache(Core::Device& controller, const FeatureFacts& facts)
{
    if (!hasEvenMoreControllerFlags(facts.identify))
        return;
    // Example: flags whose low two bits are binary 10 give index 2, which is USING_BACKUP.
    const std::uint32_t flags = facts.identify->dwEvenMoreControllerFlags;
    set(controller, Names::ATTR_NAME_NVRAM_CHECKSUM_STATUS, NVRAM_CHECKSUM_STATES[flags & 0x3u]);
    // Bits 13 and 26 both set raise the error; otherwise the attribute keeps whatever value it
    // had.
    if (isBitSet(flags, 13) && isBitSet(flags, 26))
        setFlag(controller, Names::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR, true);
}

// TRUE for bQDGSupport from 0xC0 through 0xC9 inclusive; 0xBF and 0xCA both give FALSE.
void publishQdg(Core::Device& controller, const FeatureFacts& facts)
{
    const std::uint8_t qdg = facts.identify->bQDGSupport;
    setFlag(controller, Names::ATTR_NAME_IS_QDG_SUPPORTED, qdg >= 0xC0 && qdg <= 0xC9);
}

// Only these two families get the PCIe link section.
bool isPcieFamily(const std::string& family)
{
    return family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX ||
           family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL;
}

} // namespace

// Entry point; the caller supplies the controller device and its identify reply.
void publishControllerFeatures(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    // The family attribute is read only after UpdateIdentifyFlags has run on the reply.
    controller.UpdateIdentifyFlags(identify.get());
    const std::string family = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    const FeatureFacts facts{identify, family, isEarly(family), isRaidCapableMode(identify)};
    // Controllers that are not raid-capable still get the clear-config, right-PHY and encryption
    // flags, but none of the array steps.
    if (facts.raidCapable)
        publishArrayCapabilities(controller, facts);
    else {
        publishRows(controller, facts, CLEAR_CONFIG);
        publishRows(controller, facts, RIGHT_PHYS);
        publishRows(controller, facts, ENCRYPTION);
    }
    publishRows(controller, facts, LONG_CONNECTOR_NAMES);
    publishLookForSpares(controller);
    publishRows(controller, facts, GAS_GAUGE);
    // Computed with rowValue, switch included, so the encryption section follows exactly the value
    // published next.
    const bool encryption = rowValue(facts, ENCRYPTION[0]);
    publishRows(controller, facts, ENCRYPTION);
    if (encryption)
        ControllerSections::publishEncryption(controller, identify);
    if (isPcieFamily(family))
        ControllerSections::publishPcieLink(controller, identify);
    if (facts.raidCapable) {
        ControllerSections::publishFlivo(controller, identify);
        publishRows(controller, facts, MIRRORING_AND_PATHS);
        // TRUE when the controller has no extended controller info; otherwise yet-more bit 2
        // decides.
        setFlag(controller, Names::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND,
                !controller.HasExtendedControllerInfo() || isBitSet(identify->dwYetMoreControllerFlags, 2));
        publishRows(controller, facts, YET_MORE_FEATURES);
    }
    publishRows(controller, facts, BOOT_VOLUME);
    publishLicenceKeys(controller, facts);
    if (facts.raidCapable) {
        publishRows(controller, facts, LICENSED_FEATURES);
        publishVodOverride(controller);
    }
    ControllerSections::publishPortCount(controller, identify);
    if (facts.raidCapable)
        ControllerSections::publishArrayLimits(controller, identify);
    ControllerSections::publishIdentityTexts(controller, identify);
    // Publishes nothing when the reply does not reach the even-more word.
    publishNvramAndSplitCache(controller, facts);
    publishRows(controller, facts, DRIVE_SUPPORT);
    if (facts.raidCapable) {
        publishRows(controller, facts, ARRAY_FEATURES);
        publishQdg(controller, facts);
    }
    ControllerSections::publishRevisions(controller, identify);
    publishRows(controller, facts, DIAGNOSTIC_MODE);
    ControllerSections::publishDdffVersion(controller, identify);
}

} // namespace Operations
