/*
 * Writes exactly the given bytes to standard output and flushes them at once; null or empty input
 * prints nothing.
 */
#include "common/OutputStreamToConsole.h"

#include <cstdio>

namespace Common {

void OutputStreamToConsole::write(const char* data, const unsigned& length)
{
    if (data == nullptr || length == 0)
        return;
    std::fwrite(data, 1, length, stdout);
    std::fflush(stdout);
}

} // namespace Common
