#pragma once

#include <semaphore.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The one narrow seam between the operating-system layer and the machine it runs on: every
// call by which the program looks at or acts on the server (sysfs, procfs, /dev and the other
// system files, device nodes and their ioctls, the loader, named semaphores) goes through
// Platform::current(). It does not cover what the program writes and reads as its own output:
// the report and archive files, written directly by the foundation's streams (and the archive
// a validation reads); nor the time, since sleeping and the clocks stay on Common::Clock.
//
// Production installs nothing and gets LinuxPlatform over "/". A program that runs on
// another machine installs it once, before the first call to current():
//
//     Platform::install(emulated);                      // aborts if current() ran already
//
// Tests install one for a scope instead:
//
//     Platform::LinuxPlatform tree("/tmp/fixture");     // a rooted copy of a server
//     Platform::ScopedPlatform installed(tree.platform()); // previous one back at scope end
//
// Paths given to and read back from the seam are the paths the program means on a
// server ("/sys/bus/pci/devices/..."); a rooted implementation strips its root from
// everything it returns, realpath and readlink included.
namespace Platform {

struct FileStatus {
    enum Type { Missing, Regular, Directory, Symlink, CharDevice, Other };
    Type type = Missing;
    uint64_t size = 0;
    unsigned major = 0; // of a character device
    unsigned minor = 0;
};

// Every int result is 0 or an errno value.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int lstat(const std::string& path, FileStatus& status) = 0;
    virtual int access(const std::string& path) = 0; // exists (F_OK)
    // Names only, without "." and "..", in no promised order.
    virtual int listDirectory(const std::string& path, std::vector<std::string>& names) = 0;
    virtual int readLink(const std::string& path, std::string& target) = 0;
    virtual std::string realPath(const std::string& path) = 0; // "" when unresolvable
    // A stdio stream for fgets and getmntent; null on failure. The caller fcloses it.
    virtual FILE* openStream(const std::string& path, const char* mode) = 0;
    // At most max bytes from the start of a regular file.
    virtual int readFile(const std::string& path, std::string& contents, size_t max) = 0;
    // Writes an existing file (never creates one) with open(2) flags such as O_WRONLY.
    virtual int writeFile(const std::string& path, const std::string& contents, int flags) = 0;
    virtual int unlink(const std::string& path) = 0;
    virtual int makeCharDevice(const std::string& path, unsigned major, unsigned minor) = 0;
};

// Every int result is a handle, the kernel's non-negative result, or -errno.
class DeviceIo {
public:
    virtual ~DeviceIo() = default;
    virtual int open(const std::string& path, int flags) = 0;
    virtual int close(int handle) = 0;
    virtual int ioctl(int handle, unsigned long request, void* argument) = 0;
    // Bytes read at an absolute offset, or -errno.
    virtual long long seekRead(int handle, uint64_t offset, void* buffer, size_t length) = 0;
    // Copies length bytes of the mapping of physical address phys; 0 or -errno.
    virtual int mapCopy(int handle, uint64_t phys, void* buffer, size_t length) = 0;
};

class SharedLibraries {
public:
    virtual ~SharedLibraries() = default;
    virtual void* open(const std::string& path) = 0; // null on failure
    virtual void* symbol(void* library, const char* name) = 0;
    virtual void close(void* library) = 0;
};

// Named POSIX semaphores, the locks between processes. Every int result is 0 or an errno value.
class Semaphores {
public:
    virtual ~Semaphores() = default;
    // sem_open(3) with open(2) flags such as O_CREAT | O_EXCL; mode and value apply to a
    // semaphore the call creates. Null on failure.
    virtual sem_t* open(const std::string& name, int flags, unsigned mode, unsigned value) = 0;
    virtual int close(sem_t* semaphore) = 0;
    virtual int unlink(const std::string& name) = 0;
    virtual int post(sem_t* semaphore) = 0;
    virtual int wait(sem_t* semaphore) = 0;
    // EAGAIN while the semaphore is at zero.
    virtual int tryWait(sem_t* semaphore) = 0;
    virtual int getValue(sem_t* semaphore, int& value) = 0;
};

// The system's own semaphores. Semaphores live outside any file tree, so a machine that does not
// bring its own shares these.
Semaphores& systemSemaphores();

struct Machine {
    FileSystem& fs;
    DeviceIo& dev;
    SharedLibraries& libs;
    Semaphores& sems = systemSemaphores();
};

// The machine every platform call goes to: the installed one, else Linux over "/".
Machine& current();

// Makes the machine the one current() returns for the rest of the process. Allowed once,
// and only before anything asked current(): the process aborts otherwise, since calls
// already made would have gone to another machine.
void install(Machine& machine);

// Installs a machine for the lifetime of a scope and then restores the previous one.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Machine& machine);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Machine* m_previous;
};

} // namespace Platform
