/*
 * Sends an NVMe admin command block through the kernel's admin ioctl on an opened node. It reports
 * the command as delivered only when the controller completed it with status 0.
 */
#include "sysmod/transport/ProtocolSteps.h"

#include "sysmod/platform/Platform.h"

#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>

static_assert(sizeof(nvme_admin_cmd) == sizeof(Interface::SysMod::Command::NVMERequest::command),
              "the request holds the kernel's admin block");

PassThroughStatus NvmeAdminIoctl(const OsNode& node, uint8_t* command)
{
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    const int result = Platform::current().dev.ioctl(node.fd, NVME_IOCTL_ADMIN_CMD, command);
    PassThroughStatus status;
    status.delivered = result == 0;
    // A negative result is a negated error number. A positive result leaves lowLevel at 0 but
    // still counts as not delivered.
    if (result < 0)
        status.lowLevel = static_cast<uint32_t>(-result);
    return status;
}

bool SendNVMeOnNode(const OsNode& node, const DeviceAddressFields&, Interface::SysMod::Command::NVMERequest& request)
{
    return NvmeAdminIoctl(node, request.command).delivered;
}
