/*
 * Attribute names and one location value for storage enclosures, each read by the enclosure
 * display name, plus the port attribute name of drive cages.
 */
#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {

namespace StorageEnclosure {

QV_VOCABULARY(ATTR_NAME_BOX);
QV_VOCABULARY(ATTR_NAME_SERIAL_NUMBER);

QV_VOCABULARY(ATTR_NAME_MARKETING_NAME);
QV_VOCABULARY(ATTR_NAME_PRODUCT_ID);
QV_VOCABULARY(ATTR_NAME_LOCATION);
QV_VOCABULARY(ATTR_VALUE_LOCATION_INTERNAL);
QV_VOCABULARY(ATTR_NAME_PORT);

} // namespace StorageEnclosure

namespace DriveCage {

QV_VOCABULARY(ATTR_NAME_PORT);

} // namespace DriveCage

} // namespace StorageMod
} // namespace Interface
