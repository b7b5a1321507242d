#pragma once

#include "common/Clock.h"
#include "emulator/server/EmulatedServer.h"
#include "sysmod/platform/Platform.h"

#include <memory>
#include <string>

namespace Emu {

// A started server whose platform and clock are installed for the lifetime of the object (a
// test's scope); the previous ones come back afterwards. started() tells whether the machine
// loaded; error() says why not.
class ScopedEmulatedServer {
public:
    explicit ScopedEmulatedServer(const ServerOptions& options);
    ~ScopedEmulatedServer();
    ScopedEmulatedServer(const ScopedEmulatedServer&) = delete;
    ScopedEmulatedServer& operator=(const ScopedEmulatedServer&) = delete;

    bool started() const { return m_started; }
    const std::string& error() const { return m_error; }
    EmulatedServer& server() { return m_server; }
    EmulatedServer* operator->() { return &m_server; }

private:
    EmulatedServer m_server;
    std::string m_error;
    bool m_started;
    std::unique_ptr<Platform::ScopedPlatform> m_platform;
    std::unique_ptr<Common::ScopedClock> m_clock;
};

// For a program: starts the server and installs its platform and clock for the rest of the
// process (before anything used the platform: Platform::install aborts otherwise). Null with
// the reason in error when the machine does not load.
EmulatedServer* installEmulatedServer(const ServerOptions& options, std::string& error);

} // namespace Emu
