#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace Platform {

// Hands each entry name of a host directory to each(name) ("." and ".." left out), in the
// order the system lists them, until each returns false. The entries are read into a block on
// the stack: a directory stream would take a heap block of 32 KiB per listing, and discovery
// lists many small directories. 0, or the errno of the open: a read that fails ends the
// listing there.
template <typename Each>
int forEachHostEntry(const char* path, Each each)
{
    const int directory = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return errno;
    alignas(dirent64) char block[4096];
    for (bool more = true; more;) {
        const ssize_t filled = ::getdents64(directory, block, sizeof block);
        if (filled <= 0)
            break;
        for (ssize_t at = 0; at < filled && more;) {
            // A record that claims no room, or more than was read, ends the listing: never
            // a loop in place nor a read past the block.
            const std::size_t left = static_cast<std::size_t>(filled - at);
            const dirent64* entry = reinterpret_cast<const dirent64*>(block + at);
            if (left <= offsetof(dirent64, d_name) || entry->d_reclen <= offsetof(dirent64, d_name) ||
                entry->d_reclen > left) {
                more = false;
                break;
            }
            const std::size_t reclen = entry->d_reclen;
            at += reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                more = each(name);
        }
    }
    ::close(directory);
    return 0;
}

} // namespace Platform
