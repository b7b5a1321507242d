#pragma once

#include "common/OutputStream.h"

namespace Common {

// Standard output, flushed after every write. Exactly the bytes given are printed: NULs
// and all, and nothing past the length.
class OutputStreamToConsole : public OutputStream {
public:
    void write(const char* data, const unsigned& length) override;
};

} // namespace Common
