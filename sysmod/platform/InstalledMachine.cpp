/*
 * current() gives the installed machine, or else a LinuxPlatform rooted at "/" that is built on
 * first use. ScopedPlatform swaps a machine in and restores the previous one.
 */
#include "sysmod/platform/Platform.h"

#include "sysmod/platform/LinuxPlatform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {

std::atomic<Machine*> g_installed(nullptr);
std::atomic<bool> g_defaultCreated(false);
std::atomic<bool> g_installedOnce(false);

Machine& defaultMachine()
{
    g_defaultCreated = true;
    static LinuxPlatform server("/");
    return server.platform();
}

} // namespace

Machine& current()
{
    Machine* installed = g_installed.load();
    return installed != nullptr ? *installed : defaultMachine();
}

void install(Machine& machine)
{
    // install aborts if the default machine was already handed out or if install was called
    // before.
    if (g_defaultCreated || g_installedOnce.exchange(true)) {
        std::fputs("Platform::install: a machine was already in use\n", stderr);
        std::abort();
    }
    g_installed = &machine;
}

ScopedPlatform::ScopedPlatform(Machine& machine) : m_previous(g_installed.exchange(&machine)) {}

ScopedPlatform::~ScopedPlatform()
{
    g_installed = m_previous;
}

} // namespace Platform
