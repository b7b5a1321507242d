#pragma once

#include "common/OutputStream.h"

namespace Common {

// Standard output, flushed after every write. The data is NUL-terminated
// text: it is printed up to its first NUL and the length is not used, so
// callers must always pass terminated text.
class OutputStreamToConsole : public OutputStream {
public:
    void write(const char* data, const unsigned& length) override;
};

} // namespace Common
