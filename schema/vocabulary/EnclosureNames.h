#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {

namespace StorageEnclosure {

QV_VOCABULARY(ATTR_NAME_BOX);
QV_VOCABULARY(ATTR_NAME_SERIAL_NUMBER);

} // namespace StorageEnclosure

namespace DriveCage {

QV_VOCABULARY(ATTR_NAME_PORT);

} // namespace DriveCage

} // namespace StorageMod
} // namespace Interface
