#pragma once

#include "emulator/faults/CallContext.h"
#include "emulator/faults/FaultingTarget.h"
#include "emulator/kernel/Kernel.h"
#include "sysmod/platform/Platform.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Emu {

// The device calls of the emulated machine's seam. Each call is made current for the fault
// rules (CallContext); opens and reads meet the rules here, ioctls at the node's target once
// the driver decoded them. What a fired rule left for after the call (a hang until released,
// a vanishing) runs here, without the kernel's lock.
class FaultingDeviceIo : public Platform::DeviceIo {
public:
    // The names of the device behind a node path (empty when the path is no node of the machine).
    typedef std::function<std::vector<std::string>(const std::string& path)> NodeNames;

    FaultingDeviceIo(Kernel& kernel, FaultEngine& engine, VirtualClock& clock, NodeNames names, PresenceChange presence)
        : m_kernel(kernel), m_engine(engine), m_clock(clock), m_names(std::move(names)), m_presence(std::move(presence))
    {
    }

    int open(const std::string& path, int flags) override;
    int close(int handle) override;
    int ioctl(int handle, unsigned long request, void* argument) override;
    long long seekRead(int handle, uint64_t offset, void* buffer, size_t length) override;
    int mapCopy(int handle, uint64_t phys, void* buffer, size_t length) override;

private:
    std::string pathOf(int handle) const;
    // Offers an open or a read to the rules: 0 to go on, or -errno to fail the call with.
    int offer(CallContext& call);
    // A read of physical memory or of a device, offered to the rules first.
    template <typename Read>
    long long read(int handle, Read read);

    Kernel& m_kernel;
    FaultEngine& m_engine;
    VirtualClock& m_clock;
    NodeNames m_names;
    PresenceChange m_presence;
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_paths;
};

} // namespace Emu
