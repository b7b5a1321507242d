/*
 * Exercises the named semaphore helpers, the Mutex built on them, and lock-file key derivation
 * against the real POSIX semaphore and System V key calls. Each test takes a fresh
 * UniqueSemaphoreName, so no two tests share a semaphore. valueOf opens the semaphore on its own
 * to see its count and whether it exists. Cross-process behaviour is checked by forking. The
 * parent either waits for a child's exit code or trades single bytes with it over two pipes, so
 * parent and child act in a fixed order.
 */
#include "sysmod/transport/NamedMutex.h"
#include "sysmod/transport/NamedSemaphore.h"

#include "UniqueSemaphoreName.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace Common::Synchronization;

// Opens without a create flag, so a missing semaphore gives -1 instead of being created by the
// check itself.
int valueOf(const UniqueSemaphoreName& name)
{
    sem_t* handle = sem_open(name.slashed().c_str(), 0);
    if (handle == SEM_FAILED)
        return -1;
    int value = -1;
    sem_getvalue(handle, &value);
    sem_close(handle);
    return value;
}

TEST(NamedSemaphore, ExistsCreatesOnFirstCallOnly)
{
    UniqueSemaphoreName name;
    // The first call reports false yet leaves the semaphore created with count 0, so the second
    // call finds it.
    EXPECT_FALSE(semaphoreExists(name.get()));
    EXPECT_TRUE(name.present());
    EXPECT_EQ(0, valueOf(name));
    EXPECT_TRUE(semaphoreExists(name.get()));
}

TEST(NamedSemaphore, LeadingSlashNamesTheSameSemaphore)
{
    UniqueSemaphoreName name;
    // The slashed spelling creates it and the bare name then finds it. Two posts through either
    // spelling give 2, and one wait brings it to 1.
    EXPECT_FALSE(semaphoreExists(name.slashed().c_str()));
    EXPECT_TRUE(semaphoreExists(name.get()));

    EXPECT_EQ(0, postSemaphore(name.get()));
    EXPECT_EQ(0, postSemaphore(name.slashed().c_str()));
    EXPECT_EQ(2, valueOf(name));
    EXPECT_EQ(0, waitSemaphore(name.slashed().c_str()));
    EXPECT_EQ(1, valueOf(name));
}

TEST(NamedSemaphore, OpenOrCreateReportsWhetherItExisted)
{
    UniqueSemaphoreName name;
    bool existed = true;
    EXPECT_NE(SEM_FAILED, openOrCreateSemaphore(name.get(), existed));
    EXPECT_FALSE(existed);
    EXPECT_NE(SEM_FAILED, openOrCreateSemaphore(name.get(), existed));
    EXPECT_TRUE(existed);
}

TEST(NamedSemaphore, RemoveUnlinks)
{
    UniqueSemaphoreName name;
    EXPECT_NE(SEM_FAILED, openSemaphore(name.get()));
    EXPECT_TRUE(name.present());
    EXPECT_EQ(1, removeSemaphore(name.get()));
    EXPECT_FALSE(name.present());
}

TEST(NamedSemaphore, NullNameFailsWithoutTouchingAHandle)
{
    // Each helper refuses a null name with its failure value rather than opening anything.
    EXPECT_EQ(SEM_FAILED, openSemaphore(nullptr));
    EXPECT_EQ(-1, postSemaphore(nullptr));
    EXPECT_EQ(-1, waitSemaphore(nullptr));
    EXPECT_EQ(-1, waitNextPost(nullptr));
}

TEST(NamedMutex, CreatorHoldsTheLockUntilRelease)
{
    UniqueSemaphoreName name;
    Mutex first(name.get());
    Mutex second(name.get());
    // Before any tryCreate the handle is null, and release still reports success.
    EXPECT_EQ(nullptr, first.handle());
    EXPECT_TRUE(first.release());

    EXPECT_TRUE(first.tryCreate());
    // The holder may call tryCreate again and succeed, while another Mutex on the same name is
    // refused.
    EXPECT_TRUE(first.tryCreate());
    EXPECT_FALSE(second.tryCreate());

    // A Mutex that did not create the semaphore cannot release it, and the name stays in place.
    EXPECT_FALSE(second.release());
    EXPECT_TRUE(name.present());

    // Releasing clears the handle and unlinks the name, which lets second create it afresh.
    EXPECT_TRUE(first.release());
    EXPECT_EQ(nullptr, first.handle());
    EXPECT_FALSE(name.present());

    EXPECT_TRUE(second.tryCreate());
    EXPECT_TRUE(second.release());
    EXPECT_FALSE(name.present());
}

TEST(NamedMutex, HandleIsTheWholeSemaphorePointer)
{
    UniqueSemaphoreName name;
    Mutex mutex(name.get());
    ASSERT_TRUE(mutex.tryCreate());
    ASSERT_NE(nullptr, mutex.handle());
    // The handle is neither null nor SEM_FAILED and works with sem_post directly. One post gives a
    // count of 1.
    ASSERT_NE(SEM_FAILED, mutex.handle());
    EXPECT_EQ(0, sem_post(mutex.handle()));
    EXPECT_EQ(1, valueOf(name));
}

