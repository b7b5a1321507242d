/*
 * Keeps the emulated device table, the open handles and the call log, all under one mutex. Each
 * device call records a log entry, runs the node's driver with the node's target, and finishes
 * through done. done feeds the observer and, once no call is running and keepLog is off, empties
 * the log but keeps the unhandled entries. Handles are counters mapped to node paths, so a handle
 * follows whatever node later sits at its path. If that node is removed, calls through the handle
 * get EBADF. Nodes come from addNode, or from mknod through a registered major.
 */
#include "emulator/kernel/Kernel.h"

#include "emulator/kernel/KernelWait.h"

#include <cerrno>

namespace Emu {

namespace {

// Handles count up from here and are never handed out twice, even after close.
const int FIRST_HANDLE = 1000;

} // namespace

Kernel::Kernel() : m_nextHandle(FIRST_HANDLE)
{
    // There is one driver per NodeKind; driverOf uses at(), so a kind missing here would throw
    // once a node of that kind is used.
    m_drivers[NodeKind::LegacyController] = makeLegacyControllerDriver();
    m_drivers[NodeKind::ScsiGeneric] = makeScsiGenericDriver();
    m_drivers[NodeKind::BlockScsiGeneric] = makeBsgDriver();
    m_drivers[NodeKind::Block] = makeBlockDriver();
    m_drivers[NodeKind::Aacraid] = makeAacDriver();
    m_drivers[NodeKind::Csmi] = makeCsmiDriver();
    m_drivers[NodeKind::Nvme] = makeNvmeDriver();
    m_drivers[NodeKind::Memory] = makeMemoryDriver();
}

Kernel::~Kernel() = default;

void Kernel::addNode(const std::string& path, NodeKind kind, std::shared_ptr<Target> target, unsigned major,
                     unsigned minor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces any node already at the path and clears its open error. Handles open on the old
    // node now reach the new one, since handles name paths.
    m_nodes[path] = Node{kind, target, major, minor, 0};
}

bool Kernel::removeNode(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Open handles to the path stay in the handle table; their calls fail with EBADF until they
    // are closed.
    return m_nodes.erase(path) != 0;
}

void Kernel::failOpens(const std::string& path, int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto node = m_nodes.find(path);
    if (node != m_nodes.end())
        node->second.openError = error;
}

void Kernel::registerMajor(unsigned major, NodeKind kind, std::function<std::shared_ptr<Target>(unsigned)> targets)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_majors[major] = Major{kind, targets};
}

bool Kernel::nodeStatus(const std::string& path, Platform::FileStatus& status) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto node = m_nodes.find(path);
    if (node == m_nodes.end())
        return false;
    status = Platform::FileStatus();
    // Block nodes report Other rather than a device type; every other kind reports a character
    // device carrying the node's numbers.
    status.type = node->second.kind == NodeKind::Block ? Platform::FileStatus::Other : Platform::FileStatus::CharDevice;
    status.major = node->second.major;
    status.minor = node->second.minor;
    return true;
}

int Kernel::makeNode(const std::string& path, unsigned major, unsigned minor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nodes.count(path) != 0)
        return EEXIST;
    auto known = m_majors.find(major);
    // A node of a major no driver has registered opens with ENXIO, as on a real system.
    Node node{NodeKind::Memory, nullptr, major, minor, ENXIO};
    if (known != m_majors.end())
        node = Node{known->second.kind, known->second.targets ? known->second.targets(minor) : nullptr, major, minor, 0};
    m_nodes[path] = node;
    // mknod is logged like any call, with no driver name. record and done must always pair so that
    // the running count returns to zero.
    LogEntry& entry = record("mknod", path, "");
    entry.set("major", major);
    entry.set("minor", minor);
    return static_cast<int>(done(entry, 0));
}

std::vector<std::string> Kernel::nodesIn(const std::string& directory) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    // For example, "/dev" and "/dev/" both give the prefix "/dev/", and an empty directory gives
    // "/".
    const std::string prefix = directory.empty() || directory.back() != '/' ? directory + "/" : directory;
    // The nodes below the folder stand together in the ordered map, from the folder's prefix on.
    for (auto node = m_nodes.lower_bound(prefix);
         node != m_nodes.end() && node->first.compare(0, prefix.size(), prefix) == 0; ++node)
        if (node->first.find('/', prefix.size()) == std::string::npos)
            names.push_back(node->first.substr(prefix.size()));
    return names;
}

// Must be called with m_mutex held and paired with done. The returned reference stays valid while
// later entries are added, because a deque's emplace_back keeps existing references valid.
LogEntry& Kernel::record(const std::string& op, const std::string& node, const char* driver)
{
    LogEntry& entry = m_log.emplace_back();
    // Numbers keep counting when keepLog(false) drops entries; they restart only on clearLog.
    entry.sequence = ++m_sequence;
    entry.op = op;
    entry.node = node;
    entry.driver = driver;
    // The reply-logging choice is also fixed per entry as the call starts.
    entry.replies = m_logReplies;
    // Chosen as the call starts: a request that waits keeps the choice made then.
    entry.detailed = m_keepLog || m_observer != nullptr;
    ++m_running;
    return entry;
}

