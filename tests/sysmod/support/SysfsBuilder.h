#pragma once

#include "tests/common/TempDirectory.h"

#include <string>

// Builds the sysfs shapes the discovery walks, with relative links as the kernel makes them.
// Devices live under /sys/devices/pci0000:00/<address>.
class SysfsBuilder {
public:
    struct PciDevice {
        std::string address = "0000:05:00.0";
        std::string deviceClass = "0x010400";
        std::string vendor = "0x9005";
        std::string device = "0x028d";
        std::string subsystemVendor = "0x9005";
        std::string subsystemDevice = "0x0650";
        std::string driver = "qvra";
    };

    explicit SysfsBuilder(TempDirectory& tree) : m_tree(tree) {}

    // The device's directory with its id files, driver link and bus link; returns the directory.
    std::string pciDevice(const PciDevice& device);
    static std::string pciDirectory(const std::string& address);

    // A SCSI host below a device directory (or on its own under /sys/devices/platform when
    // parent is empty), with its class and bus links; returns the host's directory.
    std::string scsiHost(const std::string& parent, unsigned host, const std::string& procName);
    // A SCSI device of the given peripheral type below a host directory, with an sg node in a
    // scsi_generic directory, or in an older "generic" link when oldLayout is set.
    std::string scsiDevice(const std::string& hostDirectory, unsigned host, unsigned lun, const std::string& type,
                           unsigned sg, bool oldLayout = false);
    // A block device below a device directory (its "block" directory) with its /sys/block link.
    std::string blockDevice(const std::string& deviceDirectory, const std::string& name, const std::string& size,
                            const std::string& removable = "0");
    void partition(const std::string& blockDirectory, const std::string& name, const std::string& start,
                   const std::string& size);

private:
    TempDirectory& m_tree;
};
