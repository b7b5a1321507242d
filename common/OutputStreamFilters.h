#pragma once

#include <string>
#include <vector>

#include "common/OutputStream.h"

namespace Common {

// Passes everything but NUL bytes on to the target. Small writes are gathered first, so
// that a rendering made of many short texts reaches the target in large pieces; finish()
// (or the end of the stream) passes on what is gathered. The gathering room is lent to put.
class OutputStreamDroppingNul : public OutputStream {
public:
    explicit OutputStreamDroppingNul(OutputStream& target);
    ~OutputStreamDroppingNul() override;

    void write(const char* data, const unsigned& length) override;
    void finish();

private:
    void passOn(const char* data, size_t length);

    OutputStream& m_target;
    std::vector<char> m_gathered;
};

// Passes what is written on to the target with each occurrence of a text replaced, taken
// from left to right without overlaps, also where one spans writes. Up to one text's length
// is held back until finish(), which the owner calls once everything is written.
class OutputStreamReplacingText : public OutputStream {
public:
    OutputStreamReplacingText(OutputStream& target, const std::string& text, const std::string& replacement);

    void write(const char* data, const unsigned& length) override;
    void finish();

private:
    void passOn(bool all);

    OutputStream& m_target;
    const std::string m_text;
    const std::string m_replacement;
    std::string m_held;
};

} // namespace Common
