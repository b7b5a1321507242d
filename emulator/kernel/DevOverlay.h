#pragma once

#include "emulator/kernel/Kernel.h"
#include "sysmod/platform/Platform.h"

namespace Emu {

// A file system whose device nodes are the kernel's: lstat, access, listing, unlink and
// mknod of a node path go to the node table; everything else, and every path the table
// does not hold, goes to the tree below.
class DevOverlay : public Platform::FileSystem {
public:
    DevOverlay(Platform::FileSystem& tree, Kernel& kernel) : m_tree(tree), m_kernel(kernel) {}

    int lstat(const std::string& path, Platform::FileStatus& status) override;
    int access(const std::string& path) override;
    int listDirectory(const std::string& path, std::vector<std::string>& names) override;
    int readLink(const std::string& path, std::string& target) override;
    std::string realPath(const std::string& path) override;
    FILE* openStream(const std::string& path, const char* mode) override;
    int readFile(const std::string& path, std::string& contents, size_t max) override;
    int writeFile(const std::string& path, const std::string& contents, int flags) override;
    int unlink(const std::string& path) override;
    int makeCharDevice(const std::string& path, unsigned major, unsigned minor) override;

private:
    Platform::FileSystem& m_tree;
    Kernel& m_kernel;
};

// The device calls of the seam, served by the kernel.
class EmuDeviceIo : public Platform::DeviceIo {
public:
    explicit EmuDeviceIo(Kernel& kernel) : m_kernel(kernel) {}

    int open(const std::string& path, int flags) override { return m_kernel.open(path, flags); }
    int close(int handle) override { return m_kernel.close(handle); }
    int ioctl(int handle, unsigned long request, void* argument) override
    {
        return m_kernel.ioctl(handle, request, argument);
    }
    long long seekRead(int handle, uint64_t offset, void* buffer, size_t length) override
    {
        return m_kernel.seekRead(handle, offset, buffer, length);
    }
    int mapCopy(int handle, uint64_t phys, void* buffer, size_t length) override
    {
        return m_kernel.mapCopy(handle, phys, buffer, length);
    }

private:
    Kernel& m_kernel;
};

} // namespace Emu
