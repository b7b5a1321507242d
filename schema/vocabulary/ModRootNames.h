#pragma once

#include "core/vocabulary/Vocabulary.h"

// The storage module's settings held at the module root: the command reply cache and the mask
// of the controllers that discovery may report.
namespace Interface {
namespace StorageMod {
namespace ModRoot {

QV_VOCABULARY(ATTR_NAME_COMMAND_CACHE);
QV_VOCABULARY(ATTR_VALUE_COMMAND_CACHE_ENABLED);
QV_VOCABULARY(ATTR_VALUE_COMMAND_CACHE_DISABLED);
QV_VOCABULARY(ATTR_NAME_DEVICE_CACHE_DEFAULT);
QV_VOCABULARY(ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
QV_VOCABULARY(ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED);

QV_VOCABULARY(ATTR_NAME_MASK_TYPE);
QV_VOCABULARY(ATTR_VALUE_MASK_TYPE_ENABLED);
QV_VOCABULARY(ATTR_VALUE_MASK_TYPE_DISABLED);

} // namespace ModRoot
} // namespace StorageMod
} // namespace Interface
