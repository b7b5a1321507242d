/*
 * Maps each path the program names onto a file under the root by resolving it one component at a
 * time and following symbolic links by hand, so that link targets are read against the tree rather
 * than the host. resolve splits the path into pending components and hands them to walk or, after
 * keepLookups(), to resolveKept, which resolves all but the last component as one folder through
 * folder() and its table. followLink splices a link's target in front of the pending components
 * and counts each link. Public calls get a host path from hostPath and then make the plain system
 * call; calls that may create or remove files clear the kept folders.
 */
#include "sysmod/platform/RootedFileSystem.h"

#include "sysmod/platform/HostDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace Platform {

namespace {

// As many links as the kernel follows in one lookup before it gives up with ELOOP.
const unsigned MAX_LINKS = 40;

// Splits on "/" and drops empty pieces and "." but keeps "..", which the resolvers apply against
// what is already resolved; "a//./b/" gives "a", "b".
void appendComponents(const std::string& path, std::deque<std::string>& components, bool atFront)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // The bound is <= so the piece after the last slash is still read; an empty path yields one
    // empty piece, which is dropped.
    while (start <= path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string piece = path.substr(start, end - start);
        if (!piece.empty() && piece != ".")
            pieces.push_back(piece);
        start = end + 1;
    }
    // A link target goes in front, in its own order, so it is resolved before the rest of the path
    // that followed the link.
    if (atFront)
        components.insert(components.begin(), pieces.begin(), pieces.end());
    else
        components.insert(components.end(), pieces.begin(), pieces.end());
}

// A path that ends in "/" or "/." names a directory: the system follows a final link of it
// even where it would not follow one otherwise, and refuses anything but a directory there.
bool namesDirectory(const std::string& path)
{
    const std::string::size_type last = path.find_last_not_of('/');
    if (last == std::string::npos)
        return false;
    // Slashes remain after the last other character, as in "a/"; a path of slashes only, such as
    // "/", returned false above.
    if (last + 1 < path.size())
        return true;
    // "." alone or right after a slash counts, as in "a/."; "a.." does not.
    return path[last] == '.' && (last == 0 || path[last - 1] == '/');
}

// The components resolved so far are kept joined as "/a/b": a lookup tests every prefix of
// its path, which would otherwise be joined anew at each step.
void popComponent(std::string& done)
{
    // done must hold at least one component: "/a/b" becomes "/a", and "/a" becomes "", the root.
    done.erase(done.rfind('/'));
}

std::string joinedText(const std::string& done)
{
    return done.empty() ? "/" : done;
}

// What names a folder in the table of folders kept: its components as given.
std::string folderKey(const std::deque<std::string>& components)
{
    // The components are unresolved, ".." included, so "/x/../y" and "/y" are kept under separate
    // keys.
    std::string key;
    for (const std::string& component : components)
        key += "/" + component;
    return key;
}

FileStatus::Type typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileStatus::Regular;
    if (S_ISDIR(mode))
        return FileStatus::Directory;
    if (S_ISLNK(mode))
        return FileStatus::Symlink;
    if (S_ISCHR(mode))
        return FileStatus::CharDevice;
    return FileStatus::Other;
}

} // namespace

RootedFileSystem::RootedFileSystem(const std::string& root)
{
    // Canonicalised once so outside() can prefix it to every resolved path; if realpath fails the
    // root is used as given.
    char* canonical = ::realpath(root.c_str(), nullptr);
    m_root = canonical != nullptr ? canonical : root;
    std::free(canonical);
    // "/tmp/fixture/" gives "/tmp/fixture", and "/" gives "", which hostPath and realPath treat as
    // the identity.
    while (!m_root.empty() && m_root.back() == '/')
        m_root.pop_back();
}

int RootedFileSystem::resolve(const std::string& path, bool followLast, std::string& inside) const
{
    // A path such as "dev/" must reach a directory, so its final link is followed even for lstat
    // and readLink.
    const bool directory = namesDirectory(path);
    if (directory)
        followLast = true;
    std::deque<std::string> pending;
    appendComponents(path, pending, false);
    std::string done;
    unsigned links = 0;
    const int error = m_keep ? resolveKept(pending, followLast, done, links) : walk(pending, done, links, true, followLast);
    if (error != 0)
        return error;
    inside = joinedText(done);
    // A missing final name resolves without error, so this check is what turns "missing/" into
    // ENOENT and a file into ENOTDIR.
    return directory ? directoryAt(inside) : 0;
}

