#pragma once

#include <cstdio>

#include "common/OutputStream.h"

namespace Common {

// Every write is flushed, so the file is complete on disk even if the
// process ends abruptly.
class OutputStreamToFile : public OutputStream {
public:
    // Mode "ab" when appending, else "wb".
    OutputStreamToFile(const char* path, const bool& append);
    // The application's log file in the working directory.
    explicit OutputStreamToFile(const bool& append);
    ~OutputStreamToFile() override;

    void write(const char* data, const unsigned& length) override;
    void close();

    // Null when the open failed or after close; holders test it.
    std::FILE* m_file;
};

} // namespace Common
