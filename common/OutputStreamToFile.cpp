/*
 * Wraps a C stdio file, opened in binary mode at a given path or at the application's name plus
 * ".log", and flushes after each write.
 */
#include "common/OutputStreamToFile.h"

#include <string>

#include "common/TextFormat.h"

namespace Common {

namespace {

std::FILE* OpenForWriting(const char* path, bool append)
{
    // A null path gives a null file, which write and close then skip.
    return path != nullptr ? std::fopen(path, append ? "ab" : "wb") : nullptr;
}

} // namespace

OutputStreamToFile::OutputStreamToFile(const char* path, const bool& append)
    : m_file(OpenForWriting(path, append))
{
}

OutputStreamToFile::OutputStreamToFile(const bool& append)
    : m_file(OpenForWriting((GetApplicationName() + ".log").c_str(), append))
{
}

OutputStreamToFile::~OutputStreamToFile()
{
    close();
}

void OutputStreamToFile::write(const char* data, const unsigned& length)
{
    if (m_file == nullptr || data == nullptr || length == 0)
        return;
    // One element of length bytes, written in full or not at all.
    std::fwrite(data, length, 1, m_file);
    std::fflush(m_file);
}

void OutputStreamToFile::close()
{
    if (m_file == nullptr)
        return;
    std::fclose(m_file);
    // Cleared so that a second close, the destructor's included, does nothing.
    m_file = nullptr;
}

} // namespace Common
