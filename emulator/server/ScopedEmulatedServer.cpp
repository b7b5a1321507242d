/*
 * Ties an emulated server's platform and clock to a scope or to the whole process. The scoped
 * object starts its server in the member initializer and installs both only when start succeeded.
 * installEmulatedServer starts one server, installs it for good and refuses a second.
 */
#include "emulator/server/ScopedEmulatedServer.h"

namespace Emu {

// m_started is declared after m_server and m_error, so both are constructed before start runs
// here.
ScopedEmulatedServer::ScopedEmulatedServer(const ServerOptions& options) : m_started(m_server.start(options, m_error))
{
    if (!m_started)
        return;
    m_platform.reset(new Platform::ScopedPlatform(m_server.platform()));
    m_clock.reset(new Common::ScopedClock(m_server.clock()));
}

ScopedEmulatedServer::~ScopedEmulatedServer()
{
    // The clock is restored before the platform, the reverse of the order they were installed.
    m_clock.reset();
    m_platform.reset();
}

EmulatedServer* installEmulatedServer(const ServerOptions& options, std::string& error)
{
    // Lives until the process ends, like the platform and the clock it installs.
    static EmulatedServer* server = nullptr;
    if (server != nullptr) {
        error = "an emulated server is installed already";
        return nullptr;
    }
    // If start fails, unique_ptr deletes the server and the static stays null, so a later call can
    // try again.
    std::unique_ptr<EmulatedServer> started(new EmulatedServer());
    if (!started->start(options, error))
        return nullptr;
    server = started.release();
    Platform::install(server->platform());
    static Common::ScopedClock clock(server->clock());
    return server;
}

} // namespace Emu
