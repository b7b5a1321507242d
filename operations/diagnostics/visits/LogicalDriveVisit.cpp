/*
 * Collects a logical drive's diagnostic data by sending identify, configuration, status and
 * mirror-pair commands for its drive number and dumping each reply under the visit frame's root.
 * The bit tables and code lists below attach readable meanings to reply members. dumpConfiguration
 * fills a shared DriveSet with the drive's data and spare drives, and dumpStatus and
 * dumpMirrorPairs then receive that set. Mirror pairs only ever list drives in that set. When
 * executeOrRecord returns false for a command, that command's reply is not dumped, but the later
 * commands still run.
 */
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/DiagnosticModLogicalDrive.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/diagnostics/visits/LogicalDriveDump.h"
#include "operations/diagnostics/visits/VisitFrame.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"


// The logical drive's diagnostic data: its identification, configuration, status and mirror
// pairs as the controller reports them, then its own unit serial number and identification pages.
namespace Operations {

namespace {

using namespace LogicalDriveDump;
namespace LD = Interface::StorageMod::LogicalDrive;

// A set bit 0 of the flag byte at offset 24 reads as boot support disabled and a clear one as
// enabled, at informational level.
const Row IDENTIFY_BITS[] = {
    stateBit("bBIOSDisableFlag", 24, 1, 0, DLD::ATTR_NAME_BOOT_SUPPORT,
             DLD::ATTR_VALUE_BOOT_SUPPORT_DISABLED, DLD::ATTR_VALUE_BOOT_SUPPORT_ENABLED, nullptr, INFORMATIONAL),
};

// A set bit of bits 0 to 4 switches the function off; of bits 5 and 7, the protection on.
const Row CONFIG_BITS[] = {
    stateBit("bSurfaceAnalysisControl", 7, 1, 0, DLD::ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY,
             DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_DISABLED, DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_ENABLED),
    stateBit("bSurfaceAnalysisControl", 7, 1, 1, DLD::ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY_REPAIR,
             DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_DISABLED, DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_ENABLED),
    stateBit("bSurfaceAnalysisControl", 7, 1, 2, DLD::ATTR_NAME_SURFACE_ANALYSIS,
             DLD::ATTR_VALUE_SURFACE_ANALYSIS_DISABLED, DLD::ATTR_VALUE_SURFACE_ANALYSIS_ENABLED),
    stateBit("bSurfaceAnalysisControl", 7, 1, 3, DLD::ATTR_NAME_QUICK_REBUILD,
             DLD::ATTR_VALUE_QUICK_REBUILD_DISABLED, DLD::ATTR_VALUE_QUICK_REBUILD_ENABLED),
    stateBit("bSurfaceAnalysisControl", 7, 1, 4, DLD::ATTR_NAME_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS,
             DLD::ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_DISABLED, DLD::ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_ENABLED),
    stateBit("bSurfaceAnalysisControl", 7, 1, 5, DLD::ATTR_NAME_READ_PROTECT,
             DLD::ATTR_VALUE_READ_PROTECT_ENABLED, DLD::ATTR_VALUE_READ_PROTECT_DISABLED, nullptr, WARNING),
    stateBit("bSurfaceAnalysisControl", 7, 1, 7, DLD::ATTR_NAME_WRITE_PROTECT,
             DLD::ATTR_VALUE_WRITE_PROTECT_ENABLED, DLD::ATTR_VALUE_WRITE_PROTECT_DISABLED, nullptr, WARNING),
};
// Between the RAID level's meaning and the drive maps.
const Row CONFIG_FLAG_BITS[] = {
    setBit("bConfigurationFlags", 57, 1, 0, LD::ATTR_NAME_STATE,
           LD::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP, CRITICAL),
    stateBit("bBIOSDisableFlag", 73, 1, 0, DLD::ATTR_NAME_BOOT_SUPPORT,
             DLD::ATTR_VALUE_BOOT_SUPPORT_DISABLED, DLD::ATTR_VALUE_BOOT_SUPPORT_ENABLED),
};
// Each row names the value of one bit of the two cache bytes at offsets 268 and 269. Several bits
// of one byte can be set together, and then several values appear under the same attribute name.
const Row CACHE_BITS[] = {
    setBit("bLUCacheBits", 268, 1, 0, DLD::ATTR_NAME_LU_CACHE_FLAGS,
           DLD::ATTR_VALUE_LU_CACHE_FLAGS_CACHE_LU),
    setBit("bLUCacheBits", 268, 1, 1, DLD::ATTR_NAME_LU_CACHE_FLAGS,
           DLD::ATTR_VALUE_LU_CACHE_FLAGS_PRIMARY_LU),
    setBit("bLUCacheBits", 268, 1, 2, DLD::ATTR_NAME_LU_CACHE_FLAGS,
           DLD::ATTR_VALUE_LU_CACHE_FLAGS_DIRTY_DATA),
    setBit("bLUCacheState", 269, 1, 0, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_GOOD),
    setBit("bLUCacheState", 269, 1, 1, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_LIMITED),
    setBit("bLUCacheState", 269, 1, 2, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE),
    setBit("bLUCacheState", 269, 1, 3, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE),
    setBit("bLUCacheState", 269, 1, 4, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_DESTROYED),
    setBit("bLUCacheState", 269, 1, 5, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING),
    setBit("bLUCacheState", 269, 1, 6, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING),
    setBit("bLUCacheState", 269, 1, 7, DLD::ATTR_NAME_LU_CACHE_STATE,
           DLD::ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED),
};
// Codes 1 to 4 and 1 to 5; any other code has no meaning.
const char* const CACHING_ALGORITHMS[] = {
    DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_HASHING_LRU, DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_ONE_LINE,
    DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_REGIONAL, DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_SIMPLE_LRU};
// Listed in code order, so code 3 reads as write-back safe and code 5 as write-through without
// loads.
const char* const WRITE_POLICIES[] = {
    DLD::ATTR_VALUE_LU_CACHE_WRITE_POLICY_READ_ONLY, DLD::ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH,
    DLD::ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_SAFE, DLD::ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_UNSAFE,
    DLD::ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH_NO_LOADS};

// The levels whose drives have a mirror partner or a parity group; the first two mirror.
const char* const PAIRED_LEVELS[] = {LD::ATTR_VALUE_RAID_1,    LD::ATTR_VALUE_RAID_10, LD::ATTR_VALUE_RAID_1KXM,
                                     LD::ATTR_VALUE_RAID_10KXM, LD::ATTR_VALUE_RAID_50, LD::ATTR_VALUE_RAID_60};

// Turns a 1-based code into values[code - 1]. With the four caching algorithms, code 4 gives
// simple LRU, while code 0 or 5 leaves the member without a meaning.
template <std::size_t N>
void annotateCode(const NodePtr& member, unsigned code, const char* name, const char* const (&values)[N])
{
    if (code >= 1 && code <= N)
        annotate(member, meaning(name, values[code - 1]));
}

void dumpIdentification(BMICDevice& device, std::uint16_t number, const NodePtr& root)
{
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> command(number);
    // On a failed command nothing of this reply is dumped or annotated.
    if (!DiagnosticDump::executeOrRecord(command, device, "IDENTIFY_LOGICAL_DRIVE", root))
        return;
    const NodePtr node = DiagnosticDump::dumpReply("IDENTIFY_LOGICAL_DRIVE", command.getPayload(), root);
    // The flag context comes from the same payload, so the bit rows read the bytes that were
    // dumped.
    FlagAnnotations::annotate(node, contextOf(command.getPayload()), IDENTIFY_BITS);
}

// The per-drive entries of a 16-byte assignment map, and its drives added to the member set.
void addAssignmentMap(const NodePtr& node, const char* name, const unsigned char (&map)[16], DriveSet& members)
{
    // OR-ing lets the data map and the spare map add up in one set; bits already set by the first
    // map stay set.
    for (unsigned i = 0; i < 16; ++i)
        members.bits[i] |= map[i];
    // sizeof map is always 16 bytes, which is 128 drive bits.
    addDriveBits(DiagnosticDump::member(node, name), map, sizeof map);
}

// The fixed 16-byte maps cover 128 drives, so the extended maps are read only for controllers with
// more physical devices. Their length is rounded up to whole bytes: 129 devices need 17 bytes and
// 256 devices need 32. The drives found here are dumped but are not added to the member set.
void addExtendedAssignmentMaps(BMICDevice& device, const NodePtr& node, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& reply)
{
    const std::uint32_t devices = device.getMaxPhysicalDevices();
    if (devices <= 128)
        return;
    const ReplyBytes bytes(reply);
    const std::uint32_t length = (devices + 7) / 8;
    const struct {
        const char* name;
        std::uint16_t offset;
    } maps[] = {{"bExtendedDriveAssignmentMap", reply->wOffsetToExtendedDriveAssignmentMap},
                {"bExtendedSpareAssignmentMap", reply->wOffsetToExtendedSpareAssignmentMap}};
    for (const auto& map : maps) {
        const unsigned char* slice = extendedSlice(bytes, map.offset, length, reply->dwTotalStructureLength);
        // A map whose slice comes back null is left out, and the other map is still tried.
        if (slice != nullptr)
            addDriveBits(addExtendedBytes(node, map.name, map.offset, slice, length, true), slice, length);
    }
}

void annotateCache(const NodePtr& node, const _LOGICAL_DRIVE_CONFIG& config, const FlagAnnotations::Context& context)
{
    FlagAnnotations::annotate(node, context, CACHE_BITS);
    // Both codes are read from the parsed config rather than from the dumped node.
    annotateCode(DiagnosticDump::member(node, "bLUCacheCachingAlgorithm"), config.bLUCacheCachingAlgorithm,
                 DLD::ATTR_NAME_LU_CACHING_ALGORITHM, CACHING_ALGORITHMS);
    annotateCode(DiagnosticDump::member(node, "bLUCacheWritePolicy"), config.bLUCacheWritePolicy,
                 DLD::ATTR_NAME_LU_CACHE_WRITE_POLICY, WRITE_POLICIES);
}

// The configuration with its annotations; the member set gets the data and spare drives.
void dumpConfiguration(BMICDevice& device, std::uint16_t number, const NodePtr& root, DriveSet& members)
{
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command(number);
    if (!DiagnosticDump::executeOrRecord(command, device, "LOGICAL_DRIVE_CONFIG", root))
        return;
    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& reply = command.getPayload();
    const _LOGICAL_DRIVE_CONFIG& config = *reply;
    const NodePtr node = DiagnosticDump::dumpReply("LOGICAL_DRIVE_CONFIG", reply, root);
    annotate(DiagnosticDump::member(node, "bDataDistributionMode"),
             meaning("ATTR_NAME_DATA_DISTRIBUTION_MODE", Schema::dataDistributionModeValue(config.bDataDistributionMode)));
    // One context serves the configuration bits, the configuration flags and the cache bits.
    const FlagAnnotations::Context context = contextOf(reply);
    FlagAnnotations::annotate(node, context, CONFIG_BITS);
    // Only the low byte of the mode word is passed on, so 0x0105 is looked up as 0x05, together
    // with the distribution mode and the count of drives used for fault tolerance.
    annotate(DiagnosticDump::member(node, "wFaultToleranceMode"),
             meaning(LD::ATTR_NAME_RAID,
                     Schema::raidLevelValue(static_cast<unsigned char>(config.wFaultToleranceMode & 0xFF),
                                            config.bDataDistributionMode, config.wDrivesConsumedForFaultTolerance)));
    FlagAnnotations::annotate(node, context, CONFIG_FLAG_BITS);
    // The data map and the spare map both feed the member set that the status and mirror-pair
    // dumps use later.
    addAssignmentMap(node, "pbBigDriveAssignmentMap", config.pbBigDriveAssignmentMap, members);
    addAssignmentMap(node, "pbBigSpareAssignmentMap", config.pbBigSpareAssignmentMap, members);
    annotate(DiagnosticDump::member(node, "bDriveTypeMixFlag"),
             meaning(DLD::ATTR_NAME_DRIVE_TYPE_MIXING, Schema::driveTypeMixingValue(config.bDriveTypeMixFlag)));
    // Runs after the fixed maps, and needs the device for its maximum drive count.
    addExtendedAssignmentMaps(device, node, reply);
    annotateCache(node, config, context);
}

// Reads the level from the drive's RAID attribute, not from the reply. It returns true only for
// the six levels in PAIRED_LEVELS and sets mirrored only for RAID 1 and RAID 10. When the
// attribute is missing or the level is not listed, it returns false and leaves mirrored unchanged.
bool pairedLevel(Core::Device& drive, bool& mirrored)
{
    if (!drive.HasAttribute(LD::ATTR_NAME_RAID))
        return false;
    const std::string level = drive.GetAttributeString(LD::ATTR_NAME_RAID);
    for (const char* paired : PAIRED_LEVELS)
        if (level == paired) {
            mirrored = paired == LD::ATTR_VALUE_RAID_1 || paired == LD::ATTR_VALUE_RAID_10;
            return true;
        }
    return false;
}

// The array controller above the drive; none when the drive has no owning controller.
Common::shared_ptr<Core::Device> arrayControllerOf(Schema::LogicalDrive& drive)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(drive.GetSharedThis());
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    // Looks below the owning controller for the first device whose type is array controller.
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool mirrorPairsSupported(const Common::shared_ptr<Core::Device>& controller)
{
    // Gives false for a null controller or for one that is not an ArrayController.
    const Schema::ArrayController* array = dynamic_cast<const Schema::ArrayController*>(controller.get());
    return array != nullptr && array->IsMirrorPairInfoSupported();
}

// The entry of drive i: its partner (mirror levels) or its parity group, and the drive itself.
void addPairing(const NodePtr& member, unsigned drive, std::uint16_t word, bool mirrored)
{
    const Core::AttributeMap self = makePhysicalDriveAssociation(static_cast<unsigned short>(drive));
    const Core::AttributeValue pair =
        mirrored ? meaning(Tree::ATTR_NAME_ASSOCIATION, Core::AttributeValue(makePhysicalDriveAssociation(word)))
                 : meaning("ATTR_NAME_PARITY_GROUP", std::to_string(word));
    // The index entry is keyed by the drive's own number.
    DiagnosticDump::addIndex(member, static_cast<std::uint16_t>(drive), &self, &pair);
}

// The paired drives as a word list behind the fixed part: from the extended list's offset above
// 128 devices, else the fixed list itself.
void addExtendedPairs(BMICDevice& device, const NodePtr& node, const Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO>& reply,
                      const DriveSet& members, bool mirrored)
{
    const std::uint32_t devices = device.getMaxPhysicalDevices();
    const std::uint16_t offset = reply->wOffsetToExtendedPairedDrive;
    const ReplyBytes bytes(reply);
    // Above 128 devices each device takes one 2-byte word, so 256 devices give 512 bytes.
    // Otherwise the list has the size of the fixed word array and starts at the reply's first
    // byte.
    const std::uint32_t length = devices > 128 ? devices * 2 : sizeof reply->pwPairedDrive;
    const unsigned char* list = devices > 128 ? extendedSlice(bytes, offset, length, reply->dwTotalStructureLength)
                                              : bytes.at(0, length);
    if (list == nullptr)
        return;
    const NodePtr member = addExtendedWords(node, "wExtendedPairedDrive", offset, list, length);
    // The member set holds only 128 drives, so with 256 devices all 256 words are dumped but at
    // most the first 128 get pairing entries.
    for (std::uint32_t i = 0; i < length / 2 && i < 128; ++i)
        if (members.has(i))
            addPairing(member, i, wordOf(list, i), mirrored);
}

void dumpMirrorPairs(BMICDevice& device, std::uint16_t number, const NodePtr& root, const DriveSet& members,
                     bool mirrored)
{
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> command(number);
    if (!DiagnosticDump::executeOrRecord(command, device, "MIRROR_DRIVE_PAIR_INFO", root))
        return;
    const Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO>& reply = command.getPayload();
    const NodePtr node = DiagnosticDump::dumpReply("MIRROR_DRIVE_PAIR_INFO", reply, root);
    const NodePtr paired = DiagnosticDump::member(node, "pwPairedDrive");
    // Only drives in the member set get an entry in the fixed 128-word list.
    for (unsigned i = 0; i < 128; ++i)
        if (members.has(i))
            addPairing(paired, i, reply->pwPairedDrive[i], mirrored);
    // The extended part is read only when the reply itself allows more than 512 drives per logical
    // unit.
    if (reply->wMaximumPhysicalDrivesPerLogicalUnit > 512)
        addExtendedPairs(device, node, reply, members, mirrored);
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::LogicalDrive& drive)
{
    DiagnosticVisitFrame frame(drive, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    // The controller is resolved before any command, but it is used only to decide whether mirror
    // pairs are read.
    const Common::shared_ptr<Core::Device> controller = arrayControllerOf(drive);
    const std::uint16_t number = getDriveNumberAttribute(drive);
    // The logical drive is itself the BMIC transport for every command below.
    BMICDevice& bmic = drive;
    dumpIdentification(bmic, number, frame.root);
    // Starts empty; dumpConfiguration fills it before dumpStatus and dumpMirrorPairs use it.
    DriveSet members;
    dumpConfiguration(bmic, number, frame.root, members);
    dumpStatus(bmic, number, frame.root, members);
    bool mirrored = false;
    // pairedLevel runs only when the controller supports mirror pair information, so mirrored
    // stays false otherwise.
    if (mirrorPairsSupported(controller) && pairedLevel(drive, mirrored))
        dumpMirrorPairs(bmic, number, frame.root, members, mirrored);
    // The two VPD pages are dumped whatever happened to the commands above.
    dumpVpdPage80(drive, frame.root);
    dumpVpdPage83(drive, frame.root);
    // Returns the frame's result, which already carries the root filled above.
    return frame.result;
}

} // namespace Operations
