#pragma once

#include "emulator/machine/Model.h"
#include "emulator/tree/GeneratedTree.h"
#include "emulator/tree/TreeWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Emu {

// The machine's files outside sysfs: /proc/devices, the mount tables, EFI, the PCI name
// database, the agent library and the serial-output files of the management agent.
void writeHostFiles(const Model::Machine& machine, const TreeOptions& options, TreeWriter& writer);

// The mount-table name of a block device ("tciss!c0d0" is mounted as /dev/tciss/c0d0) and of its
// partitions ("/dev/sdb1", "/dev/nvme0n1p1", "/dev/tciss/c0d0p1").
std::string deviceName(const std::string& block);
std::string partitionDevice(const std::string& block, unsigned number);

// The 64 KiB system ROM image at physical 0xF0000: its "$IPL" table lists the machine's boot
// devices, each entry pointing at its description text inside the image.
const uint64_t BIOS_IMAGE_ADDRESS = 0xF0000;
std::vector<uint8_t> biosImage(const Model::Host& host);

} // namespace Emu
