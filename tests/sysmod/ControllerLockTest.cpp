/*
 * Tests the per-controller cross-process lock, a named POSIX semaphore derived from the device's
 * unique identifier. Its lock objects are kept in a process-wide map keyed by the escaped
 * identifier. Minimal devices drive locking, querying and unlocking, and a forked child holds a
 * lock to show other processes are kept out. The GlobalLock tests use the semaphore wrapper
 * directly. The fixture unlocks every controller after each test, so a failing test leaves no
 * semaphores behind.
 */
#include <gtest/gtest.h>

#include "core/DeviceComposite.h"
#include "core/vocabulary/ZOLTMod.h"
#include "sysmod/transport/ControllerLock.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace {

// A device that only carries the unique identifier the lock is named after.
class Identified : public Core::DeviceComposite {
public:
    // Stores the identifier as the device's only attribute; BuildKey returns it.
    explicit Identified(const std::string& id)
    {
        SetAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id)));
    }
    std::string BuildKey() override { return GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID); }
    Common::shared_ptr<Core::Device> Clone() const override
    {
        return Common::shared_ptr<Core::Device>(new Identified(*this));
    }
    Core::OperationReturn Accept(Core::VisitorDevice&) override { return Core::OperationReturn(); }
};

// An identifier no other test run shares, so semaphores of parallel runs never meet.
Common::shared_ptr<Core::Device> controller(const std::string& suffix = "")
{
    static std::atomic<unsigned> next(0);
    // Process id plus a counter keeps identifiers apart across parallel runs and repeated calls.
    // The suffix lets a test add characters that need escaping.
    const std::string id = "AC:qvtest " + std::to_string(getpid()) + "/" + std::to_string(next++) + suffix;
    return Common::shared_ptr<Core::Device>(new Identified(id));
}

std::string semaphoreName(const Common::shared_ptr<Core::Device>& device)
{
    // Rebuilds the expected semaphore name: the shared prefix followed by the escaped identifier.
    return YLMCOMMON::gControllerLockPrefix +
           EscapeLockName(device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID));
}

bool semaphoreExists(const std::string& name)
{
    // Opening with no flags never creates the semaphore, so this only reports whether the name
    // already exists.
    sem_t* handle = sem_open(name.c_str(), 0);
    if (handle == SEM_FAILED)
        return false;
    sem_close(handle);
    return true;
}

class ControllerLockTest : public ::testing::Test {
protected:
    void TearDown() override { UnlockAllControllers(); }
};

TEST(EscapeLockNameTest, EachAwkwardCharacterBecomesItsCode)
{
    // Characters unfit for a semaphore name become H plus two uppercase hex digits, and everything
    // else passes through. H itself is not escaped, so the last check expects "AC:x y" and
    // "AC:xH20y" to give one name.
    const struct {
        const char* text;
        const char* escaped;
    } rows[] = {
        {"AC:5A1B2C3D4E5F", "ACH3A5A1B2C3D4E5F"},
        {" \"%*/:;<>?\\|", "H20H22H25H2AH2FH3AH3BH3CH3EH3FH5CH7C"},
        {"a b  c", "aH20bH20H20c"},
        {"H20", "H20"},
        {"plain-text_1.2", "plain-text_1.2"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.escaped, EscapeLockName(row.text)) << row.text;
    EXPECT_EQ(EscapeLockName("AC:x y"), EscapeLockName("AC:xH20y"));
}

TEST_F(ControllerLockTest, ALockIsHeldOnceAndGivenBack)
{
    // The suffix puts a space, colon, slash and question mark into the identifier, so the real
    // semaphore name must come out escaped.
    const Common::shared_ptr<Core::Device> device = controller(" :/?");
    const std::string name = semaphoreName(device);
    EXPECT_FALSE(IsControllerLockedHere(device));
    ASSERT_TRUE(LockController(device));
    EXPECT_TRUE(semaphoreExists(name));
    YLMCOMMON::GlobalLock* held = YLMCOMMON::gControllerLockInstances[EscapeLockName(
        device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID))].get();
    // Locking again in the same process succeeds and keeps the very same GlobalLock object in the
    // map.
    EXPECT_TRUE(LockController(device));
    EXPECT_EQ(held, YLMCOMMON::gControllerLockInstances[EscapeLockName(
                        device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID))]
                        .get());
    EXPECT_TRUE(IsControllerLockedHere(device));
    EXPECT_FALSE(IsControllerLockedElsewhere(device));

    UnlockController(device);
    EXPECT_FALSE(IsControllerLockedHere(device));
    // Unlocking removes the semaphore name, and a second unlock is harmless.
    EXPECT_FALSE(semaphoreExists(name));
    UnlockController(device);
    EXPECT_FALSE(IsControllerLockedElsewhere(device));
}

