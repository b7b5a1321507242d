/*
 * Linux implementations of the platform interfaces. Device and library paths are mapped through
 * the rooted file system before the system call runs. Device calls return a negative errno on
 * failure; semaphore calls return 0 or a positive errno. LinuxPlatform builds the parts and joins
 * them into one Machine.
 */
#include "sysmod/platform/LinuxPlatform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

int LinuxDeviceIo::open(const std::string& path, int flags)
{
    std::string host;
    // A mapping error comes back negated, like a failed open.
    if (const int error = m_files.hostPath(path, true, host))
        return -error;
    const int descriptor = ::open(host.c_str(), flags | O_CLOEXEC);
    return descriptor >= 0 ? descriptor : -errno;
}

int LinuxDeviceIo::close(int handle)
{
    return ::close(handle) == 0 ? 0 : -errno;
}

int LinuxDeviceIo::ioctl(int handle, unsigned long request, void* argument)
{
    const int result = ::ioctl(handle, request, argument);
    return result >= 0 ? result : -errno;
}

long long LinuxDeviceIo::seekRead(int handle, uint64_t offset, void* buffer, size_t length)
{
    const ssize_t got = ::pread(handle, buffer, length, static_cast<off_t>(offset));
    return got >= 0 ? got : -errno;
}

int LinuxDeviceIo::mapCopy(int handle, uint64_t phys, void* buffer, size_t length)
{
    if (length == 0)
        return -EINVAL;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const uint64_t page = pageSize > 0 ? static_cast<uint64_t>(pageSize) : 4096;
    // The mapping must start on a page boundary: phys 0x1234 with 4096-byte pages maps from
    // 0x1000, skipping a lead of 0x234 bytes.
    const uint64_t start = phys - phys % page;
    const size_t lead = static_cast<size_t>(phys - start);
    // Keeps lead plus length from wrapping around size_t.
    if (length > SIZE_MAX - lead)
        return -EINVAL;
    void* mapping = ::mmap(nullptr, lead + length, PROT_READ, MAP_SHARED, handle, static_cast<off_t>(start));
    if (mapping == MAP_FAILED)
        return -errno;
    std::memcpy(buffer, static_cast<const char*>(mapping) + lead, length);
    ::munmap(mapping, lead + length);
    return 0;
}

void* LinuxSharedLibraries::open(const std::string& path)
{
    std::string host;
    if (m_files.hostPath(path, true, host) != 0)
        return nullptr;
    return ::dlopen(host.c_str(), RTLD_NOW);
}

void* LinuxSharedLibraries::symbol(void* library, const char* name)
{
    return library != nullptr && name != nullptr ? ::dlsym(library, name) : nullptr;
}

void LinuxSharedLibraries::close(void* library)
{
    if (library != nullptr)
        ::dlclose(library);
}

namespace {

int errnoOf(int result)
{
    // errno is read only when the call failed, since a success leaves it unchanged.
    return result == 0 ? 0 : errno;
}

class LinuxSemaphores : public Semaphores {
public:
    sem_t* open(const std::string& name, int flags, unsigned mode, unsigned value) override
    {
        sem_t* semaphore = ::sem_open(name.c_str(), flags, static_cast<mode_t>(mode), value);
        // SEM_FAILED is turned into nullptr, so callers test for null only.
        return semaphore != SEM_FAILED ? semaphore : nullptr;
    }
    int close(sem_t* semaphore) override { return errnoOf(::sem_close(semaphore)); }
    int unlink(const std::string& name) override { return errnoOf(::sem_unlink(name.c_str())); }
    int post(sem_t* semaphore) override { return errnoOf(::sem_post(semaphore)); }
    int wait(sem_t* semaphore) override { return errnoOf(::sem_wait(semaphore)); }
    int tryWait(sem_t* semaphore) override { return errnoOf(::sem_trywait(semaphore)); }
    int getValue(sem_t* semaphore, int& value) override { return errnoOf(::sem_getvalue(semaphore, &value)); }
};

} // namespace

Semaphores& systemSemaphores()
{
    static LinuxSemaphores semaphores;
    return semaphores;
}

LinuxPlatform::LinuxPlatform(const std::string& root)
    : m_files(root), m_devices(m_files), m_libraries(m_files), m_machine{m_files, m_devices, m_libraries}
{
}

} // namespace Platform
