#include "sysmod/transport/ProtocolSteps.h"

#include "sysmod/platform/Platform.h"

#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>

static_assert(sizeof(nvme_admin_cmd) == sizeof(Interface::SysMod::Command::NVMERequest::command),
              "the request holds the kernel's admin block");

bool NvmeAdminIoctl(uint32_t& lowLevel, const OsNode& node, uint8_t* command)
{
    if (!node.IsOpen()) {
        lowLevel = static_cast<uint32_t>(node.error);
        return false;
    }
    int32_t error = 0;
    // A positive result is the completion's NVMe status: the command reached the controller
    // and failed there.
    const int result = Platform::current().dev.ioctl(node.fd, NVME_IOCTL_ADMIN_CMD, command);
    if (result < 0)
        error = -result;
    lowLevel = static_cast<uint32_t>(error);
    return result == 0;
}

bool SendNVMeOnNode(const OsNode& node, const DeviceAddressFields&, Interface::SysMod::Command::NVMERequest& request)
{
    uint32_t lowLevel = 0;
    return NvmeAdminIoctl(lowLevel, node, request.command);
}
