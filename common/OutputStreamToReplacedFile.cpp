#include "common/OutputStreamToReplacedFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace Common {

namespace {

const int NameAttempts = 100;

std::atomic<unsigned> temporaryCounter(0);

int LastError(int fallback)
{
    return errno != 0 ? errno : fallback;
}

} // namespace

OutputStreamToReplacedFile::OutputStreamToReplacedFile(const std::string& path)
    : OutputStreamToFile(nullptr, false), m_target(path), m_error(0)
{
    if (path.empty()) {
        m_error = ENOENT;
        return;
    }
    for (int attempt = 0; attempt < NameAttempts && m_file == nullptr; ++attempt) {
        const std::string candidate = path + ".tmp-" + std::to_string(getpid()) + "-" +
                                      std::to_string(temporaryCounter.fetch_add(1));
        errno = 0;
        // "x": a new file only, never one that someone placed there.
        m_file = std::fopen(candidate.c_str(), "wbx");
        if (m_file != nullptr)
            m_temporary = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (m_file == nullptr)
        m_error = LastError(EEXIST);
}

OutputStreamToReplacedFile::~OutputStreamToReplacedFile()
{
    discard();
}

void OutputStreamToReplacedFile::write(const char* data, const unsigned& length)
{
    if (m_file == nullptr || m_error != 0 || data == nullptr || length == 0)
        return;
    errno = 0;
    if (std::fwrite(data, 1, length, m_file) != length)
        m_error = LastError(EIO);
}

int OutputStreamToReplacedFile::commit()
{
    if (m_file == nullptr || m_error != 0) {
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
    m_temporary.clear();
    return 0;
}

void OutputStreamToReplacedFile::discard()
{
    close();
    if (!m_temporary.empty())
        std::remove(m_temporary.c_str());
    m_temporary.clear();
}

} // namespace Common
