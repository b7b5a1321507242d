/*
 * Tracks, per thread, the lock of the kernel call in progress, so that a target can wait on a
 * condition variable with that lock released.
 */
#include "emulator/kernel/KernelWait.h"

namespace Emu {

namespace {

thread_local std::unique_lock<std::mutex>* t_kernelLock = nullptr;

} // namespace

KernelCallScope::KernelCallScope(std::unique_lock<std::mutex>& lock) : m_previous(t_kernelLock)
{
    t_kernelLock = &lock;
}

KernelCallScope::~KernelCallScope()
{
    t_kernelLock = m_previous;
}

bool waitInKernel(std::condition_variable& changed, const std::function<bool()>& ready,
                  std::chrono::milliseconds watchdog)
{
    // With no scope, or with the lock already released, there is nothing to give up, so ready is
    // asked once.
    if (t_kernelLock == nullptr || !t_kernelLock->owns_lock())
        return ready();
    return changed.wait_for(*t_kernelLock, watchdog, ready);
}

} // namespace Emu
