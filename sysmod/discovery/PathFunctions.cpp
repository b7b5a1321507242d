#include "sysmod/discovery/PathFunctions.h"

#include <fnmatch.h>
#include <libgen.h>

#include <vector>

namespace {

// dirname and basename may write into their argument: they get a private copy.
std::string WithCopy(const std::string& path, char* (*function)(char*))
{
    std::vector<char> copy(path.begin(), path.end());
    copy.push_back('\0');
    return function(copy.data());
}

char* PosixBaseName(char* path)
{
    return ::basename(path);
}

bool Matches(const std::string& pattern, const std::string& name)
{
    return fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME) == 0;
}

} // namespace

std::string DirName(const std::string& path)
{
    return WithCopy(path, ::dirname);
}

std::string BaseName(const std::string& path)
{
    return WithCopy(path, PosixBaseName);
}

std::string RealPath(const std::string& path)
{
    return Platform::current().fs.realPath(path);
}

std::string RealBaseName(const std::string& path)
{
    return BaseName(RealPath(path));
}

unsigned PathDepth(const std::string& path)
{
    // An unresolvable path is the empty text, one step above ".".
    std::string current = RealPath(path);
    unsigned depth = 0;
    while (current != "/" && current != ".") {
        const std::string parent = DirName(current);
        ++depth;
        if (parent == current) // "//" and the like cannot shrink further
            break;
        current = parent;
    }
    return depth;
}

std::string AncestorPath(const std::string& path, unsigned n)
{
    if (n == 0)
        return RealBaseName(path);
    if (PathDepth(path) < n)
        return "/";
    std::string ancestor = RealPath(path);
    for (unsigned step = 0; step < n; ++step)
        ancestor = DirName(ancestor);
    return ancestor;
}

std::string FindFirstEntry(FileEntry& directory, const std::string& pattern, bool recursive)
{
    Common::list<FileEntry> entries;
    directory.List(entries);
    for (FileEntry& entry : entries) {
        const std::string name = entry.BaseName();
        if (Matches(pattern, name))
            return directory.Path() + "/" + name;
    }
    if (!recursive)
        return std::string();
    for (FileEntry& entry : entries) {
        if (!entry.IsDirectory())
            continue;
        FileEntry below(entry.Path());
        const std::string found = FindFirstEntry(below, pattern, true);
        if (!found.empty())
            return found;
    }
    return std::string();
}

unsigned FindEntries(FileEntry& directory, const std::string& pattern, Common::list<FileEntry>& found,
                     bool recursive, bool firstOnly)
{
    Common::list<FileEntry> entries;
    directory.List(entries);
    unsigned count = 0;
    for (FileEntry& entry : entries) {
        if (Matches(pattern, entry.BaseName())) {
            found.push_back(FileEntry(entry.Path()));
            ++count;
            if (firstOnly)
                break;
        } else if (recursive && entry.IsDirectory()) {
            FileEntry below(entry.Path());
            count += FindEntries(below, pattern, found, true, firstOnly);
        }
    }
    return count;
}
