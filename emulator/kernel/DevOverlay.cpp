/*
 * Lays the kernel's device nodes over another file system. Status, access, path resolution and
 * removal ask the kernel's node table first and fall back to the tree when the table holds nothing
 * at the path. Listings merge both sources. Links, streams, and file reads and writes go to the
 * tree alone.
 */
#include "emulator/kernel/DevOverlay.h"

#include <cerrno>
#include <unordered_set>

namespace Emu {

int DevOverlay::lstat(const std::string& path, Platform::FileStatus& status)
{
    // A node hides any tree entry at the same path.
    return m_kernel.nodeStatus(path, status) ? 0 : m_tree.lstat(path, status);
}

int DevOverlay::access(const std::string& path)
{
    Platform::FileStatus status;
    return m_kernel.nodeStatus(path, status) ? 0 : m_tree.access(path);
}

int DevOverlay::listDirectory(const std::string& path, std::vector<std::string>& names)
{
    const int error = m_tree.listDirectory(path, names);
    const std::vector<std::string> nodes = m_kernel.nodesIn(path);
    // A directory the tree lacks still lists when the kernel has nodes in it. The tree's error is
    // returned only when there are none.
    if (error != 0 && nodes.empty())
        return error;
    // A node the tree already lists is not added again, so it appears once.
    std::unordered_set<std::string> listed(names.begin(), names.end());
    for (const std::string& node : nodes)
        if (listed.insert(node).second)
            names.push_back(node);
    return 0;
}

int DevOverlay::readLink(const std::string& path, std::string& target)
{
    return m_tree.readLink(path, target);
}

std::string DevOverlay::realPath(const std::string& path)
{
    Platform::FileStatus status;
    // A node path resolves to itself, without any tree lookup.
    return m_kernel.nodeStatus(path, status) ? path : m_tree.realPath(path);
}

FILE* DevOverlay::openStream(const std::string& path, const char* mode)
{
    return m_tree.openStream(path, mode);
}

int DevOverlay::readFile(const std::string& path, std::string& contents, size_t max)
{
    return m_tree.readFile(path, contents, max);
}

int DevOverlay::writeFile(const std::string& path, const std::string& contents, int flags)
{
    return m_tree.writeFile(path, contents, flags);
}

int DevOverlay::unlink(const std::string& path)
{
    return m_kernel.removeNode(path) ? 0 : m_tree.unlink(path);
}

int DevOverlay::makeCharDevice(const std::string& path, unsigned major, unsigned minor)
{
    Platform::FileStatus status;
    // Any tree entry at the path, even a link, since lstat does not follow it, blocks the node
    // with EEXIST.
    if (m_tree.lstat(path, status) == 0)
        return EEXIST;
    return m_kernel.makeNode(path, major, minor);
}

} // namespace Emu
