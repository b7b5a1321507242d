/*
 * Represents one array as a device holding bitmaps of its logical drives and of its data,
 * transient data, spare, active spare and failed physical drives. It also holds a spare rebuild
 * mode, an I/O bypass flag and a discarded flag. The constructor publishes the type, the number
 * and, for known modes, the rebuild mode as text attributes. IsSameDevice decides whether a newly
 * found array is this one; UpdateFrom then copies its fields in and clears the discarded flag.
 * BuildKey derives the key from the array number under the owning controller, and the file-local
 * helpers compare and edit the raw map bytes.
 */
#include "schema/Array.h"

#include <algorithm>
#include <cstring>

#include "schema/CodeTexts.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/ArrayNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Array;

// Tag passed to childKey together with the array number to form this array's key.
const char* const KEY_TAG = "A";

// Any other flag allows no mixing.
const CodeText DRIVE_TYPE_MIXING[] = {
    {1, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION},
    {2, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY},
    {3, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY},
};

// Maps are equal only when their lengths match, and two empty maps are equal without memcmp
// touching their data.
bool sameBytes(const DriveMap& a, const DriveMap& b)
{
    return a.getLength() == b.getLength()
        && (a.getLength() == 0 || std::memcmp(a.data(), b.data(), a.getLength()) == 0);
}

// Whether the two maps have a drive in common. Drives beyond the shorter map are in one
// map only.
bool intersect(const DriveMap& a, const DriveMap& b)
{
    // Only the common prefix is scanned, byte by byte, and any set bit shared by both maps counts
    // as a shared drive.
    const std::uint32_t length = std::min(a.getLength(), b.getLength());
    for (std::uint32_t index = 0; index < length; ++index)
        if (a.data()[index] & b.data()[index])
            return true;
    return false;
}

// Sets or clears byte number/8, bit number%8, so drive 10 is bit 2 of byte 1 (mask 0x04). A number
// past the map's length is ignored silently.
void changeBit(DriveMap& map, unsigned short number, bool set)
{
    if (number / 8u >= map.getLength())
        return;
    const unsigned char mask = static_cast<unsigned char>(1u << (number % 8u));
    unsigned char& byte = map.data()[number / 8u];
    byte = static_cast<unsigned char>(set ? byte | mask : byte & ~mask);
}

} // namespace

