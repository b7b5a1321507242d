#pragma once

#include "emulator/kernel/CommandLog.h"
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Target.h"
#include "sysmod/platform/Platform.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Emu {

enum class NodeKind {
    LegacyController, // /dev/tciss/cNd0
    ScsiGeneric,      // /dev/sgN
    BlockScsiGeneric, // /dev/bsg/...
    Block,            // /dev/sdb, /dev/tciss/c0d1, /dev/nvme0n1
    Aacraid,          // /dev/aacN
    Csmi,             // /dev/mpt2ctl
    Nvme,             // /dev/nvmeN
    Memory,           // /dev/mem
};

// The kernel below the seam: a table of device nodes, each bound to the driver of its kind
// and to a target, the open handles, and a log of every open and ioctl. One mutex guards it
// all; every driver and target runs under it.
class Kernel {
public:
    Kernel();
    ~Kernel();
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // Nodes by path. A node of a kind that has a character major shows its numbers to lstat.
    void addNode(const std::string& path, NodeKind kind, std::shared_ptr<Target> target, unsigned major = 0,
                 unsigned minor = 0);
    bool removeNode(const std::string& path);
    // Later opens of the node fail with this errno (0: they work again).
    void failOpens(const std::string& path, int error);
    // Nodes made with mknod under this major get the kind and the target for their minor.
    void registerMajor(unsigned major, NodeKind kind, std::function<std::shared_ptr<Target>(unsigned minor)> targets);

    // The /dev overlay's view of the table.
    bool nodeStatus(const std::string& path, Platform::FileStatus& status) const;
    int makeNode(const std::string& path, unsigned major, unsigned minor);
    std::vector<std::string> nodesIn(const std::string& directory) const;

    // The device calls of the seam.
    int open(const std::string& path, int flags);
    int close(int handle);
    int ioctl(int handle, unsigned long request, void* argument);
    long long seekRead(int handle, uint64_t offset, void* buffer, size_t length);
    int mapCopy(int handle, uint64_t phys, void* buffer, size_t length);

    // Called with each log entry once its call is done, under the kernel's lock: it must not
    // call the kernel. For a command log written as the machine runs.
    void observe(std::function<void(const LogEntry&)> observer);
    // Log entries also carry what the devices answered (data in, sense, outputs) as hex, for
    // a command log whose replies are fed to decoders; off by default, as they can be large.
    void logReplies(bool on);

    // Whether the log keeps every finished call (the default, which tests read) or, for a long
    // run, only those no target answered: their entries are what unhandled() reads, and the
    // observer sees every entry either way. The sequence numbers run on alike.
    void keepLog(bool on);

    std::vector<LogEntry> log() const;
    std::vector<LogEntry> unhandled() const;
    void clearLog();
    size_t openHandles() const;

private:
    struct Node {
        NodeKind kind;
        std::shared_ptr<Target> target;
        unsigned major;
        unsigned minor;
        int openError;
    };
    struct Major {
        NodeKind kind;
        std::function<std::shared_ptr<Target>(unsigned)> targets;
    };

    LogEntry& record(const std::string& op, const std::string& node, const char* driver);
    // The entry's result, after the observer saw the finished entry.
    long long done(const LogEntry& entry, long long result);
    Driver& driverOf(NodeKind kind) const;
    // The node behind an open handle, or null.
    Node* nodeOf(int handle, std::string& path);
    // One device call under the lock: logged, described, and run by the node's driver.
    template <typename Describe, typename Run>
    long long dispatch(const char* op, int handle, Describe describe, Run run);

    mutable std::mutex m_mutex;
    std::map<NodeKind, std::unique_ptr<Driver>> m_drivers;
    std::map<std::string, Node> m_nodes;
    std::map<unsigned, Major> m_majors;
    std::map<int, std::string> m_handles;
    int m_nextHandle;
    // A deque: the entry of a request that waits (KernelWait.h) stays in place while others are
    // added. Not cleared while a request waits.
    std::deque<LogEntry> m_log;
    std::function<void(const LogEntry&)> m_observer;
    bool m_logReplies = false;
    bool m_keepLog = true;
    unsigned m_sequence = 0;      // the last entry's, since the log was last cleared
    unsigned m_running = 0;       // calls recorded and not yet done
    std::vector<LogEntry> m_keptUnhandled; // finished, unhandled entries no longer in m_log
};

} // namespace Emu
