/*
 * Wraps the kernel's device calls so fault rules can act on them. Opens and reads build an event
 * and are offered to the engine here. An ioctl only publishes its call context, so the node's
 * FaultingTarget can match the decoded request. A handle-to-path map, filled by a successful open
 * and emptied by close, lets later reads and ioctls name their node. Waits and presence changes
 * that a rule asks for are queued in the call's afterwards list instead of running inline.
 */
#include "emulator/faults/FaultingDeviceIo.h"

#include "emulator/faults/CallContext.h"

namespace Emu {

std::string FaultingDeviceIo::pathOf(int handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_paths.find(handle);
    return found != m_paths.end() ? found->second : "";
}

int FaultingDeviceIo::offer(CallContext& call)
{
    // Without a rule nothing can fire: the call's device names are not worth building.
    if (m_engine.ruleCount() == 0)
        return 0;
    FaultEvent event;
    event.op = call.op;
    event.node = call.node;
    event.devices = m_names(call.node);
    // The event carries no decoded request, so a rule with a SCSI, NVMe, CSMI or SMP criterion
    // never fires here.
    const auto firing = m_engine.evaluate(event);
    if (!firing)
        return 0;
    const Model::FaultAction& a = firing->action;
    switch (a.kind) {
    case Model::FaultAction::Errno:
        return -a.error;
    case Model::FaultAction::Timeout:
        return -ETIMEDOUT;
    case Model::FaultAction::Delay:
        m_clock.advance(a.value);
        return 0;
    case Model::FaultAction::Hang:
        if (a.until.empty())
            m_clock.advance(a.value);
        else
            call.afterwards.push_back([this, a, firing] { m_engine.waitForRelease(a.until, firing->generation); });
        return 0;
    case Model::FaultAction::Vanish:
    case Model::FaultAction::Appear: {
        // With no device named, the last of the node's names is used; an empty result queues
        // nothing.
        const std::string device = !a.device.empty() ? a.device : event.devices.empty() ? "" : event.devices.back();
        const bool present = a.kind == Model::FaultAction::Appear;
        if (!device.empty() && m_presence)
            call.afterwards.push_back([this, device, present] { m_presence(device, present); });
        return 0;
    }
    // Reply-shaped actions such as a check or a patch do nothing to an open or a read, though the
    // rule still counted the call.
    default:
        return 0;
    }
}

int FaultingDeviceIo::open(const std::string& path, int flags)
{
    CallContext call;
    call.op = "open";
    call.node = path;
    CallContext::Scope scope(call);
    const int refused = offer(call);
    if (refused != 0)
        return refused;
    const int handle = m_kernel.open(path, flags);
    if (handle >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paths[handle] = path;
    }
    return handle;
}

int FaultingDeviceIo::close(int handle)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paths.erase(handle);
    }
    return m_kernel.close(handle);
}

int FaultingDeviceIo::ioctl(int handle, unsigned long request, void* argument)
{
    CallContext call;
    call.op = "ioctl";
    call.node = pathOf(handle);
    call.request = request;
    CallContext::Scope scope(call);
    return m_kernel.ioctl(handle, request, argument);
}

template <typename Read>
long long FaultingDeviceIo::read(int handle, Read read)
{
    CallContext call;
    call.op = "read";
    call.node = pathOf(handle);
    CallContext::Scope scope(call);
    const int refused = offer(call);
    return refused != 0 ? refused : read();
}

long long FaultingDeviceIo::seekRead(int handle, uint64_t offset, void* buffer, size_t length)
{
    return read(handle, [&] { return m_kernel.seekRead(handle, offset, buffer, length); });
}

int FaultingDeviceIo::mapCopy(int handle, uint64_t phys, void* buffer, size_t length)
{
    return static_cast<int>(read(handle, [&] { return static_cast<long long>(m_kernel.mapCopy(handle, phys, buffer, length)); }));
}

} // namespace Emu
