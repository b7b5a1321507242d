#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {
namespace DiskExtent {

QV_VOCABULARY(ATTR_VALUE_TYPE_DISK_EXTENT);
QV_VOCABULARY(ATTR_NAME_DISK_EXTENT_NUMBER);
QV_VOCABULARY(ATTR_NAME_DISK_EXTENT_OFFSET);
QV_VOCABULARY(ATTR_NAME_DISK_EXTENT_SIZE);
QV_VOCABULARY(ATTR_NAME_DISK_EXTENT_MOUNT_POINT);
// Only partitions of a GPT table carry these two.
QV_VOCABULARY(ATTR_NAME_DISK_EXTENT_GUID);
QV_VOCABULARY(ATTR_NAME_DISK_EXTENT_TYPE_GUID);

} // namespace DiskExtent
} // namespace StorageMod
} // namespace Interface
