/*
 * Copies a range of physical memory into a caller's buffer through the memory device node. It uses
 * a positioned read when the range lies wholly inside the BIOS area and a mapped copy otherwise,
 * and returns false on any failure.
 */
#include "sysmod/transport/OsNode.h"

#include "sysmod/platform/Platform.h"

#include <fcntl.h>

#include <cstdint>

namespace {

const char* const MEMORY_NODE = "/dev/mem";
const uint64_t BIOS_AREA_FIRST = 0xE0000;
const uint64_t BIOS_AREA_LAST = 0xFFFFF;

} // namespace

bool ReadPhysicalMemory(uint64_t address, void* buffer, uint64_t size)
{
    // An empty or wrapping range names no memory.
    if (buffer == nullptr || size == 0 || size > SIZE_MAX || address > UINT64_MAX - (size - 1))
        return false;
    Platform::DeviceIo& devices = Platform::current().dev;
    const int handle = devices.open(MEMORY_NODE, O_RDONLY | O_LARGEFILE);
    if (handle < 0)
        return false;
    bool copied;
    // For example, 0xF0000 with 16 bytes ends at 0xF000F and is read; 0xFFFF0 with 32 bytes ends
    // past 0xFFFFF and is mapped.
    if (address >= BIOS_AREA_FIRST && address + (size - 1) <= BIOS_AREA_LAST)
        copied = devices.seekRead(handle, address, buffer, static_cast<size_t>(size)) == static_cast<long long>(size);
    else
        copied = devices.mapCopy(handle, address, buffer, static_cast<size_t>(size)) == 0;
    devices.close(handle);
    return copied;
}