// The same steps as the walk, with the folder of the components resolved as a whole and kept;
// a final link followed gives new components, whose folder is resolved the same way.
int RootedFileSystem::resolveKept(std::deque<std::string>& pending, bool followLast, std::string& done,
                                  unsigned& links) const
{
    // Each pass resolves everything but the last pending component as one kept folder, then
    // handles that last one as walk handles a final component; a final link refills pending with
    // its target and the loop goes round again.
    while (!pending.empty()) {
        if (pending.size() > 1) {
            const std::string last = pending.back();
            pending.pop_back();
            const Folder kept = folder(done, pending);
            // The walk would have met its link limit before anything that went wrong after it.
            links += kept.links;
            if (links > MAX_LINKS)
                return ELOOP;
            if (kept.error != 0)
                return kept.error;
            done = kept.inside;
            pending.assign(1, last);
        }
        const std::string component = pending.front();
        pending.pop_front();
        // A final ".." climbs out of the folder and needs no following; at the root it is refused
        // like any climb above the tree.
        if (component == "..") {
            if (done.empty())
                return EACCES;
            popComponent(done);
            return 0;
        }
        done += "/" + component;
        if (!followLast)
            return 0;
        bool link = false;
        if (const int error = followLink(done, pending, links, link))
            return error == ENOENT && !link ? 0 : error; // a missing name is one still to be made
        if (!link)
            return 0;
    }
    return 0;
}

RootedFileSystem::Folder RootedFileSystem::folder(const std::string& base, const std::deque<std::string>& components) const
{
    // Base "" with components "sys", "bus" gives "/sys/bus"; the base is part of the key because
    // the same components under another base name another folder.
    const std::string key = base + folderKey(components);
    unsigned long long generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_foldersMutex);
        const auto found = m_folders.find(key);
        if (found != m_folders.end())
            return found->second;
        generation = m_generation;
    }
    // Walked outside the lock with a link count of its own, which the caller adds; lastIsFinal is
    // false, so every component must exist and is followed, and an error is kept like a success.
    Folder resolved;
    resolved.inside = base;
    std::deque<std::string> pending = components;
    resolved.error = walk(pending, resolved.inside, resolved.links, false, true);
    // What the tree held before a change that came meanwhile is not kept.
    std::lock_guard<std::mutex> lock(m_foldersMutex);
    if (generation == m_generation)
        m_folders.emplace(key, resolved);
    return resolved;
}

int RootedFileSystem::walk(std::deque<std::string>& pending, std::string& done, unsigned& links, bool lastIsFinal,
                           bool followLast) const
{
    while (!pending.empty()) {
        const std::string component = pending.front();
        pending.pop_front();
        // Recomputed per component, so once a final link is followed, the last component of its
        // target becomes the final one.
        const bool final = lastIsFinal && pending.empty();
        if (component == "..") {
            // A ".." at the root is refused with EACCES instead of staying at the root.
            if (done.empty())
                return EACCES;
            popComponent(done);
            continue;
        }
        done += "/" + component;
        // lstat and readLink stop here so they see the final link itself.
        if (final && !followLast)
            break;
        bool link = false;
        if (const int error = followLink(done, pending, links, link)) {
            if (error == ENOENT && final && !link)
                break; // a name still to be made
            return error;
        }
    }
    return 0;
}

int RootedFileSystem::followLink(std::string& done, std::deque<std::string>& pending, unsigned& links, bool& link) const
{
    link = false;
    const std::string host = outside(done);
    struct stat status;
    // ENOENT here, with link still false, means done's last component does not exist.
    if (const int error = systemLstat(host, status))
        return error;
    if (!S_ISLNK(status.st_mode))
        return 0;
    link = true;
    // The 41st link met in one resolution ends it with ELOOP.
    if (++links > MAX_LINKS)
        return ELOOP;
    std::string target;
    if (const int error = linkTarget(host, target))
        return error;
    // A relative target is read from the link's directory: done "/a/b/l" with target "../c" leaves
    // done "/a/b" and puts "..", "c" in front of pending.
    popComponent(done);
    // An absolute target starts again from the root of the tree, not of the host.
    if (!target.empty() && target[0] == '/')
        done.clear();
    appendComponents(target, pending, true);
    return 0;
}

int RootedFileSystem::systemLstat(const std::string& host, struct stat& status) const
{
    ++m_systemLookups;
    return ::lstat(host.c_str(), &status) == 0 ? 0 : errno;
}

int RootedFileSystem::linkTarget(const std::string& host, std::string& target) const
{
    ++m_systemLookups;
    // readlink writes no terminating zero, so the target is taken by the returned length; at most
    // PATH_MAX bytes are read.
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(host.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0)
        return errno;
    target.assign(buffer.data(), static_cast<size_t>(length));
    return 0;
}

void RootedFileSystem::keepLookups()
{
    m_keep = true;
}

void RootedFileSystem::forgetLookups()
{
    std::lock_guard<std::mutex> lock(m_foldersMutex);
    m_folders.clear();
    // The new generation stops a folder() walk already under way from storing what it found before
    // the change.
    ++m_generation;
}

