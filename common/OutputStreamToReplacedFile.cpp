#include "common/OutputStreamToReplacedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/TemporaryFileCleanup.h"

namespace Common {

namespace {

// Whatever the file being replaced allowed: nobody else may read a report, and its owner must
// always be able to read and write it.
const mode_t PrivateMode = S_IRUSR | S_IWUSR;
// Short whatever the target's name: the folder's name limit binds the target, never this.
const char* const TemporaryName = ".qvylmducli-XXXXXX";

int LastError(int fallback)
{
    return errno != 0 ? errno : fallback;
}

// The folder part of the path, with its last "/", or "" for a name alone.
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

OutputStreamToReplacedFile::OutputStreamToReplacedFile(const std::string& path)
    : OutputStreamToFile(nullptr, false), m_target(path), m_listed(-1), m_error(path.empty() ? ENOENT : 0)
{
}

OutputStreamToReplacedFile::~OutputStreamToReplacedFile()
{
    discard();
}

bool OutputStreamToReplacedFile::create()
{
    if (m_file != nullptr || m_error != 0)
        return m_file != nullptr;
    const std::string pattern = FolderOf(m_target) + TemporaryName;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    errno = 0;
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        m_error = LastError(EEXIST);
        return false;
    }
    m_temporary = name.data();
    m_listed = listTemporaryFile(m_temporary.c_str());
    errno = 0;
    if (fchmod(descriptor, PrivateMode) != 0 || (m_file = fdopen(descriptor, "wb")) == nullptr) {
        m_error = LastError(EIO);
        ::close(descriptor);
        discard();
        return false;
    }
    return true;
}

bool OutputStreamToReplacedFile::folderTakesFiles() const
{
    const std::string folder = FolderOf(m_target);
    return !m_target.empty() && access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

void OutputStreamToReplacedFile::write(const char* data, const unsigned& length)
{
    if (m_error != 0 || data == nullptr || length == 0 || !create())
        return;
    errno = 0;
    if (std::fwrite(data, 1, length, m_file) != length)
        m_error = LastError(EIO);
}

int OutputStreamToReplacedFile::commit()
{
    if (!create() || m_error != 0) {
        discard();
        return m_error != 0 ? m_error : EBADF;
    }
    errno = 0;
    if (std::fflush(m_file) != 0 || fsync(fileno(m_file)) != 0)
        m_error = LastError(EIO);
    errno = 0;
    if (std::fclose(m_file) != 0 && m_error == 0)
        m_error = LastError(EIO);
    m_file = nullptr;
    errno = 0;
    if (m_error == 0 && std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        m_error = LastError(EIO);
    if (m_error != 0) {
        discard();
        return m_error;
    }
    // Renamed: nothing is left under the temporary's name for a signal to remove.
    unlistTemporaryFile(m_listed);
    m_listed = -1;
    m_temporary.clear();
    return 0;
}

void OutputStreamToReplacedFile::discard()
{
    close();
    if (!m_temporary.empty())
        std::remove(m_temporary.c_str());
    unlistTemporaryFile(m_listed);
    m_listed = -1;
    m_temporary.clear();
}

} // namespace Common
