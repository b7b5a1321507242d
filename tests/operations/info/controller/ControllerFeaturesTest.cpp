/*
 * Checks the flag rows of Operations::publishControllerFeatures against identify-controller
 * replies built from a byte fixture with patches written over it. Each FeatureCase gives a
 * firmware family, its patches and the rows it expects. publish runs the builder on a fresh
 * TestController, and expectRows compares only the listed rows, with ABSENT standing for a row
 * that was not published. The offsets below name the words the patches aim at. A case can also
 * write a shorter reply length at FIXED_LENGTH so that later words fall outside the reply. The
 * last test reuses one controller to show that rows which do not run leave earlier values in
 * place.
 */
#include "ControllerInfoSupport.h"

#include "identity/CapabilityMask.h"
#include "operations/info/ControllerBuilders.h"

// The flag rows of the feature builder, from hand-written identify replies: each case writes a
// few members over a reply and checks the attributes the rows give them. No transport answers,
// so the encryption and SSD caching commands fail and publish nothing of their own.

using namespace ControllerInfoTest;

namespace {

// Firmware family values written to ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY; the OMBREL and PRASK
// byte 2 cases show the same bits read differently under each family.
const char* const TURNEL = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL";
const char* const OMBREL = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL";
const char* const PRASK = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK";
// Byte offsets of flag words inside the identify reply; cases add small steps such as FEATURES + 2
// to reach single bytes within a word.
const std::size_t FEATURES = 118;
const std::size_t YET_MORE = 184;
const std::size_t EVEN_MORE = 268;
const std::size_t EXTRA = 286;
// Offset of a 4-byte reply length the builder honours: writing 286 here puts the word at EXTRA
// outside the reply, and writing 268 also drops the word at EVEN_MORE.
const std::size_t FIXED_LENGTH = 240;

// One table row: what labels every failure message, and fixture defaults to the newer-firmware
// identify bytes, which the HBA test swaps for hba-mode.
struct FeatureCase {
    const char* what;
    std::string family;
    std::vector<Patch> patches;
    Texts expected; // ABSENT: not published
    const char* fixture = "newer-firmware";
};

// Each call builds a new controller, so no case inherits attributes from an earlier one; name
// defaults to the same controller name TestController uses.
Texts publish(const FeatureCase& c, const std::string& name = "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2")
{
    TestController controller(name, c.family);
    Operations::publishControllerFeatures(*controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", c.fixture, c.patches));
    return textsOf(*controller);
}

// Checks only the rows the case lists and ignores every other attribute; a listed row the builder
// did not publish is compared as ABSENT.
void expectRows(const FeatureCase& c, const Texts& published)
{
    for (const auto& row : c.expected) {
        const auto found = published.find(row.first);
        EXPECT_EQ(row.second, found == published.end() ? ABSENT : found->second) << c.what << ": " << row.first;
    }
}

// substr(10) drops the ten characters of ATTR_NAME_, so flag("ATTR_NAME_HOTPLUG_SUPPORTED", true)
// gives ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE; a name shorter than ten characters throws
// std::out_of_range.
std::string flag(const std::string& name, bool value)
{
    return "ATTR_VALUE_" + name.substr(10) + (value ? "_TRUE" : "_FALSE");
}

} // namespace

TEST(ControllerFeaturesTest, FlagRowsFollowTheirBitsFamiliesAndReplyLength)
{
    // HOTPLUG and BASE are family rows that the table expects ABSENT on TURNEL, while OMBREL and
    // PRASK publish them.
    const std::string HOTPLUG = "ATTR_NAME_FIRMWARE_SUPPORTS_OMBREL_HOTPLUG", ENABLES = "ATTR_NAME_FIRMWARE_ENABLES_OMBREL_HOTPLUG";
    const std::string STORE = "ATTR_NAME_OMBREL_CAN_STORE_LICENSE_KEY", BASE = "ATTR_NAME_PRASK_BASE_SUPPORT";
    const std::string HOTPLUG_SUPPORTED = "ATTR_NAME_HOTPLUG_SUPPORTED";
    const std::string ERASE = "ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED", CACHE_OPS = "ATTR_NAME_CACHE_OPERATIONS_SUPPORTED";
    // Some rows read their bits inverted: with nothing patched, ERASE and CACHE_OPS are TRUE, and
    // 0xC0 at EXTRA (bits 6 and 7) turns both FALSE unless the length at FIXED_LENGTH ends the
    // reply first. QDG at byte 117 reads TRUE for 0xC0 and 0xC9 and FALSE just outside, at 0xBF
    // and 0xCA. At byte 115, bit 3 is what both supported licence cases share; with it clear the
    // enabled row is not published.
    const std::vector<FeatureCase> cases = {
        {"every flag clear", TURNEL, {}, {{ERASE, flag(ERASE, true)}, {CACHE_OPS, flag(CACHE_OPS, true)},
                                      {"ATTR_NAME_PARITY_RAID_SUPPORTED", flag("ATTR_NAME_PARITY_RAID_SUPPORTED", true)},
                                      {"ATTR_NAME_RECOVERY_ROM_SUPPORTED", flag("ATTR_NAME_RECOVERY_ROM_SUPPORTED", true)},
                                      {HOTPLUG_SUPPORTED, flag(HOTPLUG_SUPPORTED, true)},
                                      {"ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED",
                                       flag("ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED", false)},
                                      {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"},
                                      {HOTPLUG, ABSENT}, {BASE, ABSENT}}},
        {"OMBREL byte 2 = 0x05", OMBREL, {{FEATURES + 2, 0x05, 1}},
         {{HOTPLUG, flag(HOTPLUG, true)}, {ENABLES, flag(ENABLES, false)}, {STORE, flag(STORE, true)},
          {BASE, flag(BASE, false)}, {HOTPLUG_SUPPORTED, flag(HOTPLUG_SUPPORTED, false)},
          {"ATTR_NAME_PRASK_OPTION_ROM_FW_BUILD", ABSENT}}},
        {"PRASK byte 2 = 0x05", PRASK, {{FEATURES + 2, 0x05, 1}},
         {{STORE, flag(STORE, false)}, {HOTPLUG_SUPPORTED, flag(HOTPLUG_SUPPORTED, true)}}},
        {"PRASK byte 2 = 0x88 reports its option ROM", PRASK, {{FEATURES + 2, 0x88, 1}, {280, 7, 2}},
         {{STORE, flag(STORE, true)}, {BASE, flag(BASE, true)}, {"ATTR_NAME_PRASK_OPTION_ROM_FW_BUILD", "7"}}},
        {"extra flags 6 and 7 reached", TURNEL, {{EXTRA, 0xC0, 4}},
         {{ERASE, flag(ERASE, false)}, {CACHE_OPS, flag(CACHE_OPS, false)}}},
        {"extra flags 6 and 7 beyond the fixed part", TURNEL, {{EXTRA, 0xC0, 4}, {FIXED_LENGTH, 286, 4}},
         {{ERASE, flag(ERASE, true)}, {CACHE_OPS, flag(CACHE_OPS, true)},
          {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"}}},
        {"no newer flag words at all", TURNEL, {{EVEN_MORE, 0x3, 4}, {FIXED_LENGTH, 268, 4}},
         {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", ABSENT}, {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", ABSENT}}},
        {"parity RAID not supported", TURNEL, {{YET_MORE, 0x00100001, 4}},
         {{"ATTR_NAME_PARITY_RAID_SUPPORTED", flag("ATTR_NAME_PARITY_RAID_SUPPORTED", false)}}},
        {"QDG 0xBF", TURNEL, {{117, 0xBF, 1}}, {{"ATTR_NAME_IS_QDG_SUPPORTED", flag("ATTR_NAME_IS_QDG_SUPPORTED", false)}}},
        {"QDG 0xC0", TURNEL, {{117, 0xC0, 1}}, {{"ATTR_NAME_IS_QDG_SUPPORTED", flag("ATTR_NAME_IS_QDG_SUPPORTED", true)}}},
        {"QDG 0xC9", TURNEL, {{117, 0xC9, 1}}, {{"ATTR_NAME_IS_QDG_SUPPORTED", flag("ATTR_NAME_IS_QDG_SUPPORTED", true)}}},
        {"QDG 0xCA", TURNEL, {{117, 0xCA, 1}}, {{"ATTR_NAME_IS_QDG_SUPPORTED", flag("ATTR_NAME_IS_QDG_SUPPORTED", false)}}},
        {"split cache bit 13 alone", TURNEL, {{EVEN_MORE, 1u << 13, 4}},
         {{"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", ABSENT}}},
        {"split cache bits 13 and 26, NVRAM using backup", TURNEL, {{EVEN_MORE, (1u << 13) | (1u << 26) | 2u, 4}},
         {{"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"},
          {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP"}}},
        {"split mirror on an early family", OMBREL, {{FEATURES, 0xC0, 1}, {FEATURES + 4, 0xC0, 1}},
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", flag("ATTR_NAME_SPLIT_MIRROR_SUPPORTED", false)},
          {"ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED", flag("ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED", false)}}},
        {"split mirror on TURNEL", TURNEL, {{FEATURES, 0xC0, 1}, {FEATURES + 4, 0xC0, 1}},
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", flag("ATTR_NAME_SPLIT_MIRROR_SUPPORTED", true)},
          {"ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED", flag("ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED", true)},
          {HOTPLUG, ABSENT}, {"ATTR_NAME_PRASK_CACHE_INSTALLED", ABSENT}}},
        {"licence keys supported, some stored", TURNEL, {{115, 0x0C, 1}},
         {{"ATTR_NAME_LICENSE_KEYS_SUPPORTED", "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE"},
          {"ATTR_NAME_LICENSE_KEYS_ENABLED", "ATTR_VALUE_LICENSE_KEYS_ENABLED_TRUE"}}},
        {"licence keys supported, none stored, the maximum bit set", TURNEL, {{115, 0x09, 1}},
         {{"ATTR_NAME_LICENSE_KEYS_SUPPORTED", "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE"},
          {"ATTR_NAME_LICENSE_KEYS_ENABLED", "ATTR_VALUE_LICENSE_KEYS_ENABLED_FALSE"}}},
        {"keys stored and the maximum reached without support", TURNEL, {{115, 0xF7, 1}},
         {{"ATTR_NAME_LICENSE_KEYS_SUPPORTED", "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_FALSE"},
          {"ATTR_NAME_LICENSE_KEYS_ENABLED", ABSENT}}},
        {"diagnostic mode, reorder without extended information", TURNEL, {{41, 0x02, 1}},
         {{"ATTR_NAME_DIAGNOSTIC_MODE_ENABLED", flag("ATTR_NAME_DIAGNOSTIC_MODE_ENABLED", true)},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", flag("ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", true)}}},
        {"reorder with extended information and no bit", TURNEL, {{145, 0x20, 1}},
         {{"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", flag("ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", false)}}},
        {"ZMR: bit 5, ROM bit 5, no daughterboard", TURNEL, {{YET_MORE, 0x00100020, 4}, {133, 0x20, 1}},
         {{"ATTR_NAME_CONTROLLER_ZMR_MODE", flag("ATTR_NAME_CONTROLLER_ZMR_MODE", true)},
          {"ATTR_NAME_MINIMUM_MEMORY_RAID", flag("ATTR_NAME_MINIMUM_MEMORY_RAID", true)}}},
        {"ZMR with a daughterboard", TURNEL, {{YET_MORE, 0x00100020, 4}, {133, 0x20, 1}, {113, 1, 1}},
         {{"ATTR_NAME_CONTROLLER_ZMR_MODE", flag("ATTR_NAME_CONTROLLER_ZMR_MODE", false)}}},
        {"swapped cables", TURNEL, {{114, 0x01, 1}},
         {{"ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS", flag("ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS", true)}}},
    };
    // Every case runs on its own controller through publish, so the order of the table does not
    // affect results.
    for (const FeatureCase& c : cases)
        expectRows(c, publish(c));
}

// Not raid-capable: only the rows both modes share; no array, cache or limit attribute.
TEST(ControllerFeaturesTest, HbaModePublishesOnlyTheSharedRows)
{
    // The hba-mode fixture with these three patches still reports encryption as TRUE. The array,
    // limit, split mirror, QDG, erase and ZMR rows stay unpublished, and SSD caching is ABSENT
    // because no transport answers.
    const FeatureCase hba{"HBA mode", TURNEL, {{FEATURES + 8, 0x01, 1}, {FEATURES + 6, 0x81, 1}, {FEATURES, 0x0C, 1}},
                          {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
                           {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", flag("ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", false)},
                           {"ATTR_NAME_BOOT_VOLUME_SUPPORTED", flag("ATTR_NAME_BOOT_VOLUME_SUPPORTED", false)},
                           {"ATTR_NAME_SSD_CACHING_SUPPORTED", ABSENT},
                           {"ATTR_NAME_VOD_SUPPORTED", ABSENT},
                           {"ATTR_NAME_RAID_01_STRIPE_SIZE", ABSENT},
                           {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", ABSENT},
                           {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", ABSENT},
                           {"ATTR_NAME_IS_QDG_SUPPORTED", ABSENT},
                           {"ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED", ABSENT},
                           {"ATTR_NAME_CONTROLLER_ZMR_MODE", ABSENT}},
                          "hba-mode"};
    expectRows(hba, publish(hba));
}

// A cleared switch makes its feature read as unsupported whatever the controller reports.
TEST(ControllerFeaturesTest, CapabilitySwitchesVetoTheirFeatures)
{
    using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
    // Each switch clears one global capability for the rest of this test body; the patches below
    // set exactly the reply bits that would otherwise turn those features on.
    Interface::StorageMod::ScopedCapabilitySwitch lanwy(Mask::m_LanwySupport, false);
    Interface::StorageMod::ScopedCapabilitySwitch encryption(Mask::m_EncryptionSupport, false);
    Interface::StorageMod::ScopedCapabilitySwitch sanitize(Mask::m_SanitizeSupport, false);
    Interface::StorageMod::ScopedCapabilitySwitch flivo(Mask::m_FlivoSupport, false);
    // SSD caching shows that the veto touches support only: SUPPORTED is FALSE while ENABLED still
    // follows the reply's TRUE bit. The version row is not published, and neither is the
    // encryption licence row.
    const FeatureCase vetoed{"switches off", TURNEL,
                             {{EVEN_MORE, 1u << 17, 4}, {EXTRA, 1u << 11, 4}, {FEATURES + 8, 0x03, 1}, {FEATURES + 6, 0x81, 1}},
                             {{"ATTR_NAME_IO_BYPASS_SUPPORTED", flag("ATTR_NAME_IO_BYPASS_SUPPORTED", false)},
                              {"ATTR_NAME_CONTROLLER_SKORVA_SUPPORTED", flag("ATTR_NAME_CONTROLLER_SKORVA_SUPPORTED", false)},
                              {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"},
                              {"ATTR_NAME_ENCRYPTION_LICENSE_INSTALLED", ABSENT},
                              {"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"},
                              {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"},
                              {"ATTR_NAME_SSD_CACHING_VERSION", ABSENT}}};
    expectRows(vetoed, publish(vetoed));
}

// The controller name returned by vodOverrideModel() turns both VOD rows TRUE with no patches,
// under a family no other case uses.
TEST(ControllerFeaturesTest, TheVideoOnDemandModelIsAlwaysEnabled)
{
    const FeatureCase plain{"VOD model", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE", {},
                            {{"ATTR_NAME_VOD_ENABLED", flag("ATTR_NAME_VOD_ENABLED", true)},
                             {"ATTR_NAME_VOD_SUPPORTED", flag("ATTR_NAME_VOD_SUPPORTED", true)}}};
    expectRows(plain, publish(plain, vodOverrideModel()));
}

// Attributes a row does not publish keep their value from an earlier run.
TEST(ControllerFeaturesTest, RowsThatDoNotRunKeepEarlierValues)
{
    // One controller is read twice: the first reply sets licence byte 115 to 0x0C and split cache
    // bits 13 and 26, and the second is the plain fixture.
    TestController controller;
    Operations::publishControllerFeatures(
        *controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", "newer-firmware", {{115, 0x0C, 1}, {EVEN_MORE, (1u << 13) | (1u << 26), 4}}));
    Operations::publishControllerFeatures(*controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", "newer-firmware"));
    // The second read republishes support as FALSE, but with support off the enabled row does not
    // run, so ENABLED keeps TRUE from the first read. The plain reply publishes no split cache
    // row, so that row keeps TRUE as well.
    EXPECT_EQ("ATTR_VALUE_LICENSE_KEYS_SUPPORTED_FALSE", controller.text("ATTR_NAME_LICENSE_KEYS_SUPPORTED"));
    EXPECT_EQ("ATTR_VALUE_LICENSE_KEYS_ENABLED_TRUE", controller.text("ATTR_NAME_LICENSE_KEYS_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE", controller.text("ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR"));
}
