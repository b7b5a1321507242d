/*
 * Counts the bytes handed to the replaced-file stream and feeds strings of any size through its
 * unsigned-length write, piece by piece.
 */
#include "cli/OutputFile.h"

#include <algorithm>

namespace QVORDIAGCLI_PRIVATE {

namespace {

// No piece is longer than 2^30 bytes, so each length fits in the unsigned that write takes.
const std::string::size_type LargestPiece = 1u << 30;

} // namespace

OutputFile::OutputFile(const std::string& path) : Common::OutputStreamToReplacedFile(path), m_written(0)
{
}

void OutputFile::write(const char* data, const unsigned& length)
{
    // A null pointer adds nothing to the count but still reaches the base write.
    if (data != nullptr)
        m_written += length;
    Common::OutputStreamToReplacedFile::write(data, length);
}

void OutputFile::writeAll(const std::string& bytes)
{
    for (std::string::size_type done = 0; done < bytes.size();) {
        // A 3 GiB string goes out as three 1 GiB writes, and the last piece is whatever remains.
        const unsigned piece = static_cast<unsigned>(std::min(bytes.size() - done, LargestPiece));
        write(bytes.data() + done, piece);
        done += piece;
    }
}

} // namespace QVORDIAGCLI_PRIVATE
