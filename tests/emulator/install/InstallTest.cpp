/*
 * Installs the demo machine for the whole process and checks that file lookups and the clock both
 * come from it. A second install is refused with an error message and a null result.
 */
#include <gtest/gtest.h>

#include "emulator/server/ScopedEmulatedServer.h"
#include "sysmod/platform/Platform.h"

namespace {

TEST(InstallEmulatedServer, TheMachineAndItsClockServeTheWholeProcess)
{
    Emu::ServerOptions options;
    options.machine = "demo";
    std::string error;
    Emu::EmulatedServer* server = Emu::installEmulatedServer(options, error);
    ASSERT_NE(nullptr, server) << error;
    Platform::FileStatus status;
    EXPECT_EQ(0, Platform::current().fs.lstat("/sys/block/sdb", status));
    // The clock reads the machine's fixed value, not the host's time.
    EXPECT_EQ(1714557600, Common::Clock::current().now());
    // The first install stays in place; the refusal only fills error.
    EXPECT_EQ(nullptr, Emu::installEmulatedServer(options, error));
    EXPECT_EQ("an emulated server is installed already", error);
}

} // namespace
