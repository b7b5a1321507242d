/*
 * Opens and closes device nodes through the platform layer, and wraps single ioctls so that a
 * failure leaves its error number with the caller. openPath resets error, bsg, basePath,
 * csmiDeviceId, path and fd before each open, so one OsNode can be opened again for another path.
 */
#include "sysmod/transport/OsNode.h"

#include "common/DebugLog.h"
#include "sysmod/platform/Platform.h"

#include <fcntl.h>

namespace {

const char* const CSMI_MARKER = ":CSMIDEVID:";
const char* const BSG_MARKER = "/dev/bsg";

} // namespace

OsNode::OsNode() : error(0), fd(-1), bsg(false), csmiDeviceId(-1) {}

OsNode::~OsNode()
{
    Close();
}

bool OsNode::Open(const DeviceAddressFields& fields, bool readOnly)
{
    // Only the record form adds O_NONBLOCK to a read-only open. basePath is assigned after
    // openPath because openPath clears it.
    const bool opened = openPath(fields[DeviceAddress::FIELD_NODE], readOnly ? O_RDONLY | O_NONBLOCK : O_RDWR);
    basePath = fields[DeviceAddress::FIELD_SYSFS_PATH];
    return opened;
}

bool OsNode::Open(const std::string& nodePath, bool readOnly)
{
    return openPath(nodePath, readOnly ? O_RDONLY : O_RDWR);
}

bool OsNode::openPath(const std::string& text, int flags)
{
    Close();
    error = 0;
    bsg = false;
    basePath.clear();
    csmiDeviceId = -1;
    path = text;
    const std::string::size_type marker = text.find(CSMI_MARKER);
    if (marker != std::string::npos) {
        // The text after the marker becomes csmiDeviceId and is cut from the path, so
        // "/dev/sg3:CSMIDEVID:2" opens "/dev/sg3".
        csmiDeviceId = static_cast<int32_t>(toInt64(text.substr(marker + std::string(CSMI_MARKER).size())));
        path = text.substr(0, marker);
    }
    bsg = path.find(BSG_MARKER) != std::string::npos;
    const int result = Platform::current().dev.open(path, flags);
    if (result >= 0) {
        fd = result;
        return true;
    }
    // The platform returns a negated error number. fd stays -1, so IsOpen is false and the
    // transports send nothing.
    error = -result;
    DebugLogPrintf(LOG_NODE_OPEN, "Error opening node (%s). Code: 0x%08X", path.c_str(), static_cast<unsigned>(error));
    return false;
}

void OsNode::Close()
{
    if (fd != -1)
        Platform::current().dev.close(fd);
    fd = -1;
}

bool IoctlChecked(int fd, uint32_t request, void* argument, int32_t& error)
{
    const int result = Platform::current().dev.ioctl(fd, request, argument);
    if (result >= 0)
        return true;
    error = -result;
    return false;
}

bool doIoctl(int fd, uint32_t request, void* argument, int32_t& error)
{
    return IoctlChecked(fd, request, argument, error);
}

bool AacSendFib(const OsNode& node, void* fib, int32_t& error)
{
    return IoctlChecked(node.fd, FSACTL_SENDFIB, fib, error);
}
