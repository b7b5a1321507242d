/*
 * Formats numbers for the report in two ways. FormatNumericAttribute scans kAttributeRows for the
 * attribute name, multiplies the decimal value by the caller's block size, and renders it in the
 * row's form; names not in the table come back unchanged. FormatStructureFieldValue asks formOf
 * for a dumped member's form and renders the hexadecimal value with memberText; members without a
 * form give empty text. formOf uses an index of the member tables that is built on its first call.
 */
#include "report/presenter/KRUPresenter.h"

#include <unordered_map>
#include <vector>

#include "common/NumberParsing.h"
#include "schema/display/CapacityText.h"
#include "report/presenter/ByteSizeText.h"
#include "report/presenter/ValueText.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/DiskExtentNames.h"
#include "schema/vocabulary/LicenseNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/StorageVolumeNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

enum AttributeForm {
    UNCHANGED,
    ONE_BASED,
    BINARY_SIZE,
    FREE_SPACE,
    DRIVE_CAPACITY,
    MNP_DELAY_MINUTES,
    PERCENT,
    PERCENT_HUNDREDTHS,
    LICENSE_SEATS,
};

struct AttributeRow {
    const char* name;
    AttributeForm form;
};

// Cache and memory sizes are block counts too: the block size turns them into bytes.
const AttributeRow kAttributeRows[] = {
    {Volume::ATTR_NAME_SECTORS, UNCHANGED},
    {Volume::ATTR_NAME_DRIVE_NUMBER, ONE_BASED},
    {Drive::ATTR_NAME_BUS, ONE_BASED},
    {Drive::ATTR_NAME_HBA_PORT, ONE_BASED},
    {Interface::StorageMod::StorageVolume::ATTR_NAME_USEABLE_BLOCKS, BINARY_SIZE},
    {Volume::ATTR_NAME_STRIPE_SIZE, BINARY_SIZE},
    {Interface::StorageMod::DiskExtent::ATTR_NAME_DISK_EXTENT_SIZE, BINARY_SIZE},
    {Interface::StorageMod::Array::ATTR_NAME_FREE_BLOCKS, FREE_SPACE},
    {Drive::ATTR_NAME_TOTAL_BLOCKS, DRIVE_CAPACITY},
    {Controller::ATTR_NAME_MNP_DELAY, MNP_DELAY_MINUTES},
    {Controller::ATTR_NAME_CACHE_SIZE_READ, BINARY_SIZE},
    {Controller::ATTR_NAME_CACHE_SIZE_WRITE, BINARY_SIZE},
    {Controller::ATTR_NAME_CONTROLLER_MEMORY_SIZE, BINARY_SIZE},
    {Controller::ATTR_NAME_CACHE_SIZE_TOTAL, BINARY_SIZE},
    {Controller::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, BINARY_SIZE},
    {Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, BINARY_SIZE},
    {Drive::ATTR_NAME_ERASE_PERCENT_COMPLETE, PERCENT},
    {Volume::ATTR_NAME_EXPAND_PERCENT_COMPLETE, PERCENT},
    {Volume::ATTR_NAME_REBUILD_PERCENT_COMPLETE, PERCENT},
    {Volume::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, PERCENT},
    {Volume::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, PERCENT_HUNDREDTHS},
    {Interface::StorageMod::LicenseKey::ATTR_NAME_SITE_LICENSE_SEATS, LICENSE_SEATS},
};

bool isPhysicalDriveType(const std::string& deviceType)
{
    // Both the ordinary and the 4KN physical drive types count as physical drives.
    return deviceType == Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE ||
           deviceType == Interface::StorageMod::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN;
}

enum MemberForm {
    BYTES_PER_BLOCK,
    CAPACITY_OF_SECTORS,
    SIZE_OF_SECTORS,
    SIZE_OF_KIB,
    SIZE_OF_MIB,
    TENTHS_AS_SECONDS,
    MINUTES,
    MICROSECONDS,
    PERCENT_SIGN,
    DECIMAL,
    IDENTIFIER,
    PORT_MODE,
};

struct MemberRow {
    const char* member;
    const char* offset; // null: any offset
    MemberForm form;
};