int RootedFileSystem::directoryAt(const std::string& inside) const
{
    struct stat status;
    if (const int error = systemLstat(outside(inside), status))
        return error;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

int RootedFileSystem::hostPath(const std::string& path, bool followLast, std::string& host) const
{
    // With an empty root nothing is resolved: the path, relative or not, goes to the system
    // unchanged.
    if (m_root.empty()) {
        host = path;
        return 0;
    }
    std::string inside;
    if (const int error = resolve(path, followLast, inside))
        return error;
    host = outside(inside);
    return 0;
}

int RootedFileSystem::lstat(const std::string& path, FileStatus& status)
{
    // Reset first, so a failed call leaves a Missing status with zeros.
    status = FileStatus();
    std::string host;
    // The final link is not followed, so a link reports Symlink and the length of its target text
    // as its size.
    if (const int error = hostPath(path, false, host))
        return error;
    struct stat system;
    if (const int error = systemLstat(host, system))
        return error;
    status.type = typeOf(system.st_mode);
    status.size = static_cast<uint64_t>(system.st_size);
    if (status.type == FileStatus::CharDevice) {
        status.major = major(system.st_rdev);
        status.minor = minor(system.st_rdev);
    }
    return 0;
}

int RootedFileSystem::access(const std::string& path)
{
    std::string host;
    // The final link is followed, so a dangling link gives ENOENT from ::access.
    if (const int error = hostPath(path, true, host))
        return error;
    return ::access(host.c_str(), F_OK) == 0 ? 0 : errno;
}

int RootedFileSystem::listDirectory(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    std::string host;
    if (const int error = hostPath(path, true, host))
        return error;
    return forEachHostEntry(host.c_str(), [&names](const char* name) {
        names.emplace_back(name);
        return true;
    });
}

int RootedFileSystem::readLink(const std::string& path, std::string& target)
{
    target.clear();
    std::string host;
    if (const int error = hostPath(path, false, host))
        return error;
    // With root "/tmp/fixture", a target "/tmp/fixture/sys/x" comes back as "/sys/x";
    // "/tmp/fixture2/x" is left alone because the root must be followed by a slash.
    if (const int error = linkTarget(host, target))
        return error;
    // A fixture may have been made with links that name the tree by its system path.
    if (!m_root.empty() && target.compare(0, m_root.size() + 1, m_root + "/") == 0)
        target.erase(0, m_root.size());
    return 0;
}

std::string RootedFileSystem::realPath(const std::string& path)
{
    if (m_root.empty()) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        const std::string result = resolved != nullptr ? resolved : "";
        std::free(resolved);
        return result;
    }
    std::string inside;
    // resolve lets the final name be missing, so the lstat below is what turns a missing path into
    // "".
    if (resolve(path, true, inside) != 0)
        return std::string();
    struct stat status;
    return systemLstat(outside(inside), status) == 0 ? inside : std::string();
}

FILE* RootedFileSystem::openStream(const std::string& path, const char* mode)
{
    std::string host;
    if (const int error = hostPath(path, true, host)) {
        // Set so a caller that reads errno after a null stream sees why, as after a failed fopen.
        errno = error;
        return nullptr;
    }
    // Lookups are forgotten for every mode but "r" and "rb", "r+" included, even when fopen fails.
    FILE* stream = std::fopen(host.c_str(), mode);
    // A stream for writing may have made the file.
    if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)
        forgetLookups();
    return stream;
}

int RootedFileSystem::readFile(const std::string& path, std::string& contents, size_t max)
{
    contents.clear();
    std::string host;
    if (const int error = hostPath(path, true, host))
        return error;
    // Non-blocking, so that a FIFO placed where a file was expected cannot hang the read.
    const int descriptor = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    std::vector<char> buffer(4096);
    int error = 0;
    while (contents.size() < max) {
        // With max 5000, the first read asks for 4096 bytes and, if all arrive, the second asks
        // for 904; a max of 0 reads nothing.
        const size_t wanted = std::min(buffer.size(), max - contents.size());
        const ssize_t got = ::read(descriptor, buffer.data(), wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        // 0 is end of file and ends the loop without error; after a read error contents keeps what
        // arrived before it.
        if (got <= 0)
            break;
        contents.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(descriptor);
    return error;
}

int RootedFileSystem::writeFile(const std::string& path, const std::string& contents, int flags)
{
    std::string host;
    if (const int error = hostPath(path, true, host))
        return error;
    // Without O_CREAT and O_TRUNC the call neither makes a file nor empties one, so the kept
    // lookups stay.
    const int descriptor = ::open(host.c_str(), (flags & ~(O_CREAT | O_TRUNC)) | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = 0;
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that puts nothing is reported as EIO, since the loop would otherwise never
            // end.
            error = put < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(put);
    }
    // A failing close is reported only when every write succeeded.
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

int RootedFileSystem::unlink(const std::string& path)
{
    std::string host;
    // The final link is not followed, so the link is removed rather than its target.
    if (const int error = hostPath(path, false, host))
        return error;
    const int error = ::unlink(host.c_str()) == 0 ? 0 : errno;
    // Forgotten even when unlink fails.
    forgetLookups();
    return error;
}

int RootedFileSystem::makeCharDevice(const std::string& path, unsigned major, unsigned minor)
{
    std::string host;
    // The final name is taken as it stands and need not exist yet.
    if (const int error = hostPath(path, false, host))
        return error;
    const int error = ::mknod(host.c_str(), S_IFCHR, makedev(major, minor)) == 0 ? 0 : errno;
    forgetLookups();
    return error;
}

} // namespace Platform
