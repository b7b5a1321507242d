#pragma once

#include "sysmod/discovery/FileEntry.h"

#include <string>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

// One entry of /sys/block as volume discovery locates it, the same for every adapter: the
// path its files are read under (empty when it is neither a link nor a directory) and the
// resolved device path that decides which adapter it belongs to.
struct BlockDevice {
    explicit BlockDevice(const std::string& path) : entry(path) {}

    FileEntry entry;
    bool located = false;
    std::string real;
    std::string attributes;
    bool deviceLink = false; // real is the resolved "device" link of a directory entry
};

// While one lives, the volume discoveries of all adapters share one reading of /sys/block:
// every entry is listed and located once, not once per adapter, which would grow with the
// adapters times the block devices. Opened around a walk that discovers every adapter's
// volumes, over which the block devices are taken as unchanged; scopes nest, and with none
// open every discovery reads /sys/block afresh.
class SharedBlockDevices {
public:
    SharedBlockDevices();
    ~SharedBlockDevices();
    SharedBlockDevices(const SharedBlockDevices&) = delete;
    SharedBlockDevices& operator=(const SharedBlockDevices&) = delete;
};

// The entries of /sys/block whose names match a shell pattern, in the order the file system
// lists them, each located: the shared reading while a SharedBlockDevices lives (locked for
// as long as this lives), else one of this object's own.
class MatchingBlockDevices {
public:
    explicit MatchingBlockDevices(const std::string& pattern);
    ~MatchingBlockDevices();
    MatchingBlockDevices(const MatchingBlockDevices&) = delete;
    MatchingBlockDevices& operator=(const MatchingBlockDevices&) = delete;

    const std::vector<BlockDevice*>& Entries() const { return m_matches; }

private:
    std::vector<BlockDevice> m_own;
    std::vector<BlockDevice*> m_matches;
    bool m_shared;
};

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
