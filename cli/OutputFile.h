#pragma once

#include <string>

#include "common/OutputStreamToReplacedFile.h"

namespace QVORDIAGCLI_PRIVATE {

// An output file written in full or not at all: the bytes go to a temporary file in the
// target's folder, made by the first write, and only commit() puts them in the target's place.
// A file never committed leaves the target as it was.
class OutputFile : public Common::OutputStreamToReplacedFile {
public:
    explicit OutputFile(const std::string& path);

    void write(const char* data, const unsigned& length) override;
    // Any length, in pieces the stream takes.
    void writeAll(const std::string& bytes);

    // The bytes handed to the file so far.
    unsigned long long written() const { return m_written; }

private:
    unsigned long long m_written;
};

} // namespace QVORDIAGCLI_PRIVATE
