#pragma once

#include "common/HexText.h"

// Small helpers of the logical-drive unit that the rest of the system uses as well. The 64-bit
// byte-order conversion of controller replies is byteOrder64 (structures/ByteOrder.h).
namespace Schema {

// The operating-system layer reads addresses with it too, so it lives in the foundation.
using Common::hexToBytes;

} // namespace Schema
