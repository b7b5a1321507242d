#pragma once

#include "sysmod/platform/Platform.h"
#include "sysmod/platform/RootedFileSystem.h"

#include <string>

namespace Platform {

// Device nodes of the real system, found through the rooted file system's paths.
class LinuxDeviceIo : public DeviceIo {
public:
    explicit LinuxDeviceIo(const RootedFileSystem& files) : m_files(files) {}

    int open(const std::string& path, int flags) override;
    int close(int handle) override;
    int ioctl(int handle, unsigned long request, void* argument) override;
    long long seekRead(int handle, uint64_t offset, void* buffer, size_t length) override;
    int mapCopy(int handle, uint64_t phys, void* buffer, size_t length) override;

private:
    const RootedFileSystem& m_files;
};

// The dynamic loader, with library paths found through the rooted file system.
class LinuxSharedLibraries : public SharedLibraries {
public:
    explicit LinuxSharedLibraries(const RootedFileSystem& files) : m_files(files) {}

    void* open(const std::string& path) override;
    void* symbol(void* library, const char* name) override;
    void close(void* library) override;

private:
    const RootedFileSystem& m_files;
};

// The production machine: the real system seen from a root directory ("/" on a server).
class LinuxPlatform {
public:
    explicit LinuxPlatform(const std::string& root);
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    Machine& platform() { return m_machine; }
    RootedFileSystem& files() { return m_files; }

private:
    RootedFileSystem m_files;
    LinuxDeviceIo m_devices;
    LinuxSharedLibraries m_libraries;
    Machine m_machine;
};

} // namespace Platform
