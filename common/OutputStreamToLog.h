#pragma once

#include "common/OutputStream.h"

namespace Common {

// Each write is one general debug-log entry. The data is text, never a
// format: a "%" in it is logged as it is. It ends at its first NUL or after
// length bytes, whichever comes first. Never attach one as a debug-log sink:
// it would write to the log while the log is being written.
class OutputStreamToLog : public OutputStream {
public:
    void write(const char* data, const unsigned& length) override;
};

} // namespace Common
