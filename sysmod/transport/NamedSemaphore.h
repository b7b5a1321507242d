#pragma once

#include <semaphore.h>
#include <sys/types.h>

// Named POSIX semaphores and System V keys shared between processes. A name is used
// as given when it begins with "/", otherwise with "/" in front; semaphores are
// created with permission bits 0644 and the value 0.
namespace Common {
namespace Synchronization {

// Creates the semaphore exclusively: false when this call created it (it stays in the
// system, value 0), true when it existed already or cannot be created.
bool semaphoreExists(const char* name);
// Opens the semaphore, creating it when absent; SEM_FAILED for a null name.
sem_t* openSemaphore(const char* name);
sem_t* openOrCreateSemaphore(const char* name, bool& existed);
int removeSemaphore(const char* name);
int postSemaphore(const char* name);
// Consumes every post made before the call, then blocks until the next one.
int waitNextPost(const char* name);
int waitSemaphore(const char* name);

key_t ipcKey(const char* path);
// The key of KVLXE_LOCK_FILES_DIR immediately followed by the name (no separator
// added); the directory is read once per process, and is empty when unset.
key_t lockFileKey(const char* name);

} // namespace Synchronization
} // namespace Common
