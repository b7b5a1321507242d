#pragma once

#include "sysmod/platform/Platform.h"

#include <sys/stat.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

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

    // Keeps what each folder resolved to, so that the paths below a folder look it up once
    // rather than one component at a time per path. Only for a tree that changes through this
    // object alone (its changes forget what was kept) or whose owner calls forgetLookups()
    // after changing it.
    void keepLookups();
    void forgetLookups();
    // The lstat and readlink calls made so far: what the lookups cost the system.
    unsigned long long systemLookups() const { return m_systemLookups.load(); }

private:
    // A folder's components resolved with every link followed and every component present.
    struct Folder {
        int error = 0;
        std::string inside;
        unsigned links = 0;
    };

    // The resolved path inside the root, "/" + components; 0 or an errno value. A path that
    // ends in a slash is followed to the end and must be a directory, as the system has it.
    int resolve(const std::string& path, bool followLast, std::string& inside) const;
    // Resolves the pending components onto what is done. The last one may be missing and is
    // followed only when it is final and followLast is set; a folder has no final component.
    int walk(std::deque<std::string>& pending, std::string& done, unsigned& links, bool lastIsFinal,
             bool followLast) const;
    int resolveKept(std::deque<std::string>& pending, bool followLast, std::string& done, unsigned& links) const;
    // When done's last component is a symbolic link (link set), puts its target's components in
    // front of pending, done being emptied for an absolute one. 0 or an errno value; ENOENT
    // without link is a name that does not exist.
    int followLink(std::string& done, std::deque<std::string>& pending, unsigned& links, bool& link) const;
    // The components resolved from a base already resolved, kept under their joined text.
    Folder folder(const std::string& base, const std::deque<std::string>& components) const;
    int systemLstat(const std::string& host, struct stat& status) const;
    int linkTarget(const std::string& host, std::string& target) const;
    // 0 when a directory stands at the resolved path, else an errno value.
    int directoryAt(const std::string& inside) const;
    std::string outside(const std::string& inside) const { return m_root + inside; }

    std::string m_root;
    mutable std::atomic<unsigned long long> m_systemLookups{0};
    mutable std::mutex m_foldersMutex;
    std::atomic<bool> m_keep{false};
    mutable std::unordered_map<std::string, Folder> m_folders;
    unsigned long long m_generation = 0; // counts the forgetting, under the mutex
};

} // namespace Platform
