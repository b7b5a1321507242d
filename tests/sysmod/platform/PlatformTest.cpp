/*
 * Tests how the current machine is chosen. The server machine is used by default, and a
 * ScopedPlatform's machine is used while its scope lasts, with the outer one restored when it
 * ends. install() sets a machine for good and aborts once the server machine has been used or a
 * machine was already installed.
 */
#include <gtest/gtest.h>

#include "sysmod/platform/LinuxPlatform.h"
#include "tests/common/TempDirectory.h"

namespace {

TEST(PlatformTest, AScopedMachineIsCurrentUntilTheScopeEnds)
{
    Platform::Machine& server = Platform::current();
    TempDirectory first, second;
    Platform::LinuxPlatform outer(first.path()), inner(second.path());
    {
        Platform::ScopedPlatform installed(outer.platform());
        EXPECT_EQ(&outer.platform(), &Platform::current());
        {
            Platform::ScopedPlatform nested(inner.platform());
            EXPECT_EQ(&inner.platform(), &Platform::current());
        }
        EXPECT_EQ(&outer.platform(), &Platform::current());
    }
    // Once every scope ends, current() again returns the same server machine it returned before.
    EXPECT_EQ(&server, &Platform::current());
}

TEST(PlatformTest, TheServerMachineSeesTheSystemFromItsRoot)
{
    EXPECT_EQ("/", Platform::current().fs.realPath("/"));
}

// Each death test re-runs the binary for its one test, so the child starts with no machine
// in use whatever the tests before it did.
class PlatformDeathTest : public ::testing::Test {
protected:
    void SetUp() override { ::testing::GTEST_FLAG(death_test_style) = "threadsafe"; }
};

TEST_F(PlatformDeathTest, InstallingAfterTheServerMachineWasUsedAborts)
{
    TempDirectory root;
    Platform::LinuxPlatform tree(root.path());
    // Calling current() first puts the server machine in use, so the later install dies with
    // "already in use".
    EXPECT_DEATH(
        {
            Platform::current();
            Platform::install(tree.platform());
        },
        "already in use");
}

TEST_F(PlatformDeathTest, InstallingTwiceAborts)
{
    TempDirectory root;
    Platform::LinuxPlatform tree(root.path());
    EXPECT_DEATH(
        {
            Platform::install(tree.platform());
            Platform::install(tree.platform());
        },
        "already in use");
}

TEST_F(PlatformDeathTest, AnInstalledMachineServesEveryLaterCall)
{
    TempDirectory root;
    root.directory("/sys/marker");
    Platform::LinuxPlatform tree(root.path());
    // The marker exists only in the temporary tree, so exit code 3 shows that the installed
    // machine answered.
    EXPECT_EXIT(
        {
            Platform::install(tree.platform());
            std::exit(Platform::current().fs.realPath("/sys/marker") == "/sys/marker" ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
