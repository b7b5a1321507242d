#pragma once

#include "emulator/machine/Model.h"
#include "emulator/tree/GeneratedTree.h"
#include "emulator/tree/TreeWriter.h"

#include <map>
#include <string>
#include <unordered_map>

namespace Emu {

// The sysfs part of a generated machine: PCI functions, SCSI hosts and devices, block devices
// with their partitions, the legacy controller driver's layouts and NVMe controllers; and the
// device nodes that go with them.
class SysfsTree {
public:
    SysfsTree(const Model::Machine& machine, TreeWriter& writer, GeneratedTree& out)
        : m_machine(machine), m_w(writer), m_out(out)
    {
    }

    void write();

    static std::string pciDirectory(const std::string& address);

private:
    void pci(const Model::Pci& pci, const std::string& driver, const std::string& owner);
    void host(const Model::ScsiHostEntry& host);
    void device(const Model::ScsiDevice& device);
    // A block device's directory with its size, removable flag, partitions and device link,
    // and its /sys/block entry: a link to it, or the directory itself when linked is false.
    void block(const std::string& directory, const std::string& device, const Model::BlockView& view, uint64_t blocks,
               bool linked);
    void tciss(const Model::Controller& c);
    void nvme(const Model::Nvme& n);
    void lanwy(const Model::Controller& c);
    void node(const NodeSpec& entry, const std::string& adapter);
    void own(const std::string& owner, const std::string& adapter, const std::string& path);
    // The adapter (controller or HBA id) of a SCSI host.
    std::string adapterOf(unsigned host) const;
    std::string uniqueIdOf(const std::string& owner) const;
    // Both lookups' tables, made once before the first device: a walk over the machine for
    // each device would grow with the square of the devices.
    void indexOwners();

    const Model::Machine& m_machine;
    TreeWriter& m_w;
    GeneratedTree& m_out;
    std::map<unsigned, std::string> m_hostDirectories;
    std::unordered_map<unsigned, std::string> m_hostAdapters;
    std::unordered_map<std::string, std::string> m_logicalUniqueIds;
    unsigned m_nextDiskMinor = 0;
};

} // namespace Emu
