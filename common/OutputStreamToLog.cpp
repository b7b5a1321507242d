#include "common/OutputStreamToLog.h"

#include <cstring>
#include <string>

#include "common/DebugLog.h"

namespace Common {

void OutputStreamToLog::write(const char* data, const unsigned& length)
{
    if (data == nullptr)
        return;
    const std::string text(data, strnlen(data, length));
    DebugLogWrite(LOG_GENERAL, text.c_str(), true, true);
}

} // namespace Common
