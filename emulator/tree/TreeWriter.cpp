/*
 * Writes directories, files and symbolic links at program paths prefixed with the root, making
 * missing parents on demand and caching folders already made in m_made. Every failing call returns
 * false, and only the first failure's message is kept in m_error.
 */
#include "emulator/tree/TreeWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Emu {

namespace {

std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "/sys/block/sdb" gives "/sys/block"; "/sys" and a path without any slash both give "/".
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::vector<std::string> pieces(const std::string& path)
{
    std::vector<std::string> parts;
    // Starts after a leading slash; empty parts are dropped, so "/sys//block/" gives "sys" and
    // "block".
    size_t start = 1;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

} // namespace

bool TreeWriter::fail(const std::string& what, const std::string& path)
{
    if (m_error.empty())
        m_error = what + " " + host(path) + ": " + std::strerror(errno);
    return false;
}

bool TreeWriter::directory(const std::string& path)
{
    std::string partial;
    for (const std::string& part : pieces(path)) {
        partial += "/" + part;
        if (m_made.count(partial) != 0)
            continue;
        // EEXIST is accepted, so a folder already on disk counts as made and enters the cache.
        if (mkdir(host(partial).c_str(), 0755) != 0 && errno != EEXIST)
            return fail("cannot make", partial);
        m_made.insert(partial);
    }
    return true;
}

bool TreeWriter::file(const std::string& path, const std::string& contents)
{
    if (!directory(parentOf(path)))
        return false;
    // Truncates, so writing the same path twice keeps only the later contents.
    std::ofstream out(host(path), std::ios::binary | std::ios::trunc);
    out << contents;
    return out ? true : fail("cannot write", path);
}

bool TreeWriter::link(const std::string& path, const std::string& target)
{
    if (!directory(parentOf(path)))
        return false;
    return symlink(target.c_str(), host(path).c_str()) == 0 ? true : fail("cannot link", path);
}

bool TreeWriter::relativeLink(const std::string& path, const std::string& target)
{
    return link(path, relative(parentOf(path), target));
}

std::string TreeWriter::relative(const std::string& from, const std::string& to)
{
    const std::vector<std::string> a = pieces(from);
    const std::vector<std::string> b = pieces(to);
    size_t common = 0;
    // From "/sys/bus/pci/devices" to "/sys/devices/pci0000:00" only "sys" is common, giving
    // "../../../devices/pci0000:00".
    while (common < a.size() && common < b.size() && a[common] == b[common])
        ++common;
    std::string text;
    for (size_t i = common; i < a.size(); ++i)
        text += "../";
    for (size_t i = common; i < b.size(); ++i)
        text += b[i] + (i + 1 < b.size() ? "/" : "");
    // Removes the slash left by a final "../", so "/sys/block" to "/sys" gives ".."; equal paths
    // give ".".
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    return text.empty() ? "." : text;
}

} // namespace Emu
