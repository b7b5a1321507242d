/*
 * Defines the stream's destructor and its fallback for long runs of one byte.
 */
#include "common/OutputStream.h"

#include <algorithm>

namespace Common {

OutputStream::~OutputStream() {}

void OutputStream::writeRepeated(char c, std::size_t count)
{
    char run[64];
    std::memset(run, c, sizeof run);
    while (count > 0) {
        // Writes the run in 64-byte pieces: 150 copies go out as 64, 64 and 22.
        const unsigned piece = static_cast<unsigned>(std::min(count, sizeof run));
        write(run, piece);
        count -= piece;
    }
}

} // namespace Common
