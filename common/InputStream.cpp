/*
 * Holds the shared stream logic. readInto dispatches through a replaceable function pointer to one
 * of the virtual readers. readLineByChars builds a line from repeated readChar calls, for sources
 * that have no line read of their own.
 */
#include "common/InputStream.h"

namespace Common {

// By default readInto reads everything to the end.
InputStream::InputStream() : m_readFunction(&InputStream::readBuffer) {}

InputStream::~InputStream() {}

InputStream& InputStream::setReadFunction(ReadFunction function)
{
    m_readFunction = function;
    return *this;
}

InputStream& InputStream::readInto(std::string& text)
{
    // A null function set through setReadFunction makes readInto do nothing.
    if (m_readFunction != nullptr)
        m_readFunction(*this, text);
    return *this;
}

void InputStream::readBuffer(InputStream& stream, std::string& text)
{
    stream.readAll(text);
}

void InputStream::readChar(InputStream& stream, std::string& text)
{
    stream.readChar(text);
}

void InputStream::readLine(InputStream& stream, std::string& text)
{
    stream.readLine(text);
}

void InputStream::readLineByChars(std::string& text)
{
    // At the end the text keeps its old content, as with the other readers.
    if (isEnd())
        return;
    text.clear();
    std::string next;
    readChar(next);
    // isEnd is checked again after every readChar, so a final line without a line feed ends when
    // the source does.
    while (!isEnd()) {
        if (next == "\n")
            return;
        if (next != "\r")
            text += next;
        readChar(next);
    }
}

} // namespace Common
