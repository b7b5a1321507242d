/*
 * A file-backed stream that owns a FILE* opened for binary reading and closes it in the
 * destructor. A null path or a failed open leaves m_file null, and every member checks for that,
 * so the stream reads as closed and ended. readLine uses the base's byte-at-a-time reader.
 */
#include "common/InputStreamFromFile.h"

#include "common/StdioInput.h"

namespace Common {

InputStreamFromFile::InputStreamFromFile(const char* path)
    : m_file(path != nullptr ? std::fopen(path, "rb") : nullptr)
{
}

InputStreamFromFile::~InputStreamFromFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool InputStreamFromFile::isOpen()
{
    return m_file != nullptr;
}

bool InputStreamFromFile::isEnd()
{
    return m_file == nullptr || std::feof(m_file) != 0;
}

long long InputStreamFromFile::remainingSize()
{
    return m_file != nullptr ? RemainingBytes(m_file) : -1;
}

void InputStreamFromFile::readChar(std::string& text)
{
    text.clear();
    if (!isEnd())
        ReadByteFrom(m_file, text);
}

void InputStreamFromFile::readLine(std::string& text)
{
    readLineByChars(text);
}

void InputStreamFromFile::readAll(std::string& text)
{
    if (!isEnd())
        ReadRestOf(m_file, text);
}

} // namespace Common
