#pragma once

namespace Common {

// A byte sink. Writes report nothing: a destination that cannot take the
// bytes drops them. Streams are shared, never copied.
class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream();

    virtual void write(const char* data, const unsigned& length) = 0;
};

} // namespace Common