TEST_F(ControllerLockTest, NullDevicesAreNeverLocked)
{
    const Common::shared_ptr<Core::Device> none;
    // A null device can't be locked or queried, and unlocking it does nothing.
    EXPECT_FALSE(LockController(none));
    EXPECT_FALSE(IsControllerLockedHere(none));
    EXPECT_FALSE(IsControllerLockedElsewhere(none));
    UnlockController(none);
}

TEST_F(ControllerLockTest, UnlockAllGivesBackEveryLock)
{
    const Common::shared_ptr<Core::Device> first = controller(), second = controller();
    ASSERT_TRUE(LockController(first));
    ASSERT_TRUE(LockController(second));
    UnlockAllControllers();
    EXPECT_FALSE(IsControllerLockedHere(first));
    EXPECT_FALSE(semaphoreExists(semaphoreName(first)));
    EXPECT_FALSE(semaphoreExists(semaphoreName(second)));
}

// A second process holds the controller; this one can neither take it nor mistake it for its
// own, and takes it once the other lets go.
TEST_F(ControllerLockTest, TheLockKeepsOtherProcessesAway)
{
    const Common::shared_ptr<Core::Device> device = controller();
    int locked[2], release[2];
    ASSERT_EQ(0, pipe(locked));
    ASSERT_EQ(0, pipe(release));
    // The child reports its lock result through one pipe and then waits on the other, so the
    // parent's checks run while the lock is surely held. _exit skips the child's exit handlers.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        const char held = LockController(device) ? 'y' : 'n';
        char go = 0;
        const bool talked = write(locked[1], &held, 1) == 1 && read(release[0], &go, 1) == 1;
        UnlockController(device);
        _exit(talked && held == 'y' ? 0 : 1);
    }
    char held = 0;
    ASSERT_EQ(1, read(locked[0], &held, 1));
    ASSERT_EQ('y', held);

    EXPECT_TRUE(IsControllerLockedElsewhere(device));
    EXPECT_FALSE(LockController(device));
    EXPECT_FALSE(IsControllerLockedHere(device));
    // The attempt leaves its key behind with no lock in it.
    const std::string key = EscapeLockName(device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID));
    // The failed attempt still leaves its key in the map.
    EXPECT_TRUE(YLMCOMMON::gControllerLockInstances.lookup(key) != YLMCOMMON::gControllerLockInstances.end());

    ASSERT_EQ(1, write(release[1], "g", 1));
    int status = 0;
    // Waiting for the child guarantees its unlock happened before this process retries the lock.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(IsControllerLockedElsewhere(device));
    EXPECT_TRUE(LockController(device));
    EXPECT_TRUE(IsControllerLockedHere(device));
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        close(fd);
}

TEST(GlobalLockTest, CreatingWithoutTakingOwnsButDoesNotHold)
{
    const std::string name = "/qvtest.lock." + std::to_string(getpid());
    {
        YLMCOMMON::GlobalLock owner(name);
        // Create(false) makes the semaphore without taking it; TryAcquire then takes it.
        ASSERT_TRUE(owner.Create(false));
        EXPECT_FALSE(owner.IsLocked());
        EXPECT_TRUE(owner.TryAcquire(false));
        EXPECT_TRUE(owner.IsLocked());

        YLMCOMMON::GlobalLock other(name);
        // Create fails on an existing name. Open attaches instead, and IsLocked sees the owner's
        // hold through the shared semaphore.
        EXPECT_FALSE(other.Create(true));
        ASSERT_TRUE(other.Open());
        EXPECT_TRUE(other.IsLocked());
        EXPECT_FALSE(other.TryAcquire(true));
        // Once the owner releases, the other handle can take the lock.
        owner.Release(false);
        EXPECT_FALSE(other.IsLocked());
        EXPECT_TRUE(other.TryAcquire(false));
        other.Close();
        EXPECT_EQ(name, owner.GetName());
    }
    // The semaphore name is gone after both handles have been closed and destroyed.
    EXPECT_FALSE(semaphoreExists(name));
}

TEST(GlobalLockTest, DroppingOwnershipLeavesTheName)
{
    const std::string name = "/qvtest.lock.kept." + std::to_string(getpid());
    {
        YLMCOMMON::GlobalLock owner(name);
        ASSERT_TRUE(owner.Create(true));
        // After Release(true), the name survives the owner's destruction. It has to be removed by
        // opening it and calling CloseAndUnlink.
        owner.Release(true);
    }
    EXPECT_TRUE(semaphoreExists(name));
    YLMCOMMON::GlobalLock cleaner(name);
    ASSERT_TRUE(cleaner.Open());
    cleaner.CloseAndUnlink(true);
    EXPECT_FALSE(semaphoreExists(name));
}

} // namespace
