#pragma once

#include "common/OutputStream.h"

namespace Common {

// Standard output, flushed after every write. The data is text: it ends at
// its first NUL or after length bytes, whichever comes first.
class OutputStreamToConsole : public OutputStream {
public:
    void write(const char* data, const unsigned& length) override;
};

} // namespace Common
