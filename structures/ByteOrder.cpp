/*
 * Defines the test switch, off by default, that forces the big-endian conversion paths.
 */
#include "structures/ByteOrder.h"

namespace Common {

bool simulateBigEndianHost = false;

} // namespace Common
