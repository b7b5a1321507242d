#pragma once

#include <cstdio>

#include "common/InputStream.h"

namespace Common {

// A file opened with mode "rb"; a failed open gives a stream that is not
// open and is at its end.
class InputStreamFromFile : public InputStream {
public:
    explicit InputStreamFromFile(const char* path);
    ~InputStreamFromFile() override;

    bool isOpen() override;
    bool isEnd() override;
    void readChar(std::string& text) override;
    void readLine(std::string& text) override;
    void readAll(std::string& text) override;
    // Bytes from the current position to the end; -1 when the file is not open or cannot seek.
    long long remainingSize();
    using InputStream::readChar;
    using InputStream::readLine;

private:
    std::FILE* m_file;
};

} // namespace Common
