/*
 * Converts hex text into bytes, two characters per byte, writing at most the given length and
 * stopping when the text runs out.
 */
#include "schema/LogicalDriveShared.h"

#include <algorithm>

#include "common/NumberParsing.h"

namespace Schema {

void hexToBytes(const std::string& text, unsigned char* buffer, unsigned int length)
{
    if (buffer == nullptr)
        return;
    // An odd trailing character is dropped: "ABC" with length 4 converts one byte.
    const std::string::size_type count = std::min<std::string::size_type>(length, text.size() / 2);
    for (std::string::size_type index = 0; index < count; ++index)
        buffer[index] = HexToByte(text.substr(2 * index, 2));
}

} // namespace Schema
