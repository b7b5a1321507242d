#pragma once

#include "sysmod/requests/DeviceAddress.h"

#include <cstdint>
#include <string>

// A device node opened for one request and closed right after it. The transports read its
// fields: a node that did not open carries the open's error number, which becomes the
// request's low-level status, and nothing is sent.
class OsNode {
public:
    OsNode();
    ~OsNode();
    OsNode(const OsNode&) = delete;
    OsNode& operator=(const OsNode&) = delete;

    // Opens field 4 of the record; basePath := field 3.
    bool Open(const DeviceAddressFields& fields, bool readOnly);
    // Opens a bare node path; basePath stays empty.
    bool Open(const std::string& path, bool readOnly);
    void Close();
    bool IsOpen() const { return fd != -1; }

    int32_t error;          // of the failed open, 0 after a successful one
    int fd;                 // platform handle, -1 while closed
    bool bsg;               // a block SCSI generic node: the version-4 header applies
    std::string basePath;   // the owning adapter's sysfs path, from the record
    int32_t csmiDeviceId;   // the CSMI controller number the path names, -1 without one
    std::string path;       // the node path opened, without the CSMI suffix

private:
    bool openPath(const std::string& text, int flags);
};

// Debug-log category of a node that could not be opened.
const int LOG_NODE_OPEN = 0x10F0;

// One ioctl through the platform; a null argument issues the request without one. True for
// a result of 0 or more; otherwise the error number goes into error, which a success leaves.
bool IoctlChecked(int fd, uint32_t request, void* argument, int32_t& error);
// The name discovery knows the same call by.
bool doIoctl(int fd, uint32_t request, void* argument, int32_t& error);

// The aacraid driver's send-FIB request on the node.
const uint32_t FSACTL_SENDFIB = 0x42008;
bool AacSendFib(const OsNode& node, void* fib, int32_t& error);

// The aacraid control node of the adapter whose sysfs path is given: "/dev/aac" and the count
// of aacraid hosts numbered below the adapter's own. A missing node, or a character device of
// another major, is made anew; anything else at that path is left alone and refused.
bool GetAACNodeName(const std::string& basePath, std::string& node);

// Copies size bytes of physical memory from address on: read from /dev/mem inside the BIOS
// area (0xE0000-0xFFFFF), copied through a read-only mapping elsewhere.
bool ReadPhysicalMemory(uint64_t address, void* buffer, uint64_t size);
inline bool readPhysicalMemory(uint64_t address, void* buffer, uint64_t size)
{
    return ReadPhysicalMemory(address, buffer, size);
}
