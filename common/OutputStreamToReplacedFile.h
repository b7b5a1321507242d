#pragma once

#include <string>

#include "common/OutputStreamToFile.h"

namespace Common {

// A file written whole or not at all. The bytes go to a new temporary file in the target's
// folder, which replaces the target only when commit() finds every write, the flush and the
// close done. Until then, and after any failure, the target stays as it was and the
// temporary is removed.
class OutputStreamToReplacedFile : public OutputStreamToFile {
public:
    explicit OutputStreamToReplacedFile(const std::string& path);
    // Removes a temporary that was not committed.
    ~OutputStreamToReplacedFile() override;

    void write(const char* data, const unsigned& length) override;

    // 0 once the target holds everything written; otherwise the errno of the first failure.
    int commit();
    // The first failure so far, 0 when none.
    int error() const { return m_error; }

private:
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_error;
};

} // namespace Common
