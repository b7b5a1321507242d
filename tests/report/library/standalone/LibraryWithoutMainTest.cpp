/*
 * Checks that the report library works when its functions are called directly, without the
 * program's start-up. Each test sets up a scoped device factory, operation registrations, device
 * module and an empty library state for its own duration. The first test runs against an emulated
 * demo server with no transport route and sends a console command. The second installs its own
 * inert route and checks that Initialize leaves it in place.
 */
#include <string>

#include <gtest/gtest.h>

#include "commands/transports/CommandCache.h"
#include "core/DeviceFactory.h"
#include "core/Module.h"
#include "core/OperationRegistrations.h"
#include "emulator/server/ScopedEmulatedServer.h"
#include "report/library/ReportLibrary.h"
#include "support/LibraryTree.h"
#include "sysmod/requests/TransportRoute.h"

namespace {

using LibraryTest::DevicePtr;

// A caller of the library's functions alone, without the program's start: over the emulated
// demo server its controller is listed and its console command reaches the controller.
TEST(LibraryWithoutMainTest, ACallerOfTheFunctionsAloneGetsItsCommandsThrough)
{
    Emu::ServerOptions options;
    options.machine = "demo";
    Emu::ScopedEmulatedServer server(options);
    ASSERT_TRUE(server.started()) << server.error();
    Core::ScopedDeviceFactoryRoot factory;
    ScopedOperationRegistrations registrations;
    ScopedDeviceModule module;
    YLMSDL_PRIVATE::ScopedLibraryState none{DevicePtr()};
    ScopedTransportRoute noRoute(nullptr);
    // The command cache is reset at both ends of the test, so the test starts and finishes with it
    // empty.
    CommandCache::reset();

    ASSERT_EQ(1, YLMSDL::Initialize(false, false, true, nullptr));
    // Initialize had no route to keep, so a non-null route here is the one it installed.
    EXPECT_NE(nullptr, TransportRoute::current());
    const Common::vector<std::string> ids = YLMSDL::GetDeviceList(YLMSDL::SDLClassHasConsole);
    ASSERT_EQ(1u, ids.size());
    ASSERT_TRUE(YLMSDL::SelectDevice(ids.begin()->second));
    // Clearing the kernel log first means any ioctl found below came from the console command.
    server.server().kernel().clearLog();
    EXPECT_TRUE(YLMSDL::SendConsoleCommand("show"));
    bool sent = false;
    // A single ioctl entry anywhere in the log is enough to count the command as sent.
    for (const Emu::LogEntry& entry : server.server().kernel().log())
        sent = sent || entry.op == "ioctl";
    EXPECT_TRUE(sent);
    CommandCache::reset();
}

// A route a test installed stays: the library's start installs its own only where none is.
TEST(LibraryWithoutMainTest, ARouteInstalledBeforeStaysInstalled)
{
    Core::ScopedDeviceFactoryRoot factory;
    ScopedOperationRegistrations registrations;
    ScopedDeviceModule module;
    YLMSDL_PRIVATE::ScopedLibraryState none{DevicePtr()};
    // Every send returns a default Completion, and rescan and sendCSMI return false; only the
    // route's identity is checked.
    struct Silent : TransportRoute {
        Completion sendBMIC(const ParsedDeviceAddress&, Interface::SysMod::Command::BMICRequest&, CacheMode) override
        {
            return Completion();
        }
        Completion sendSCSI(const ParsedDeviceAddress&, Interface::SysMod::Command::SCSIRequest&, CacheMode) override
        {
            return Completion();
        }
        Completion sendSMP(const ParsedDeviceAddress&, Interface::SysMod::Command::SMPRequest&) override
        {
            return Completion();
        }
        bool rescan(const ParsedDeviceAddress&) override { return false; }
        Completion sendATA(const ParsedDeviceAddress&, Interface::SysMod::Command::ATARequest&, CacheMode) override
        {
            return Completion();
        }
        bool sendCSMI(const ParsedDeviceAddress&, const unsigned char&) override { return false; }
        Completion sendNVMe(const ParsedDeviceAddress&, Interface::SysMod::Command::NVMERequest&) override
        {
            return Completion();
        }
        Completion sendLogicalIO(const ParsedDeviceAddress&, Interface::SysMod::Command::LogicalIORequest&) override
        {
            return Completion();
        }
    };
    const std::shared_ptr<TransportRoute> own = std::make_shared<Silent>();
    ScopedTransportRoute installed(own);
    ASSERT_EQ(1, YLMSDL::Initialize(false, false, true, nullptr));
    // The current route must be the very object installed above, compared by address.
    EXPECT_EQ(own.get(), TransportRoute::current());
}

} // namespace
