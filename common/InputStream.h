#pragma once

#include <string>

namespace Common {

// A byte source. Reads report nothing: at the end, readLine and readAll leave
// the string as it was and readChar empties it.
class InputStream {
public:
    typedef void (*ReadFunction)(InputStream&, std::string&);

    InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream();

    virtual bool isOpen() = 0;
    virtual bool isEnd() = 0;
    virtual void readChar(std::string& text) = 0;
    // A line without its line feed.
    virtual void readLine(std::string& text) = 0;
    // Everything from here to the end.
    virtual void readAll(std::string& text) = 0;

    // Chainable: stream.setReadFunction(InputStream::readBuffer).readInto(text).
    InputStream& setReadFunction(ReadFunction function);
    InputStream& readInto(std::string& text);

    static void readBuffer(InputStream& stream, std::string& text);
    static void readChar(InputStream& stream, std::string& text);
    static void readLine(InputStream& stream, std::string& text);

protected:
    // Line reading for byte-at-a-time sources: up to the next line feed or
    // the end, carriage returns dropped.
    void readLineByChars(std::string& text);

private:
    ReadFunction m_readFunction;
};

} // namespace Common
