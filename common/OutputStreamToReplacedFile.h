#pragma once

#include <string>

#include "common/OutputStreamToFile.h"

namespace Common {

// A file written whole or not at all. The bytes go to a new temporary file in the target's
// folder, which replaces the target only when commit() finds every write, the flush and the
// close done. Until then, and after any failure, the target stays as it was and the
// temporary is removed, on SIGINT and SIGTERM too.
//
// The temporary is made by the first write (or by create()), so a writer that prepares its data
// first leaves nothing behind while it does. It has a short name of its own, so any target
// name the folder allows can be written, and mode 0600 whatever the replaced file's mode: reports
// carry serial numbers, keys and passwords, and their owner must be able to read them.
class OutputStreamToReplacedFile : public OutputStreamToFile {
public:
    explicit OutputStreamToReplacedFile(const std::string& path);
    // Removes a temporary that was not committed.
    ~OutputStreamToReplacedFile() override;

    // Makes the temporary file now; true when it is open. Nothing happens once it is.
    bool create();
    // Whether the target's folder exists and lets this process add a file; nothing is made.
    // A writer that needs long to prepare its data can say early that it has nowhere to go.
    bool folderTakesFiles() const;

    void write(const char* data, const unsigned& length) override;

    // 0 once the target holds everything written; otherwise the errno of the first failure.
    int commit();
    // The first failure so far, 0 when none.
    int error() const { return m_error; }

private:
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_listed; // the slot of the temporary in the signal cleanup's list
    int m_error;
};

} // namespace Common
