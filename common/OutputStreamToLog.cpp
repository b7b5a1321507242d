/*
 * Sends each non-null write to the general debug log as one entry.
 */
#include "common/OutputStreamToLog.h"

#include "common/DebugLog.h"

namespace Common {

void OutputStreamToLog::write(const char* data, const unsigned&)
{
    if (data == nullptr)
        return;
    DebugLogWrite(LOG_GENERAL, data, true, true);
}

} // namespace Common
