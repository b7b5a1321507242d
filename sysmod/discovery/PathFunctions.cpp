#include "sysmod/discovery/PathFunctions.h"

#include "sysmod/platform/Platform.h"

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