// Members of one name in different structures are told apart by their offset.
const MemberRow kMemberRows[] = {
    {"wBlockSize", nullptr, BYTES_PER_BLOCK},
    {"dwTotalBlocks", nullptr, CAPACITY_OF_SECTORS},
    {"dwRISSize", nullptr, SIZE_OF_SECTORS},
    {"dwExpansionMemorySize", nullptr, SIZE_OF_KIB},
    {"wDaughterboardSizeInMB", nullptr, SIZE_OF_MIB},
    {"dwMaximumSafeFullStripeSizeMB", nullptr, SIZE_OF_MIB},
    {"wSurfaceDelay", nullptr, TENTHS_AS_SECONDS},
    {"dwDuration", nullptr, TENTHS_AS_SECONDS},
    {"dwElapsed", nullptr, TENTHS_AS_SECONDS},
    {"wTimerRemaining", "98", TENTHS_AS_SECONDS}, // surface analysis status
    {"wTimerRemaining", "2", MINUTES},            // monitor-and-performance status
    {"wMNPDelay", nullptr, MINUTES},
    {"dwMaxCoalesceDelay", nullptr, MICROSECONDS},
    {"bPercentWriteCache", nullptr, PERCENT_SIGN},
    {"bPercentReadCache", nullptr, PERCENT_SIGN},
    {"bDefaultPercentReadCache", nullptr, PERCENT_SIGN},
    {"bDefaultPercentWriteCache", nullptr, PERCENT_SIGN},
    {"bInitializationPercentageComplete", nullptr, PERCENT_SIGN},
    {"bSASAddress", nullptr, IDENTIFIER},
    {"bWWID", nullptr, IDENTIFIER},
    {"bWWIDNumber", nullptr, IDENTIFIER},
    {"bPortName", "36", IDENTIFIER}, // the subsystem's world-wide port name
    {"bConnectionMode", nullptr, PORT_MODE},
    {"bConnectorMode", nullptr, PORT_MODE},
};

// Members whose names begin with these prefixes hold offsets and are shown in decimal.
const char* const kOffsetPrefixes[] = {"dwOffsetTo", "wOffsetTo"};

// Counters shown in decimal; the names match exactly.
const char* const kCounterMembers[] = {
    "bBackedOutWriteDrives",
    "bBayCount",
    "bBoxIndex",
    "bBussesForICL",
    "bCacheBatteryCount",
    "bConfiguredLogicalDrives",
    "bControllerSlotNumber",
    "bDrivesPerBus",
    "bEnclosureCount",
    "bEntrySize",
    "bExpanderCount",
    "bExternalPortCount",
    "bFibreChipCount",
    "bInternalPortCount",
    "bMaxCoalesceCommands",
    "bMaxErrorLogEntries",
    "bMemorySizeShiftFactor",
    "bMinimumRequestsForImplicitPathChange",
    "bPCISlot",
    "bPhysicalBay",
    "bPhysicalBox",
    "bSCSIBus",
    "bSCSIChipCount",
    "bSCSIID",
    "bSCSIInitiatorID",
    "bSCSILUN",
    "bSCSITargetID",
    "bSEPCount",
    "bSnapshotRISCounter",
    "dwErrorsLogged",
    "dwFixedStructureLength",
    "dwHotPlugCount",
    "dwIRQDeglitchCount",
    "dwInitiatorCount",
    "dwInterruptCount",
    "dwMaximumBlocks",
    "dwTotalStructureLength",
    "wAlarmCount",
    "wBadTargetCount",
    "wBatteryCount",
    "wBusFaults",
    "wDriveRebuildCount",
    "wEntryCount",
    "wExtendedLogicalUnitCount",
    "wFailedBatteries",
    "wMaxDriverRequests",
    "wMaximumLogicalDevicesSupported",
    "wMaximumPhysicalDevicesSupported",
    "wMaximumPhysicalDrivesPerLogicalUnit",
    "wPHYCount",
    "wParityReadErrors",
    "wParityWriteErrors",
    "wSeekCount",
    "wSpinRetries",
};

// Indexed by the parsed mode number: 0, 1 and 2 only.
const char* const kPortModes[] = {"RAID", "HBA", "Mixed"};

// Eight byte items of "0xNN" and a blank each: the sixteen digits, as the dump wrote them.
std::string identifierText(const std::string& value)
{
    const std::string::size_type kItemWidth = 5;
    const std::string::size_type kItems = 8;
    // The last item's digits sit at positions 37 and 38, so a value of 38 characters or fewer
    // yields empty text. For example, item 1 of "0x12 0x34" starts at 5, and its digits come from
    // position 7.
    if (value.size() <= kItems * kItemWidth - 2)
        return std::string();
    std::string digits;
    for (std::string::size_type item = 0; item < kItems; ++item)
        digits += value.substr(item * kItemWidth + 2, 2);
    return digits;
}

std::string binarySize(std::uint64_t bytes)
{
    return formatByteSize(bytes, true, false, false);
}

