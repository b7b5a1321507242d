#pragma once

namespace Common {

// A span of bytes handed between the archive code and its callers; the caller
// owns the bytes.
struct ByteRange
{
    unsigned char* data;
    unsigned length;
};

} // namespace Common
