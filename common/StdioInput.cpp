/*
 * Reads from a stdio stream one byte, the count of bytes left, or everything left in one read.
 */
#include "common/StdioInput.h"

#include <sys/types.h>

namespace Common {

void ReadByteFrom(std::FILE* file, std::string& text)
{
    const int c = std::fgetc(file);
    if (c == EOF)
        text.clear();
    else
        text.assign(1, static_cast<char>(c));
}

long long RemainingBytes(std::FILE* file)
{
    // Seeks to the end and back; a failed tell or seek, as on a pipe, gives -1.
    const off_t current = ftello(file);
    if (current < 0 || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(file);
    fseeko(file, current, SEEK_SET);
    return end >= current ? static_cast<long long>(end - current) : -1;
}

void ReadRestOf(std::FILE* file, std::string& text)
{
    const long long size = RemainingBytes(file);
    // Both -1 and 0 become 0, so a source that cannot seek reads nothing.
    const off_t remaining = size > 0 ? static_cast<off_t>(size) : 0;

    std::string bytes(static_cast<std::string::size_type>(remaining), '\0');
    const std::size_t got = remaining > 0 ? std::fread(&bytes[0], 1, bytes.size(), file) : 0;
    // Shrunk to what fread returned, e.g. 100 when 120 were expected but the file ended early.
    bytes.resize(got);
    text.swap(bytes);
}

} // namespace Common
