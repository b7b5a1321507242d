/*
 * Named-semaphore helpers that open a handle for each operation and close it afterwards; a
 * semaphore created here starts at count 0. Names get a leading slash when missing. Mutex uses the
 * existence test, removal and waiting. lockFileKey turns a name under the directory given by
 * KVLXE_LOCK_FILES_DIR into a System V key.
 */
#include "sysmod/transport/NamedSemaphore.h"

#include "sysmod/platform/Platform.h"

#include <fcntl.h>
#include <sys/ipc.h>

#include <cstdlib>
#include <string>

namespace Common {
namespace Synchronization {

namespace {

const mode_t kPermissions = 0644;
const unsigned kInitialValue = 0;
const std::string::size_type kMaxKeyPath = 255;

std::string posixName(const char* name)
{
    // For example, "lock" becomes "/lock", and "/lock" stays as it is.
    return name[0] == '/' ? std::string(name) : "/" + std::string(name);
}

Platform::Semaphores& semaphores()
{
    return Platform::current().sems;
}

sem_t* openNamed(const char* name, int flags)
{
    sem_t* handle = semaphores().open(posixName(name), flags, kPermissions, kInitialValue);
    return handle != nullptr ? handle : SEM_FAILED;
}

// Every use opens its own handle; closing it keeps repeated posts and waits from piling up
// references to the semaphore.
int closeAfter(sem_t* handle, int result)
{
    if (handle != SEM_FAILED && handle != nullptr)
        semaphores().close(handle);
    return result;
}

const std::string& lockFilesDirectory()
{
    static const std::string directory = [] {
        const char* value = std::getenv("KVLXE_LOCK_FILES_DIR");
        return std::string(value ? value : "");
    }();
    return directory;
}

} // namespace

bool semaphoreExists(const char* name)
{
    // A null name counts as existing.
    if (!name)
        return true;
    // A failed exclusive create means the name exists. A successful one created it, so the handle
    // is closed and the name reported as new.
    sem_t* handle = openNamed(name, O_CREAT | O_EXCL);
    if (handle == SEM_FAILED)
        return true;
    if (handle == nullptr) {
        sem_t* existing = openNamed(name, O_CREAT);
        return closeAfter(existing, existing != SEM_FAILED);
    }
    semaphores().close(handle);
    return false;
}

sem_t* openSemaphore(const char* name)
{
    if (!name)
        return SEM_FAILED;
    return openNamed(name, O_CREAT);
}

sem_t* openOrCreateSemaphore(const char* name, bool& existed)
{
    existed = semaphoreExists(name);
    return openSemaphore(name);
}

int removeSemaphore(const char* name)
{
    sem_t* handle = openSemaphore(name);
    if (handle != SEM_FAILED)
        semaphores().close(handle);
    if (name)
        semaphores().unlink(posixName(name));
    // Returns 1 whether or not the name was there.
    return 1;
}

int postSemaphore(const char* name)
{
    sem_t* handle = openSemaphore(name);
    return handle == SEM_FAILED ? -1 : closeAfter(handle, semaphores().post(handle) == 0 ? 0 : -1);
}

int waitNextPost(const char* name)
{
    sem_t* handle = openSemaphore(name);
    if (handle == SEM_FAILED)
        return -1;
    int value = 0;
    // Drains any posts already counted, so the final wait blocks for the next post.
    while (semaphores().getValue(handle, value) == 0 && value > 0)
        semaphores().wait(handle);
    return closeAfter(handle, semaphores().wait(handle) == 0 ? 0 : -1);
}

int waitSemaphore(const char* name)
{
    sem_t* handle = openSemaphore(name);
    return handle == SEM_FAILED ? -1 : closeAfter(handle, semaphores().wait(handle) == 0 ? 0 : -1);
}

key_t ipcKey(const char* path)
{
    return ftok(path, 0);
}

key_t lockFileKey(const char* name)
{
    std::string path = lockFilesDirectory() + (name ? name : "");
    // Paths over 255 characters are cut to 255 before ftok, which is called with project id 0.
    if (path.size() > kMaxKeyPath)
        path.resize(kMaxKeyPath);
    return ipcKey(path.c_str());
}

} // namespace Synchronization
} // namespace Common