Array::Array(const unsigned short& arrayNumber, const LogicalDriveMap& logicalDriveMap,
             const PhysicalDriveMap& dataDriveMap, const PhysicalDriveMap& transientDataDriveMap,
             const PhysicalDriveMap& spareDriveMap, const PhysicalDriveMap& activeSpareDriveMap,
             const PhysicalDriveMap& failedDriveMap, const LogicalDriveList& logicalDrives,
             const std::uint32_t& spareRebuildMode, const bool& ioBypassEnabled)
    : m_logicalDriveList(logicalDrives), m_arrayNumber(arrayNumber), m_logicalDriveMap(logicalDriveMap),
      m_dataDriveMap(dataDriveMap), m_transientDataDriveMap(transientDataDriveMap),
      m_spareDriveMap(spareDriveMap), m_activeSpareDriveMap(activeSpareDriveMap),
      m_failedDriveMap(failedDriveMap), m_spareRebuildMode(spareRebuildMode),
      m_ioBypassEnabled(ioBypassEnabled), m_discarded(false)
{
    // Published once here; UpdateFrom changes the fields but does not republish these texts.
    publishType(*this, Names::ATTR_VALUE_TYPE_ARRAY);
    publishText(*this, Names::ATTR_NAME_ARRAY_NUMBER, decimalText(m_arrayNumber));
    // Only the dedicated and roaming modes publish a rebuild-mode attribute; any other value
    // leaves it unset.
    if (m_spareRebuildMode == SPARE_REBUILD_DEDICATED)
        publishText(*this, Names::ATTR_NAME_SPARE_REBUILD_MODE, Names::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED);
    else if (m_spareRebuildMode == SPARE_REBUILD_ROAMING)
        publishText(*this, Names::ATTR_NAME_SPARE_REBUILD_MODE, Names::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
}

Array::~Array() = default;

bool Array::IsSameDevice(const Core::Device* other)
{
    const Array* array = sameKind<Array>(other);
    if (!array)
        return false;
    // An identical data-drive map is enough, even when the array number differs.
    if (sameBytes(m_dataDriveMap, array->m_dataDriveMap))
        return true;
    // Otherwise the logical maps must match exactly and the data maps must share a drive. For
    // example, data bytes 0x03 and 0x06 share bit 1.
    return sameBytes(m_logicalDriveMap, array->m_logicalDriveMap)
        && intersect(m_dataDriveMap, array->m_dataDriveMap);
}

void Array::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    const Array* array = sameKind<Array>(found.get());
    if (!array)
        return;
    m_arrayNumber = array->m_arrayNumber;
    m_logicalDriveMap = array->m_logicalDriveMap;
    m_dataDriveMap = array->m_dataDriveMap;
    m_transientDataDriveMap = array->m_transientDataDriveMap;
    m_spareDriveMap = array->m_spareDriveMap;
    m_activeSpareDriveMap = array->m_activeSpareDriveMap;
    m_failedDriveMap = array->m_failedDriveMap;
    m_spareRebuildMode = array->m_spareRebuildMode;
    // Skips copying the list onto itself when found is this same array.
    if (array != this)
        m_logicalDriveList = array->m_logicalDriveList;
    m_ioBypassEnabled = array->m_ioBypassEnabled;
    // A found array is live again, whatever SetDiscarded set earlier.
    m_discarded = false;
}

std::string Array::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, decimalText(m_arrayNumber));
}

Core::OperationReturn Array::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorArray>(visitor, *this);
}

unsigned short Array::GetArrayNumber() const { return m_arrayNumber; }
const LogicalDriveMap& Array::GetLogicalDriveMap() const { return m_logicalDriveMap; }
const PhysicalDriveMap& Array::GetDataDriveMap() const { return m_dataDriveMap; }
const PhysicalDriveMap& Array::GetTransientDataDriveMap() const { return m_transientDataDriveMap; }
const PhysicalDriveMap& Array::GetSpareDriveMap() const { return m_spareDriveMap; }
const PhysicalDriveMap& Array::GetActiveSpareDriveMap() const { return m_activeSpareDriveMap; }
const PhysicalDriveMap& Array::GetFailedDriveMap() const { return m_failedDriveMap; }
const Array::LogicalDriveList& Array::GetLogicalDriveList() const { return m_logicalDriveList; }
std::uint32_t Array::GetSpareRebuildMode() const { return m_spareRebuildMode; }
bool Array::IsIOBypassEnabled() const { return m_ioBypassEnabled; }
bool Array::IsDiscarded() const { return m_discarded; }

// Both edits go through changeBit, so a number beyond the map's length changes nothing.
void Array::AddLogicalDrive(unsigned short number)
{
    changeBit(m_logicalDriveMap, number, true);
}

void Array::RemoveLogicalDrive(unsigned short number)
{
    changeBit(m_logicalDriveMap, number, false);
}

void Array::SetSpareDriveMap(const PhysicalDriveMap& spareDriveMap) { m_spareDriveMap = spareDriveMap; }
void Array::SetSpareRebuildMode(std::uint32_t mode) { m_spareRebuildMode = mode; }
void Array::SetIOBypassEnabled(bool enabled) { m_ioBypassEnabled = enabled; }
void Array::SetDiscarded(bool discarded) { m_discarded = discarded; }

// Looks the flag up in DRIVE_TYPE_MIXING through codeText, passing the not-allowed text as the
// default.
std::string driveTypeMixingValue(const unsigned char& flag)
{
    return codeText(DRIVE_TYPE_MIXING, flag, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED);
}

} // namespace Schema
