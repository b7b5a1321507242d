#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Emu {

// A target answers with the kernel's lock held. A request that must wait for another
// thread's request (a notification that a cancel releases) waits here: the kernel's lock is
// given up while it waits and taken back before it returns, so other requests run meanwhile.
// Whatever released it must notify `changed` from inside a kernel call. Returns ready()'s
// last answer: false when the watchdog (real time) ran out first. Outside a kernel call there
// is no lock to give up and nobody could release the wait: ready() is answered at once.
bool waitInKernel(std::condition_variable& changed, const std::function<bool()>& ready,
                  std::chrono::milliseconds watchdog);

// Marks the calling thread as inside a kernel call that holds `lock`, for waitInKernel.
class KernelCallScope {
public:
    explicit KernelCallScope(std::unique_lock<std::mutex>& lock);
    ~KernelCallScope();
    KernelCallScope(const KernelCallScope&) = delete;
    KernelCallScope& operator=(const KernelCallScope&) = delete;

private:
    std::unique_lock<std::mutex>* m_previous;
};

} // namespace Emu
