#pragma once

#include "common/OutputStream.h"

namespace Common {

// Each write is one general debug-log entry. The data is text, never a
// format: a "%" in it is logged as it is. It is NUL-terminated and ends at
// its first NUL; the length is not used. Never attach one as a debug-log
// sink: it would write to the log while the log is being written.
class OutputStreamToLog : public OutputStream {
public:
    void write(const char* data, const unsigned& length) override;
};

} // namespace Common
