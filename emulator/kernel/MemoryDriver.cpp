/*
 * Answers memory-node reads and mapping copies from the target's memory, and refuses every ioctl
 * with ENOTTY, marking it unhandled.
 */
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

// /dev/mem: reads at an offset and copies through a mapping, both from the target's memory.
namespace Emu {

namespace {

bool fetch(Call& call, uint64_t address, void* buffer, size_t length)
{
    std::vector<uint8_t> bytes;
    // A target that returns more or fewer bytes than asked counts as failing, so nothing partial
    // is copied. For example, asking for 4096 bytes and getting 4000 gives -EIO from a read and
    // -ENXIO from a map.
    if (call.target == nullptr || !call.target->memory(address, length, bytes) || bytes.size() != length) {
        call.entry.unhandled = true;
        return false;
    }
    Wire::copyOut(buffer, length, bytes);
    return true;
}

class MemoryDriver : public Driver {
public:
    const char* name() const override { return "mem"; }

    int ioctl(Call& call, unsigned long, void*) override
    {
        call.entry.unhandled = true;
        return -ENOTTY;
    }

    long long seekRead(Call& call, uint64_t offset, void* buffer, size_t length) override
    {
        return fetch(call, offset, buffer, length) ? static_cast<long long>(length) : -EIO;
    }

    int mapCopy(Call& call, uint64_t phys, void* buffer, size_t length) override
    {
        // A zero-length map is refused before the target is asked, while a zero-length read still
        // goes to the target.
        if (length == 0)
            return -EINVAL;
        return fetch(call, phys, buffer, length) ? 0 : -ENXIO;
    }
};

} // namespace

std::unique_ptr<Driver> makeMemoryDriver()
{
    return std::unique_ptr<Driver>(new MemoryDriver);
}

} // namespace Emu
