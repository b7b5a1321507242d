#include "common/OutputStreamToConsole.h"

#include <cstdio>

namespace Common {

void OutputStreamToConsole::write(const char* data, const unsigned&)
{
    if (data == nullptr)
        return;
    std::printf("%s", data);
    std::fflush(stdout);
}

} // namespace Common
