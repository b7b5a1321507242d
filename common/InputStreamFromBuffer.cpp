/*
 * A stream over an in-memory copy of bytes that consumes m_data from the front. Every reader goes
 * through isEnd, which calls flush first, so a derived class that also writes into the shared
 * buffer has its pending bytes visible.
 */
#include "common/InputStreamFromBuffer.h"

namespace Common {

InputStreamFromBuffer::InputStreamFromBuffer(const std::string& bytes)
{
    m_data = bytes;
}

bool InputStreamFromBuffer::isOpen()
{
    return true;
}

bool InputStreamFromBuffer::isEnd()
{
    flush();
    return m_data.empty();
}

void InputStreamFromBuffer::readChar(std::string& text)
{
    text.clear();
    if (isEnd())
        return;
    text.assign(1, m_data[0]);
    m_data.erase(0, 1);
}

void InputStreamFromBuffer::readLine(std::string& text)
{
    if (isEnd())
        return;
    const std::string::size_type lineFeed = m_data.find('\n');
    // With no line feed left, the rest of the bytes is the last line.
    if (lineFeed == std::string::npos) {
        text.swap(m_data);
        m_data.clear();
        return;
    }
    text = m_data.substr(0, lineFeed);
    std::string::size_type consumed = lineFeed + 1;
    // "ab\n\rcd" reads "ab" and leaves "cd", while "ab\r\ncd" reads "ab\r".
    if (consumed < m_data.size() && m_data[consumed] == '\r')
        ++consumed;
    m_data.erase(0, consumed);
}

void InputStreamFromBuffer::readAll(std::string& text)
{
    if (isEnd())
        return;
    text.swap(m_data);
    m_data.clear();
}

} // namespace Common
