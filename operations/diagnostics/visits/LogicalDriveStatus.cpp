/*
 * Dumps the logical drive status reply and then appends its meanings in a fixed order: unit
 * status, spare flags, the spare-to-replace list, media and cache flags, expand failure, unit
 * flags, the 128-drive maps, the rebuilding drive, and encryption and path flags. After the
 * 128-drive path failure map come the extended maps and lists, which sit behind the fixed part.
 * Those are read only when the controller reports more than 128 physical devices, and each is
 * located through an offset field of the reply. Flag rows go through FlagAnnotations tables, and
 * drive maps become one bit entry per set bit.
 */
#include "operations/diagnostics/visits/LogicalDriveDump.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "core/vocabulary/DiagnosticModLogicalDrive.h"
#include "schema/LogicalDriveValueTexts.h"
#include "structures/HexFormat.h"


// The logical drive's status reply: its unit status, spares, flags and the drives its maps name,
// with the maps that a controller of more than 128 devices places behind the fixed part.
namespace LogicalDriveDump {

namespace {

using DiagnosticDump::member;

typedef Common::copy_ptr<_LOGICAL_DRIVE_STATUS> Reply;

// The unit status code at which the rebuilding drive members are given a drive association.
const std::uint8_t RECOVERING = 5;

// The severity of each unit status code from 0 to 15; none for the others.
const char* const UNIT_STATUS_SEVERITIES[] = {
    nullptr,  CRITICAL, nullptr,       WARNING,       WARNING,       WARNING,       WARNING,  WARNING,
    CRITICAL, CRITICAL, INFORMATIONAL, INFORMATIONAL, INFORMATIONAL, CRITICAL,      INFORMATIONAL, INFORMATIONAL};

// The spare status flags at byte 498. Each set bit adds one record under bSpareStatus, some of
// them with a severity.
const Row SPARE_BITS[] = {
    setBit("bSpareStatus", 498, 1, 0, DLD::ATTR_NAME_SPARE_STATUS,
           DLD::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ASSIGNED),
    setBit("bSpareStatus", 498, 1, 1, DLD::ATTR_NAME_SPARE_STATUS,
           DLD::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING, WARNING),
    setBit("bSpareStatus", 498, 1, 2, DLD::ATTR_NAME_SPARE_STATUS,
           DLD::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILT),
    setBit("bSpareStatus", 498, 1, 3, DLD::ATTR_NAME_SPARE_STATUS,
           DLD::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED, CRITICAL),
    setBit("bSpareStatus", 498, 1, 4, DLD::ATTR_NAME_SPARE_STATUS,
           DLD::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ACTIVATED, INFORMATIONAL),
    setBit("bSpareStatus", 498, 1, 5, DLD::ATTR_NAME_SPARE_STATUS,
           DLD::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_INACTIVE),
};
// These two members always get a record, whichever state their bit is in. Only the set state
// carries a severity.
const Row MEDIA_AND_CACHE_BITS[] = {
    stateBit("bMediaExchanged", 535, 1, 0, DLD::ATTR_NAME_MEDIA_EXCHANGE_READY,
             DLD::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE, DLD::ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE, nullptr, INFORMATIONAL),
    stateBit("bCacheFailure", 536, 1, 0, DLD::ATTR_NAME_FAILED_FROM_CACHE_DATA_LOSS,
             DLD::ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE, DLD::ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_FALSE, nullptr, CRITICAL),
};
const Row UNIT_FLAG_BITS[] = {
    setBit("bUnitFlags", 538, 1, 0, DLD::ATTR_NAME_UNIT_FLAGS,
           DLD::ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR, CRITICAL),
    setBit("bUnitFlags", 538, 1, 1, DLD::ATTR_NAME_UNIT_FLAGS,
           DLD::ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR, CRITICAL),
    setBit("bUnitFlags", 538, 1, 2, DLD::ATTR_NAME_UNIT_FLAGS,
           DLD::ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE, WARNING),
    setBit("bUnitFlags", 538, 1, 3, DLD::ATTR_NAME_UNIT_FLAGS,
           DLD::ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION),
    setBit("bUnitFlags", 538, 1, 4, DLD::ATTR_NAME_UNIT_FLAGS,
           DLD::ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD),
};
// The encryption flags at byte 1026 and the redundant cabling flags at byte 1027. These rows run
// after the drive maps, so their records follow those maps.
const Row PATH_BITS[] = {
    setBit("bEncryptionFlags", 1026, 1, 0, DLD::ATTR_NAME_ENCRYPTION_FLAGS,
           DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED),
    setBit("bEncryptionFlags", 1026, 1, 1, DLD::ATTR_NAME_ENCRYPTION_FLAGS,
           DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_WAIT),
    setBit("bEncryptionFlags", 1026, 1, 2, DLD::ATTR_NAME_ENCRYPTION_FLAGS,
           DLD::ATTR_VALUE_ENCRYPTION_FLAGS_REKEY_REQUESTED),
    setBit("bEncryptionFlags", 1026, 1, 3, DLD::ATTR_NAME_ENCRYPTION_FLAGS,
           DLD::ATTR_VALUE_ENCRYPTION_FLAGS_REKEY_RUNNING),
    setBit("bEncryptionFlags", 1026, 1, 4, DLD::ATTR_NAME_ENCRYPTION_FLAGS,
           DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_REQUESTED),
    setBit("bEncryptionFlags", 1026, 1, 5, DLD::ATTR_NAME_ENCRYPTION_FLAGS,
           DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_RUNNING),
    setBit("bRedundantCablingFlags", 1027, 1, 0, DLD::ATTR_NAME_REDUNDANT_CABLING_FLAGS,
           DLD::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT),
    setBit("bRedundantCablingFlags", 1027, 1, 1, DLD::ATTR_NAME_REDUNDANT_CABLING_FLAGS,
           DLD::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY, WARNING),
    setBit("bRedundantCablingFlags", 1027, 1, 2, DLD::ATTR_NAME_REDUNDANT_CABLING_FLAGS,
           DLD::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED, WARNING),
};

// Gives the node a key map holding a single association, the physical drive key of the device
// number.
void associate(const NodePtr& node, std::uint16_t deviceNumber)
{
    Core::AttributeMap keys;
    keys[Tree::ATTR_NAME_ASSOCIATION] = DiagnosticDump::physicalDriveKey(deviceNumber);
    DiagnosticTree::setKeys(node, keys);
}

// The index is narrowed to 16 bits. Every caller here passes an index below the map or list size.
void addIndexEntry(const NodePtr& member, unsigned index, std::uint16_t deviceNumber, const char* severity = nullptr)
{
    DiagnosticDump::addDriveIndex(member, static_cast<std::uint16_t>(index), deviceNumber, severity);
}

// The raw code is recorded as the status meaning. A severity is set only for codes 0 to 15 whose
// table entry is not null: code 8 gets CRITICAL, while code 0 or code 20 get none.
void annotateUnitStatus(const NodePtr& node, const _LOGICAL_DRIVE_STATUS& status)
{
    const NodePtr unit = member(node, "bUnitStatus");
    annotate(unit, meaning(Tree::ATTR_NAME_STATUS, Core::AttributeValue(static_cast<unsigned char>(status.bUnitStatus))));
    if (status.bUnitStatus < sizeof UNIT_STATUS_SEVERITIES / sizeof UNIT_STATUS_SEVERITIES[0] &&
        UNIT_STATUS_SEVERITIES[status.bUnitStatus] != nullptr)
        DiagnosticDump::setSeverity(unit, UNIT_STATUS_SEVERITIES[status.bUnitStatus]);
    if (status.bUnitStatus == RECOVERING)
        associate(member(node, "bDriveRebuilding"), status.bDriveRebuilding);
}

// The spare each active spare of the 32-drive list replaces.
void addSpareToReplace(const NodePtr& node, const _LOGICAL_DRIVE_STATUS& status)
{
    // Bit i of the 32-bit active spare map selects entry i of the byte list. For example, a map of
    // 0x5 adds entries 0 and 2, each naming the drive in bSpareToReplaceMap at that index.
    const NodePtr list = member(node, "bSpareToReplaceMap");
    for (unsigned i = 0; i < 32; ++i)
        if ((status.dwActiveSpareMap >> i & 1) != 0)
            addIndexEntry(list, i, status.bSpareToReplaceMap[i]);
}

void annotateExpandFailure(const NodePtr& node, std::uint8_t code)
{
    // A code of 0 still gets its meaning text, but only a nonzero code is marked CRITICAL.
    annotate(member(node, "bExpandFailure"),
             meaning(DLD::ATTR_NAME_EXPAND_FAILURE_REASON, Schema::expandFailureReasonValue(code)),
             code != 0 ? CRITICAL : nullptr);
}

// Each of the 16-byte maps covers drives 0 to 127.
void addDriveMaps(const NodePtr& node, const _LOGICAL_DRIVE_STATUS& status, const DriveSet& members)
{
    addDriveBits(member(node, "pbBigDriveFailureMap"), status.pbBigDriveFailureMap, 16);
    // Remap counts are listed only for drives in the member set. The index doubles as the drive
    // number, and a nonzero count is a WARNING.
    const NodePtr remaps = member(node, "pwBigRemapCount");
    for (unsigned i = 0; i < 128; ++i)
        if (members.has(i))
            addIndexEntry(remaps, i, static_cast<std::uint16_t>(i), status.pwBigRemapCount[i] != 0 ? WARNING : nullptr);
    addDriveBits(member(node, "pbBigReplacementDriveMap"), status.pbBigReplacementDriveMap, 16);
    addDriveBits(member(node, "pbBigActiveSpareMap"), status.pbBigActiveSpareMap, 16);
    // A spare-to-replace entry is added for each bit set in the big active spare map, so a spare
    // with no active bit gets no entry even if its list byte is nonzero.
    const NodePtr spares = member(node, "pbBigSpareToReplaceMap");
    for (unsigned i = 0; i < 128; ++i)
        if (bitOf(status.pbBigActiveSpareMap, 16, i))
            addIndexEntry(spares, i, status.pbBigSpareToReplaceMap[i]);
    addDriveBits(member(node, "pbBigReplacedMarkedOKMap"), status.pbBigReplacedMarkedOKMap, 16);
}

// Nothing is associated unless the unit status is RECOVERING. A number up to 0xFF fits the byte
// member as well, so 12 associates both members, 300 associates only the extended one, and 0xFFFF
// associates neither.
void associateRebuildingDrive(const NodePtr& node, const _LOGICAL_DRIVE_STATUS& status)
{
    if (status.bUnitStatus != RECOVERING)
        return;
    if (status.wExtendedDriveRebuilding <= 0xFF)
        associate(member(node, "bBigDriveRebuilding"), status.bBigDriveRebuilding);
    if (status.wExtendedDriveRebuilding != 0xFFFF)
        associate(member(node, "wExtendedDriveRebuilding"), status.wExtendedDriveRebuilding);
}

// The drive maps and lists behind the fixed part, when the controller has more than 128 devices.
void addExtendedMaps(BMICDevice& device, const NodePtr& node, const Reply& reply, const DriveSet& members)
{
    // With 128 devices or fewer, the fixed 16-byte maps already cover every drive.
    const std::uint32_t devices = device.getMaxPhysicalDevices();
    if (devices <= 128)
        return;
    const _LOGICAL_DRIVE_STATUS& status = *reply;
    const ReplyBytes bytes(reply);
    // Maps round up to whole bytes and lists take two bytes per device. For example, 200 devices
    // give 25-byte maps and 400-byte lists.
    const std::uint32_t mapLength = (devices + 7) / 8;
    const std::uint32_t listLength = devices * 2;
    // A total of 0 means the reply states no length, and then only the bytes it holds limit the
    // slices.
    const std::uint32_t total = status.dwTotalStructureLength;
    const struct {
        const char* name;
        std::uint16_t offset;
    } maps[] = {{"bExtendedDriveFailureMap", status.wOffsetToExtendedDriveFailureMap},
                {"bExtendedReplacementDriveMap", status.wOffsetToExtendedReplacementDriveMap},
                {"bExtendedActiveSpareMap", status.wOffsetToExtendedActiveSpareMap},
                {"bExtendedReplacedMarkedOKMap", status.wOffsetToExtendedReplacedMarkedOKMap}};
    // Each map that is present becomes a "BYTE []" member sized in bytes, with one drive bit entry
    // per set bit.
    for (const auto& map : maps) {
        const unsigned char* slice = extendedSlice(bytes, map.offset, mapLength, total);
        if (slice != nullptr)
            addDriveBits(addExtendedBytes(node, map.name, map.offset, slice, mapLength, false), slice, mapLength);
    }
    // If the active spare map is missing, bitOf sees a null map and returns false. The spare list
    // is then still dumped as hex, but it gets no index entries.
    const unsigned char* active = extendedSlice(bytes, status.wOffsetToExtendedActiveSpareMap, mapLength, total);
    const std::uint16_t spareOffset = status.wOffsetToExtendedSpareToReplaceMap;
    // Entry i of the spare list is the little-endian word for device i, and it is listed only when
    // device i's active bit is set.
    if (const unsigned char* spares = extendedSlice(bytes, spareOffset, listLength, total)) {
        const NodePtr list = addExtendedWords(node, "wExtendedSpareToReplaceMap", spareOffset, spares, listLength);
        for (std::uint32_t i = 0; i < devices; ++i)
            if (bitOf(active, active != nullptr ? mapLength : 0, i))
                addIndexEntry(list, i, wordOf(spares, i));
    }
    const std::uint16_t remapOffset = status.wOffsetToExtendedRemapCount;
    if (const unsigned char* remaps = extendedSlice(bytes, remapOffset, listLength, total)) {
        const NodePtr list = addExtendedWords(node, "wExtendedRemapCount", remapOffset, remaps, listLength);
        // Only the first 128 drives can be in the member set, so higher remap counts appear only
        // in the hex text.
        for (std::uint32_t i = 0; i < devices && i < 128; ++i)
            if (members.has(i))
                addIndexEntry(list, i, static_cast<std::uint16_t>(i), wordOf(remaps, i) != 0 ? WARNING : nullptr);
    }
    const std::uint16_t pathOffset = status.wOffsetToExtendedRedundantPathFailureMap;
    if (const unsigned char* paths = extendedSlice(bytes, pathOffset, mapLength, total))
        addDriveBits(addExtendedBytes(node, "bExtendedRedundantPathFailureMap", pathOffset, paths, mapLength, false),
                     paths, mapLength);
}

} // namespace

// Drive i is bit i % 8 of byte i / 8, so i = 9 reads bit 1 of byte 1. A null map, or an index past
// the last byte, reads as clear.
bool bitOf(const unsigned char* map, std::size_t length, unsigned i)
{
    return map != nullptr && i / 8 < length && (map[i / 8] >> (i % 8) & 1) != 0;
}

// Low byte first: the bytes 0x34 then 0x12 give 0x1234. The caller keeps 2 * i + 1 inside the
// slice.
std::uint16_t wordOf(const unsigned char* list, unsigned i)
{
    return static_cast<std::uint16_t>(list[2 * i] | list[2 * i + 1] << 8);
}

// An offset of 0 marks a missing map. The sum is taken in 64 bits so that it cannot wrap: offset
// 1000 with length 32 and total 1024 is refused because 1032 exceeds 1024. ReplyBytes::at returns
// null when the reply does not hold the slice whole.
const unsigned char* extendedSlice(const ReplyBytes& reply, std::uint16_t offset, std::uint32_t length,
                                   std::uint32_t totalLength)
{
    if (offset == 0 || (totalLength != 0 && std::uint64_t(offset) + length > totalLength))
        return nullptr;
    return reply.at(offset, length);
}

// Every call in this file passes sizeInBits as false, so the size is given in bytes. The offset is
// stored as a 16-bit value.
NodePtr addExtendedBytes(const NodePtr& structure, const char* name, std::uint16_t offset, const unsigned char* bytes,
                         std::uint32_t length, bool sizeInBits)
{
    const unsigned size = length;
    return DiagnosticDump::addMember(structure, "BYTE []",
                                     Core::AttributeValue(static_cast<unsigned int>(sizeInBits ? 8 * length : length)),
                                     Core::AttributeValue(static_cast<unsigned short>(offset)), name,
                                     formatHexArray(bytes, &size));
}

// The size counts 16-bit entries, half the byte length, and the hex text is formatted word by word
// from the same bytes.
NodePtr addExtendedWords(const NodePtr& structure, const char* name, std::uint16_t offset, const unsigned char* bytes,
                         std::uint32_t length)
{
    const unsigned size = length;
    return DiagnosticDump::addMember(structure, "WORD []", Core::AttributeValue(static_cast<unsigned int>(length / 2)),
                                     Core::AttributeValue(static_cast<unsigned short>(offset)), name,
                                     formatHexArray(reinterpret_cast<const std::uint16_t*>(bytes), &size));
}

void addDriveBits(const NodePtr& member, const unsigned char* map, std::uint32_t length)
{
    // The 0xFFFF cap keeps every bit index within the 16-bit drive number that addDriveBit takes.
    for (std::uint32_t i = 0; i < 8 * length && i <= 0xFFFF; ++i)
        if (bitOf(map, length, i))
            DiagnosticDump::addDriveBit(member, static_cast<std::uint16_t>(i));
}

// If the status command fails, executeAndDump returns no node and no annotation is added.
// Otherwise the steps below run in this order, so the records appear in the reply's member order.
// The extended maps come last because they lie behind the fixed part.
void dumpStatus(BMICDevice& device, std::uint16_t driveNumber, const NodePtr& root, const DriveSet& members)
{
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> command(driveNumber);
    const NodePtr node = DiagnosticDump::executeAndDump(command, device, "LOGICAL_DRIVE_STATUS", root);
    if (!node)
        return;
    const Reply& reply = command.getPayload();
    const _LOGICAL_DRIVE_STATUS& status = *reply;
    const FlagAnnotations::Context context = contextOf(reply);
    annotateUnitStatus(node, status);
    FlagAnnotations::annotate(node, context, SPARE_BITS);
    addSpareToReplace(node, status);
    FlagAnnotations::annotate(node, context, MEDIA_AND_CACHE_BITS);
    annotateExpandFailure(node, status.bExpandFailure);
    FlagAnnotations::annotate(node, context, UNIT_FLAG_BITS);
    addDriveMaps(node, status, members);
    associateRebuildingDrive(node, status);
    FlagAnnotations::annotate(node, context, PATH_BITS);
    addDriveBits(member(node, "pbBigRedundantPathFailureMap"), status.pbBigRedundantPathFailureMap, 16);
    addExtendedMaps(device, node, reply, members);
}

} // namespace LogicalDriveDump