long long Kernel::done(const LogEntry& entry, long long result)
{
    // The observer runs under the kernel's lock and sees the entry with its result already set.
    if (m_observer)
        m_observer(entry);
    // Entries stay in place while any call runs: a waiting request still fills its own.
    if (--m_running == 0 && !m_keepLog) {
        // For example, with keepLog off, while one ioctl waits, its entry and those of calls
        // finishing meanwhile all stay. When it finishes, only the unhandled ones move to
        // m_keptUnhandled.
        for (const LogEntry& finished : m_log)
            if (finished.unhandled)
                m_keptUnhandled.push_back(finished);
        m_log.clear();
    }
    return result;
}

void Kernel::keepLog(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keepLog = on;
}

void Kernel::observe(std::function<void(const LogEntry&)> observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

void Kernel::logReplies(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logReplies = on;
}

Driver& Kernel::driverOf(NodeKind kind) const
{
    return *m_drivers.at(kind);
}

Kernel::Node* Kernel::nodeOf(int handle, std::string& path)
{
    // The caller holds the lock. A handle whose node was removed gives null but still fills path,
    // so the log names the node.
    auto open = m_handles.find(handle);
    if (open == m_handles.end())
        return nullptr;
    path = open->second;
    auto node = m_nodes.find(path);
    return node != m_nodes.end() ? &node->second : nullptr;
}

int Kernel::open(const std::string& path, int flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto node = m_nodes.find(path);
    // An open of a missing path is logged with an empty driver name.
    LogEntry& entry = record("open", path, node != m_nodes.end() ? driverOf(node->second.kind).name() : "");
    // An open is never left unanswered: its entry is read only when every entry is.
    if (entry.detailed)
        entry.set("flags", static_cast<unsigned long long>(flags));
    // For example, after failOpens(path, EBUSY) this returns -EBUSY and allocates no handle; a
    // missing path gives -ENOENT.
    if (node == m_nodes.end())
        entry.result = -ENOENT;
    else if (node->second.openError != 0)
        entry.result = -node->second.openError;
    else {
        entry.result = m_nextHandle++;
        m_handles[entry.result] = path;
    }
    return static_cast<int>(done(entry, entry.result));
}

int Kernel::close(int handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto open = m_handles.find(handle);
    // Close asks no driver or target and only drops the handle. An unknown handle gives -EBADF and
    // an entry with an empty node.
    LogEntry& entry = record("close", open != m_handles.end() ? open->second : std::string(), "");
    entry.result = open != m_handles.end() ? 0 : -EBADF;
    if (open != m_handles.end())
        m_handles.erase(open);
    return static_cast<int>(done(entry, entry.result));
}

// Takes a unique_lock, not a lock_guard, so that a waiting target can release and retake it
// through the KernelCallScope; the scope puts back any outer scope's lock when it ends.
template <typename Describe, typename Run>
long long Kernel::dispatch(const char* op, int handle, Describe describe, Run run)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    KernelCallScope scope(lock);
    std::string path;
    Node* node = nodeOf(handle, path);
    LogEntry& entry = record(op, path, node != nullptr ? driverOf(node->kind).name() : "");
    // describe runs before the handle check, so a bad handle's request details are still logged.
    describe(entry);
    if (node == nullptr)
        return done(entry, entry.result = -EBADF);
    // A target may wait with the lock given up (KernelWait.h): the node may go meanwhile.
    const std::shared_ptr<Target> target = node->target;
    // The copied shared_ptr keeps the target alive for the whole call, even if removeNode drops
    // the node while the call waits.
    Call call{path, target.get(), entry};
    const long long result = run(driverOf(node->kind), call);
    // Only the entry gets the int cast; the full long long goes back, so a read's byte count
    // beyond int range still reaches the caller.
    entry.result = static_cast<int>(result);
    return done(entry, result);
}

int Kernel::ioctl(int handle, unsigned long request, void* argument)
{
    return static_cast<int>(dispatch(
        "ioctl", handle,
        [&](LogEntry& entry) {
            entry.request = request;
            // A null argument is logged but still passed on; each driver chooses its own errno for
            // it.
            if (argument == nullptr)
                entry.set("argument", "none");
        },
        [&](Driver& driver, Call& call) { return driver.ioctl(call, request, argument); }));
}

long long Kernel::seekRead(int handle, uint64_t offset, void* buffer, size_t length)
{
    return dispatch(
        "read", handle,
        [&](LogEntry& entry) {
            entry.set("offset", offset);
            entry.set("length", length);
        },
        [&](Driver& driver, Call& call) { return driver.seekRead(call, offset, buffer, length); });
}

int Kernel::mapCopy(int handle, uint64_t phys, void* buffer, size_t length)
{
    return static_cast<int>(dispatch(
        "map", handle,
        [&](LogEntry& entry) {
            entry.set("address", phys);
            entry.set("length", length);
        },
        [&](Driver& driver, Call& call) { return driver.mapCopy(call, phys, buffer, length); }));
}

std::vector<LogEntry> Kernel::log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, since entries keep changing while calls run.
    return std::vector<LogEntry>(m_log.begin(), m_log.end());
}

std::vector<LogEntry> Kernel::unhandled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Entries already trimmed from the log come first, then the unhandled ones still in the live
    // log.
    std::vector<LogEntry> entries = m_keptUnhandled;
    for (const LogEntry& entry : m_log)
        if (entry.unhandled)
            entries.push_back(entry);
    return entries;
}

void Kernel::clearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
    m_keptUnhandled.clear();
    // The next entry recorded gets sequence number 1.
    m_sequence = 0;
}

size_t Kernel::openHandles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handles.size();
}

} // namespace Emu
