#pragma once

#include <string>

#include "common/DataBuffer.h"
#include "common/InputStream.h"

namespace Common {

// Reads the DataBuffer's bytes from the front, removing what it reads; at
// its end when they are all gone.
class InputStreamFromBuffer : public virtual DataBuffer, public virtual InputStream {
public:
    explicit InputStreamFromBuffer(const std::string& bytes);

    bool isOpen() override;
    bool isEnd() override;
    void readChar(std::string& text) override;
    // Up to the first line feed; a carriage return before it stays in the
    // line, one directly after it is dropped with it.
    void readLine(std::string& text) override;
    void readAll(std::string& text) override;
    using InputStream::readChar;
    using InputStream::readLine;
};

} // namespace Common
