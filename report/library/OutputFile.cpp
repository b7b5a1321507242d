/*
 * Writes a byte string through a replaced-file stream and reports the outcome as a WriteResult
 * with a message.
 */
#include "report/library/OutputFile.h"

#include <algorithm>
#include <cstring>

#include "common/OutputStreamToReplacedFile.h"

namespace YLMSDL_PRIVATE {

YLMSDL::WriteResult WriteWholeFile(const std::string& path, const std::string& bytes)
{
    Common::OutputStreamToReplacedFile file(path);
    for (std::string::size_type done = 0; done < bytes.size();) {
        // write takes an unsigned length, so the bytes go in pieces of at most 2^30. For example,
        // 2.5 GiB is written as 1 GiB, 1 GiB and 0.5 GiB.
        const std::string::size_type piece = std::min<std::string::size_type>(bytes.size() - done, 1u << 30);
        file.write(bytes.data() + done, static_cast<unsigned>(piece));
        done += piece;
    }
    const int error = file.commit();
    if (error != 0)
        return YLMSDL::WriteResult{false, "Could not write " + path + ": " + std::strerror(error)};
    return YLMSDL::WriteResult{true, "Wrote " + path};
}

} // namespace YLMSDL_PRIVATE
