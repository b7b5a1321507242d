/*
 * Lists /sys/block and locates entries only as patterns match them. A process-wide Shared counts
 * open SharedBlockDevices scopes under its mutex. While any scope is open, MatchingBlockDevices
 * lists into the shared vector once and keeps the mutex locked for its whole life; closing the
 * last scope drops that reading. With no scope open, each matcher lists into its own vector and
 * holds no lock.
 */
#include "sysmod/discovery/BlockDevices.h"

#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"

#include <fnmatch.h>

#include <mutex>

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

struct Shared {
    std::mutex mutex;
    unsigned scopes = 0;
    bool listed = false;
    std::vector<BlockDevice> devices;
};

Shared& shared()
{
    static Shared* state = new Shared(); // never destroyed: discoveries may run at exit
    return *state;
}

void List(std::vector<BlockDevice>& devices)
{
    FileEntry blocks("/sys/block");
    Common::list<FileEntry> entries;
    FindEntries(blocks, "*", entries, false, false);
    // The vector is filled only while empty, so addresses later kept in match lists stay valid
    // until it is cleared.
    devices.reserve(entries.size());
    for (const FileEntry& entry : entries)
        devices.emplace_back(entry.Path());
}

// A link's files are read through it; a directory's through itself, and it belongs where
// its "device" link leads when it has one.
void Locate(BlockDevice& device)
{
    // A shared entry is located once for all matchers.
    if (device.located)
        return;
    device.located = true;
    FileEntry& entry = device.entry;
    device.real = RealPath(entry.Path());
    if (entry.IsSymbolicLink()) {
        device.attributes = device.real;
    } else if (entry.IsDirectory()) {
        device.attributes = entry.Path();
        if (!FindFirstEntry(entry, "device", false).empty()) {
            // A directory with a "device" entry belongs where that link leads.
            device.real = RealPath(entry.Path() + "/device");
            device.deviceLink = true;
        }
    }
}

void Match(std::vector<BlockDevice>& devices, const std::string& pattern, std::vector<BlockDevice*>& matches)
{
    for (BlockDevice& device : devices) {
        // Only base names are tested, so "sd*" matches "sda"; entries that fail to match are never
        // located.
        if (fnmatch(pattern.c_str(), device.entry.BaseName().c_str(), FNM_PATHNAME) != 0)
            continue;
        Locate(device);
        matches.push_back(&device);
    }
}

} // namespace

SharedBlockDevices::SharedBlockDevices()
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    ++shared().scopes;
}

SharedBlockDevices::~SharedBlockDevices()
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    // Taking the mutex waits for any matcher still holding the shared reading before it is
    // dropped.
    if (--shared().scopes != 0)
        return;
    shared().listed = false;
    shared().devices.clear();
}

MatchingBlockDevices::MatchingBlockDevices(const std::string& pattern) : m_shared(false)
{
    Shared& state = shared();
    state.mutex.lock();
    // When shared, the lock stays held until the destructor; otherwise it is released before
    // listing.
    m_shared = state.scopes != 0;
    if (!m_shared) {
        state.mutex.unlock();
        List(m_own);
        Match(m_own, pattern, m_matches);
        return;
    }
    if (!state.listed) {
        List(state.devices);
        state.listed = true;
    }
    Match(state.devices, pattern, m_matches);
}

MatchingBlockDevices::~MatchingBlockDevices()
{
    if (m_shared)
        shared().mutex.unlock();
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
