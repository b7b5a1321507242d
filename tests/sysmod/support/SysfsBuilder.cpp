/*
 * Writes the sysfs layout the discovery walks into a temporary tree: real device directories go
 * under /sys/devices, and bus, class and block entries are relative links back to them. Each
 * builder returns the directory it made, so calls nest: a PCI device's directory is the parent for
 * scsiHost, whose result feeds scsiDevice, then blockDevice, then partition. Parent directories
 * come from the tree's file and directory calls.
 */
#include "tests/sysmod/support/SysfsBuilder.h"

namespace {

// The relative path from a directory to a target, both absolute.
std::string Relative(const std::string& from, const std::string& to)
{
    // One "../" per slash climbs from `from` to the root, so `from` must be the directory that
    // holds the link, with no trailing slash; for "/sys/bus/pci/devices" this gives
    // "../../../../sys/devices/pci0000:00/0000:05:00.0".
    std::string up;
    for (char c : from)
        if (c == '/')
            up += "../";
    return up + to.substr(1);
}

} // namespace

std::string SysfsBuilder::pciDirectory(const std::string& address)
{
    return "/sys/devices/pci0000:00/" + address;
}

std::string SysfsBuilder::pciDevice(const PciDevice& device)
{
    const std::string directory = pciDirectory(device.address);
    m_tree.file(directory + "/class", device.deviceClass + "\n")
        .file(directory + "/vendor", device.vendor + "\n")
        .file(directory + "/device", device.device + "\n")
        .file(directory + "/subsystem_vendor", device.subsystemVendor + "\n")
        .file(directory + "/subsystem_device", device.subsystemDevice + "\n");
    // An empty driver name leaves the device with no driver link.
    if (!device.driver.empty()) {
        const std::string driver = "/sys/bus/pci/drivers/" + device.driver;
        // The driver directory must exist, so the link does not dangle.
        m_tree.directory(driver).link(directory + "/driver", Relative(directory, driver));
    }
    const std::string link = "/sys/bus/pci/devices/" + device.address;
    m_tree.link(link, Relative("/sys/bus/pci/devices", directory));
    return directory;
}

std::string SysfsBuilder::scsiHost(const std::string& parent, unsigned host, const std::string& procName)
{
    const std::string name = "host" + std::to_string(host);
    // An empty parent puts the host under /sys/devices/platform.
    const std::string directory = (parent.empty() ? std::string("/sys/devices/platform") : parent) + "/" + name;
    const std::string classDirectory = directory + "/scsi_host/" + name;
    m_tree.file(classDirectory + "/proc_name", procName + "\n")
        .link("/sys/class/scsi_host/" + name, Relative("/sys/class/scsi_host", classDirectory))
        .link("/sys/bus/scsi/devices/" + name, Relative("/sys/bus/scsi/devices", directory));
    return directory;
}

std::string SysfsBuilder::scsiDevice(const std::string& hostDirectory, unsigned host, unsigned lun,
                                     const std::string& type, unsigned sg, bool oldLayout)
{
    const std::string h = std::to_string(host);
    // lun fills the third field and the fourth is always 0; host 2, lun 1 gives
    // target2:0:1/2:0:1:0.
    const std::string target = hostDirectory + "/target" + h + ":0:" + std::to_string(lun);
    const std::string directory = target + "/" + h + ":0:" + std::to_string(lun) + ":0";
    const std::string sgName = "sg" + std::to_string(sg);
    m_tree.file(directory + "/type", type + "\n");
    // In the older layout the sg directory lives under /sys/class/scsi_generic and the device
    // reaches it through a "generic" link; otherwise it is a plain subdirectory of the device.
    if (oldLayout) {
        const std::string node = "/sys/class/scsi_generic/" + sgName;
        m_tree.directory(node).link(directory + "/generic", Relative(directory, node));
    } else {
        m_tree.directory(directory + "/scsi_generic/" + sgName);
    }
    return directory;
}

std::string SysfsBuilder::blockDevice(const std::string& deviceDirectory, const std::string& name,
                                      const std::string& size, const std::string& removable)
{
    const std::string directory = deviceDirectory + "/block/" + name;
    // Values get a trailing newline, as sysfs attribute files have.
    m_tree.file(directory + "/size", size + "\n").file(directory + "/removable", removable + "\n");
    m_tree.link(directory + "/device", Relative(directory, deviceDirectory));
    m_tree.link("/sys/block/" + name, Relative("/sys/block", directory));
    return directory;
}

void SysfsBuilder::partition(const std::string& blockDirectory, const std::string& name, const std::string& start,
                             const std::string& size)
{
    // A partition is only a subdirectory of the block directory with start and size files; it gets
    // no links.
    m_tree.file(blockDirectory + "/" + name + "/start", start + "\n").file(blockDirectory + "/" + name + "/size", size + "\n");
}
