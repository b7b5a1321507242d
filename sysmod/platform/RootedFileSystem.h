#pragma once

#include "sysmod/platform/Platform.h"

#include <string>

namespace Platform {

// The real file system seen from a root directory, as a server's tree would be seen from
// "/". Paths are resolved component by component inside the root: an absolute symbolic
// link points into the root, and a path or link that climbs above the root is refused
// with EACCES, so no call reaches a file outside the tree. Links and real paths read back
// carry no trace of the root. A root of "/" is the identity: paths go to the system as given.
class RootedFileSystem : public FileSystem {
public:
    explicit RootedFileSystem(const std::string& root);

    // The root as the system names it ("" for "/").
    const std::string& root() const { return m_root; }

    // The system path of a path as the program means it; followLast also follows a final
    // symbolic link. 0 or an errno value.
    int hostPath(const std::string& path, bool followLast, std::string& host) const;

    int lstat(const std::string& path, FileStatus& status) override;
    int access(const std::string& path) override;
    int listDirectory(const std::string& path, std::vector<std::string>& names) override;
    int readLink(const std::string& path, std::string& target) override;
    std::string realPath(const std::string& path) override;
    FILE* openStream(const std::string& path, const char* mode) override;
    int readFile(const std::string& path, std::string& contents, size_t max) override;
    int writeFile(const std::string& path, const std::string& contents, int flags) override;
    int unlink(const std::string& path) override;
    int makeCharDevice(const std::string& path, unsigned major, unsigned minor) override;

private:
    // The resolved path inside the root, "/" + components; 0 or an errno value. A path that
    // ends in a slash is followed to the end and must be a directory, as the system has it.
    int resolve(const std::string& path, bool followLast, std::string& inside) const;
    // 0 when a directory stands at the resolved path, else an errno value.
    int directoryAt(const std::string& inside) const;
    std::string outside(const std::string& inside) const { return m_root + inside; }

    std::string m_root;
};

} // namespace Platform
