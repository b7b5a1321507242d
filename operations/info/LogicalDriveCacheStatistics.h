#pragma once

#include "core/transports/Transports.h"
#include "structures/payloads/LogicalUnitCachePayloads.h"

namespace Operations {

// The controller's statistics of the SSD cache pairing of logical unit `lun` (controller command
// 0xC1, page 1), as the reply laid them out; false when the command failed. The command's buffer
// is laid out as the cache settings, so its bytes are copied into a statistics record.
bool readCacheStatistics(BMICDevice& transport, unsigned short lun, bool bypassCache, _LU_CACHE_STATS& stats);

} // namespace Operations