std::string memberText(MemberForm form, const std::string& value)
{
    // Parsed as hexadecimal once. Only the sector, KiB, MiB, tenths and port forms use this
    // number.
    const unsigned long long number = parseHex64(value);
    switch (form) {
    case BYTES_PER_BLOCK: return hexToDecimalText(value) + " Bytes Per Block";
    // Sectors are counted as 512 bytes each: "0x800" gives 2048 × 512, which is 1048576 bytes.
    case CAPACITY_OF_SECTORS: return formatCapacity(number * 512);
    case SIZE_OF_SECTORS: return binarySize(number * 512);
    case SIZE_OF_KIB: return binarySize(number * 1024);
    case SIZE_OF_MIB: return binarySize(number * 1048576);
    // Integer division drops the remainder: 0x19, which is 25 tenths, shows as "2 second(s)".
    case TENTHS_AS_SECONDS: return std::to_string(number / 10) + " second(s)";
    case MINUTES: return hexToDecimalText(value) + " minute(s)";
    case MICROSECONDS: return hexToDecimalText(value) + " microseconds";
    case PERCENT_SIGN: return hexToDecimalText(value) + "%";
    case DECIMAL: return hexToDecimalText(value);
    case IDENTIFIER: return identifierText(value);
    case PORT_MODE: return number < 3 ? kPortModes[number] : "Unknown";
    }
    // Reached only for a form outside the listed enumerators.
    return std::string();
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The rows of a member name, in table order, and whether it is a counter.
struct MemberForms {
    std::vector<const MemberRow*> rows;
    bool counter = false;
};

typedef std::unordered_map<std::string, MemberForms> MemberFormIndex;

// Every dumped member is looked up: the tables are hashed once by name.
MemberFormIndex indexMemberForms()
{
    MemberFormIndex index;
    // Rows keep table order, so for wTimerRemaining the offset "98" row is tried before the "2"
    // row.
    for (const MemberRow& row : kMemberRows)
        index[row.member].rows.push_back(&row);
    // A name found in both tables keeps its rows and also gains the counter flag.
    for (const char* counter : kCounterMembers)
        index[counter].counter = true;
    return index;
}

const MemberForm* formOf(const std::string& member, const std::string& offset)
{
    // Static, so the pointer returned to the caller stays valid after the call.
    static const MemberForm kDecimal = DECIMAL;
    static const MemberFormIndex kIndex = indexMemberForms();
    const MemberFormIndex::const_iterator forms = kIndex.find(member);
    if (forms != kIndex.end()) {
        for (const MemberRow* row : forms->second.rows) {
            // The first row with no offset or a matching offset wins. wTimerRemaining at offset
            // "2" gives MINUTES; at any other unlisted offset it falls through to the checks
            // below.
            if (!row->offset || offset == row->offset)
                return &row->form;
        }
    }
    for (const char* prefix : kOffsetPrefixes) {
        if (startsWith(member, prefix))
            return &kDecimal;
    }
    // Counters are reached only when no form row matched, and they then show in decimal.
    if (forms != kIndex.end() && forms->second.counter)
        return &kDecimal;
    // A null result makes FormatStructureFieldValue return empty text.
    return nullptr;
}

} // namespace

std::string CKRUPresenter::FormatNumericAttribute(const std::string& name, const std::string& value,
                                                  const std::string& deviceType, std::uint64_t blockSize)
{
    // The first row with an equal name decides the form; later rows are not checked.
    for (const AttributeRow& row : kAttributeRows) {
        if (name != row.name)
            continue;
        // Computed for every form, even those that ignore it. For example, free blocks of "1000"
        // with a block size of 512 give 512000 bytes.
        const std::uint64_t bytes = ToNumber<unsigned long long>(value) * blockSize;
        switch (row.form) {
        case UNCHANGED: return value;
        case ONE_BASED: return formatOneBased(value);
        case BINARY_SIZE: return binarySize(bytes);
        case FREE_SPACE: return formatByteSize(bytes, true, true, true);
        // Other device types show the raw block count unchanged.
        case DRIVE_CAPACITY: return isPhysicalDriveType(deviceType) ? formatCapacity(bytes) : value;
        // A delay of "0" reads "Disabled", and a delay of "5" reads "5 min".
        case MNP_DELAY_MINUTES: return value == "0" ? "Disabled" : value + " min";
        case PERCENT: return formatPercent(value, 0);
        case PERCENT_HUNDREDTHS: return formatPercent(value, 2);
        case LICENSE_SEATS: return value == "0" ? "Unlimited" : value;
        }
    }
    return value;
}

std::string CKRUPresenter::FormatStructureFieldValue(const std::string& member, const std::string& value,
                                                     const std::string& offset)
{
    const MemberForm* form = formOf(member, offset);
    return form ? memberText(*form, value) : std::string();
}

} // namespace YLMSDL_PRIVATE
