/*
 * Runs the cache statistics sense for one logical unit and copies its reply into the caller's
 * record.
 */
#include "operations/info/LogicalDriveCacheStatistics.h"

#include "commands/BmicLeafCommands.h"

#include <algorithm>
#include <cstring>

namespace Operations {

bool readCacheStatistics(BMICDevice& transport, unsigned short lun, bool bypassCache, _LU_CACHE_STATS& stats)
{
    SenseControllerCacheConfigStatistics command(lun);
    command.setBypassCache(bypassCache);
    if (!command.execute(transport))
        return false;
    std::memset(&stats, 0, sizeof stats);
    // A reply shorter than the record leaves the rest of the record zero, and a longer one is cut
    // to the record's size.
    std::memcpy(&stats, command.getPayload().get(), std::min<std::size_t>(sizeof stats, command.getPayload().byteSize()));
    return true;
}

} // namespace Operations