TEST(NamedMutex, DestructionReleasesOnlyWhatItCreated)
{
    UniqueSemaphoreName name;
    {
        Mutex holder(name.get());
        ASSERT_TRUE(holder.tryCreate());
        {
            Mutex other(name.get());
            // other is refused, and its destruction must leave the name. Only holder's destruction
            // removes it.
            EXPECT_FALSE(other.tryCreate());
        }
        EXPECT_TRUE(name.present());
    }
    EXPECT_FALSE(name.present());
}

// Runs the check in a child process and hands back its exit code.
template <typename Check>
int inChild(Check check)
{
    // The child leaves through _exit with the check's result, so it skips the parent's atexit
    // handlers. A child ended by a signal reports -1.
    const pid_t child = fork();
    if (child == 0)
        _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NamedMutex, LocksBetweenProcesses)
{
    UniqueSemaphoreName name;
    Mutex parent(name.get());
    ASSERT_TRUE(parent.tryCreate());

    const int whileHeld = inChild([&] {
        Mutex child(name.get());
        return child.tryCreate() ? 1 : 0;
    });
    // 0 means the child's tryCreate was refused while the parent held the lock.
    EXPECT_EQ(0, whileHeld);
    EXPECT_TRUE(name.present());

    ASSERT_TRUE(parent.release());
    const int afterRelease = inChild([&] {
        Mutex child(name.get());
        if (!child.tryCreate())
            return 1;
        // After the parent's release the child must both create and release. Exit 1 means it could
        // not create, exit 2 that release failed.
        return child.release() ? 0 : 2;
    });
    EXPECT_EQ(0, afterRelease);

}

TEST(NamedMutex, ChildHoldsTheLockAgainstTheParentUntilItReleases)
{
    UniqueSemaphoreName name;
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(0, pipe(toParent));
    ASSERT_EQ(0, pipe(toChild));
    const pid_t child = fork();
    if (child == 0) {
        Mutex lock(name.get());
        // The child reports 'y' or 'n' and then blocks on the second pipe, so the parent's
        // tryCreate runs while the child still holds the lock.
        const char held = lock.tryCreate() ? 'y' : 'n';
        char go = 0;
        const bool talked = write(toParent[1], &held, 1) == 1 && read(toChild[0], &go, 1) == 1;
        _exit(talked && lock.release() ? 0 : 1);
    }
    char held = 0;
    ASSERT_EQ(1, read(toParent[0], &held, 1));
    EXPECT_EQ('y', held);
    Mutex parent(name.get());
    EXPECT_FALSE(parent.tryCreate());
    ASSERT_EQ(1, write(toChild[1], "g", 1));
    int status = 0;
    waitpid(child, &status, 0);
    // Only after the child has released and exited cleanly is the name free for the parent.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(parent.tryCreate());
    EXPECT_TRUE(parent.release());
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

// The directory is read once per process, so every run of the test in this process
// shares one, removed at exit.
const std::string& lockDirectory()
{
    // mkdtemp fills the Xs of the static array in place, so the atexit handler removes that same
    // directory. On failure an empty prefix comes back and the variable is not set. The variable
    // is set before any lockFileKey call, so the code under test reads this directory.
    static const std::string prefix = [] {
        static char directory[] = "/tmp/qvlockXXXXXX";
        if (!mkdtemp(directory))
            return std::string();
        atexit([] { rmdir(directory); });
        setenv("KVLXE_LOCK_FILES_DIR", (std::string(directory) + "/").c_str(), 1);
        return std::string(directory) + "/";
    }();
    return prefix;
}

TEST(LockFileKey, JoinsTheDirectoryAndTheNameAndCutsLongPaths)
{
    const std::string prefix = lockDirectory();
    ASSERT_FALSE(prefix.empty());
    // The prefix is "/tmp/qvlock", six characters and "/", 18 in all, so the name is 237
    // characters and the full path exactly 255.
    const std::string file = std::string(255 - prefix.size(), 'k');
    std::ofstream(prefix + "lock.a").put('x');
    std::ofstream(prefix + file).put('x');

    const key_t key = lockFileKey("lock.a");
    EXPECT_NE(-1, key);
    EXPECT_EQ(ftok((prefix + "lock.a").c_str(), 0), key);
    EXPECT_EQ(ipcKey((prefix + "lock.a").c_str()), key);
    // Adding "tail" makes the joined path 259 characters. Cut back to 255, it names the existing
    // file, so both keys agree.
    EXPECT_EQ(ftok((prefix + file).c_str(), 0), lockFileKey((file + "tail").c_str()));
    EXPECT_NE(-1, lockFileKey((file + "tail").c_str()));
    // ftok fails on a file that does not exist, and lockFileKey returns that -1.
    EXPECT_EQ(-1, lockFileKey("missing"));

    unlink((prefix + "lock.a").c_str());
    unlink((prefix + file).c_str());
}

} // namespace
