/*
 * Builds a disk extent entirely from published attributes. The constructor writes the type,
 * number, offset, size and mount text. Identity and key both read the number attribute back, so
 * the number is the extent's only identity, and the key hangs below the storage volume.
 */
#include "schema/DiskExtent.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/DiskExtentNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::DiskExtent;

const char* const KEY_TAG = "DE";
const char* const OFFLINE = "Offline";

} // namespace

DiskExtent::DiskExtent(const std::uint32_t& number, const std::uint64_t& offset, const std::uint64_t& size,
                       const std::string& mountPoints)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_DISK_EXTENT);
    publishText(*this, Names::ATTR_NAME_DISK_EXTENT_NUMBER, decimalText(number));
    publishText(*this, Names::ATTR_NAME_DISK_EXTENT_OFFSET, std::to_string(offset));
    publishText(*this, Names::ATTR_NAME_DISK_EXTENT_SIZE, std::to_string(size));
    // An empty mount list becomes the Offline text, so the mount-point attribute is never
    // published empty.
    publishText(*this, Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, mountPoints.empty() ? OFFLINE : mountPoints);
}

DiskExtent::~DiskExtent() = default;

bool DiskExtent::IsSameDevice(const Core::Device* other)
{
    return sameByAttribute(*this, other, Names::ATTR_VALUE_TYPE_DISK_EXTENT, Names::ATTR_NAME_DISK_EXTENT_NUMBER);
}

std::string DiskExtent::BuildKey()
{
    // Number 3 below a volume keyed V gives "V,DE:3"; the text is read back from the attribute,
    // not recomputed.
    return childKey(*this, REFERENCE_STORAGE_VOLUME, KEY_TAG, GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_NUMBER));
}

Core::OperationReturn DiskExtent::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorDiskExtent>(visitor, *this);
}

} // namespace Schema
