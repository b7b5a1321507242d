#include "common/OutputStreamToConsole.h"

#include <cstdio>
#include <cstring>

namespace Common {

void OutputStreamToConsole::write(const char* data, const unsigned& length)
{
    if (data == nullptr)
        return;
    std::fwrite(data, 1, strnlen(data, length), stdout);
    std::fflush(stdout);
}

} // namespace Common
