/*
 * Builds a host-visible volume's identity from its unique identifier, deriving a substitute when
 * none is given. That single string is used for equality, for the key under the owning controller,
 * and as the value GetUniqueIdentifier returns.
 */
#include "schema/StorageVolume.h"

#include <zlib.h>

#include "common/StringUtils.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/StorageVolumeNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::StorageVolume;

const char* const KEY_TAG = "SV";
const char* const SERIAL_NUMBER_PREFIX = "VSN_";
const char* const CHECKSUM_PREFIX = "CHK_";

std::string derivedIdentifier(const std::string& address, const std::string& serialNumber)
{
    if (!serialNumber.empty())
        return SERIAL_NUMBER_PREFIX + Trim(serialNumber);
    // zlib's crc32, seeded with 0, computes the standard CRC-32 over the address bytes, so the
    // same address record always yields the same derived identity across discoveries.
    const uLong checksum = crc32(0L, reinterpret_cast<const Bytef*>(address.data()),
                                 static_cast<uInt>(address.size()));
    // uLong may be wider than 32 bits, but a CRC-32 fits in 32, so the cast keeps the value before
    // it is written as decimal text.
    return CHECKSUM_PREFIX + decimalText(static_cast<unsigned int>(checksum));
}

} // namespace

StorageVolume::StorageVolume(const std::string& address, const std::string& uniqueIdentifier,
                             const std::string& model, const std::string& serialNumber)
    : ConcreteSCSIDevice(address), m_uniqueIdentifier(uniqueIdentifier), m_model(model),
      m_serialNumber(serialNumber)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_STORAGE_VOLUME);
    publishText(*this, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, m_uniqueIdentifier);
    publishText(*this, Names::ATTR_NAME_VOLUME_MODEL, m_model);
    publishText(*this, Names::ATTR_NAME_VOLUME_SERIAL_NUMBER, m_serialNumber);
    if (m_uniqueIdentifier.empty())
        m_uniqueIdentifier = derivedIdentifier(address, m_serialNumber);
}

StorageVolume::~StorageVolume() = default;

bool StorageVolume::IsSameDevice(const Core::Device* other)
{
    const StorageVolume* volume = sameKind<StorageVolume>(other);
    return volume && volume->m_uniqueIdentifier == m_uniqueIdentifier;
}

std::string StorageVolume::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, m_uniqueIdentifier);
}

Core::OperationReturn StorageVolume::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorStorageVolume>(visitor, *this);
}

const std::string& StorageVolume::GetUniqueIdentifier() const
{
    return m_uniqueIdentifier;
}

} // namespace Schema
