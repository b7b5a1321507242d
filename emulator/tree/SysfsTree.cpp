/*
 * Builds the sysfs files, directories and relative links of a model machine through the
 * TreeWriter, and records device nodes and per-owner path lists in the GeneratedTree. write() is
 * the entry point and its order matters: indexOwners fills the adapter and unique-id lookups, PCI
 * functions come next, then SCSI hosts, which store their directories in m_hostDirectories for the
 * SCSI devices and lanwy files that follow, then legacy controllers, NVMe, and the csmi and memory
 * nodes. own and node file each path under its owner and, when different, under its adapter, so an
 * adapter's list also holds its devices' entries. m_nextDiskMinor counts block disks in device
 * order.
 */
#include "emulator/tree/SysfsTree.h"

#include "common/HexText.h"
#include "emulator/machine/Derivation.h"
#include "emulator/replies/ScsiPages.h"

#include <cctype>
#include <cstdio>

namespace Emu {

namespace {

// Major and minor numbers written into "dev" files and NodeSpec entries; NVME_MAJOR serves the
// controller nodes and NVME_NAMESPACE_MAJOR the namespace block nodes.
const unsigned SG_MAJOR = 21;
const unsigned SD_MAJOR = 8;
const unsigned TCISS_MAJOR = 104;
const unsigned NVME_MAJOR = 240;
const unsigned NVME_NAMESPACE_MAJOR = 259;
const unsigned MISC_MAJOR = 10;
const unsigned MPT2CTL_MINOR = 221;

// Zero-pads to at least digits hex digits after "0x", so hex(0x10400, 6) gives "0x010400"; a
// longer value is not cut to digits.
std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

std::string line(const std::string& text)
{
    return text + "\n";
}

// A raw string from the model, when present, replaces the formatted number; either way the file
// ends in one newline.
std::string idFile(const std::optional<std::string>& raw, unsigned value, int digits)
{
    return raw ? line(*raw) : line(hex(value, digits));
}

// A partition's name: "sdb1", "nvme0n1p1" (a name ending in a digit takes a "p"), "tciss!c0d0p1".
std::string partitionName(const std::string& disk, unsigned number, bool legacy)
{
    // Names from the legacy "tciss!" driver always take the "p"; the empty check keeps back() from
    // being read on an empty name.
    const bool p = legacy || (!disk.empty() && std::isdigit(static_cast<unsigned char>(disk.back())));
    return disk + (p ? "p" : "") + std::to_string(number);
}

std::string logicalOwner(const Model::Controller& c, unsigned number)
{
    // Keys such as "c0/ld:3"; node() recovers the controller id by cutting at the first '/', and
    // device() recognises a logical volume by the "/ld:" part.
    return c.id + "/ld:" + std::to_string(number);
}

} // namespace

std::string SysfsTree::pciDirectory(const std::string& address)
{
    // The first four characters of the address become the domain of the root directory, so
    // "0000:03:00.0" gives "/sys/devices/pci0000:00/0000:03:00.0"; every function is placed
    // directly under bus 00's root.
    return "/sys/devices/pci" + address.substr(0, 4) + ":00/" + address;
}

void SysfsTree::own(const std::string& owner, const std::string& adapter, const std::string& path)
{
    // An empty owner or adapter files nothing, and an adapter equal to the owner is skipped so a
    // path is not listed twice under one key.
    if (!owner.empty())
        m_out.entries[owner].push_back(path);
    if (!adapter.empty() && adapter != owner)
        m_out.entries[adapter].push_back(path);
}

void SysfsTree::node(const NodeSpec& entry, const std::string& adapter)
{
    m_out.nodes.push_back(entry);
    // For an owner with no '/', owner equals entry.owner and the second insertion is skipped; for
    // an empty owner nothing is filed.
    const std::string owner = entry.owner.substr(0, entry.owner.find('/'));
    if (!entry.owner.empty())
        m_out.nodePaths[entry.owner].push_back(entry.path);
    // A logical owner such as "c0/ld:3" is also filed under "c0", so removing the controller takes
    // its volumes' nodes with it.
    if (owner != entry.owner)
        m_out.nodePaths[owner].push_back(entry.path);
    // The adapter is compared with the prefix, not the full owner, so a volume whose adapter is
    // its own controller is filed only twice.
    if (!adapter.empty() && adapter != owner)
        m_out.nodePaths[adapter].push_back(entry.path);
}

// The first entry of each host number and of each logical owner counts, as a walk in the
// machine's order would find it.
void SysfsTree::indexOwners()
{
    for (const auto& h : m_machine.scsiHosts)
        m_hostAdapters.emplace(h.number, h.owner);
    for (const auto& c : m_machine.controllers)
        for (const auto& a : c.arrays)
            for (const auto& ld : a.lds)
                m_logicalUniqueIds.emplace(
                    logicalOwner(c, ld.number),
                    Common::toHexString(ld.uniqueId.data(), static_cast<unsigned>(ld.uniqueId.size()), ""));
}

std::string SysfsTree::adapterOf(unsigned host) const
{
    const auto found = m_hostAdapters.find(host);
    // An empty string means no adapter; own() and node() then file the path only under the owner.
    return found == m_hostAdapters.end() ? "" : found->second;
}

std::string SysfsTree::uniqueIdOf(const std::string& owner) const
{
    const auto found = m_logicalUniqueIds.find(owner);
    // An empty result makes device() skip the unique_id file.
    return found == m_logicalUniqueIds.end() ? "" : found->second;
}

void SysfsTree::pci(const Model::Pci& p, const std::string& driver, const std::string& owner)
{
    const std::string d = pciDirectory(p.address);
    // Without a raw class the code is written as six hex digits, e.g. 0x010400 becomes "0x010400".
    m_w.file(d + "/class", p.rawClass ? line(*p.rawClass) : line(hex(p.classCode, 6)));
    m_w.file(d + "/vendor", idFile(p.rawVendor, p.vendor, 4));
    m_w.file(d + "/device", idFile(p.rawDevice, p.device, 4));
    m_w.file(d + "/subsystem_vendor", idFile(p.rawSubsystemVendor, p.subsystemVendor, 4));
    m_w.file(d + "/subsystem_device", idFile(p.rawSubsystemDevice, p.subsystemDevice, 4));
    const std::string drivers = "/sys/bus/pci/drivers/" + driver;
    // Functions that share a driver make the same directory again; TreeWriter's cache of made
    // folders turns the repeat into a lookup.
    m_w.directory(drivers);
    if (p.driverIsLink)
        m_w.relativeLink(d + "/driver", drivers);
    else
        m_w.directory(d + "/driver");
    const std::string bus = "/sys/bus/pci/devices/" + p.address;
    // The link text is relative to /sys/bus/pci/devices, e.g.
    // "../../../devices/pci0000:00/0000:03:00.0".
    m_w.relativeLink(bus, d);
    own(owner, "", d);
    own(owner, "", bus);
}

void SysfsTree::host(const Model::ScsiHostEntry& h)
{
    const std::string name = "host" + std::to_string(h.number);
    // A host without a parent PCI address hangs under /sys/devices/platform; host 2 on
    // "0000:03:00.0" gets ".../0000:03:00.0/host2".
    const std::string parent = h.parentPci.empty() ? std::string("/sys/devices/platform") : pciDirectory(h.parentPci);
    const std::string directory = parent + "/" + name;
    const std::string classDirectory = directory + "/scsi_host/" + name;
    // Recorded before any device is written, because device() and lanwy() build their paths from
    // this map.
    m_hostDirectories[h.number] = directory;
    m_w.file(classDirectory + "/proc_name", line(h.procName));
    m_w.relativeLink("/sys/class/scsi_host/" + name, classDirectory);
    m_w.relativeLink("/sys/bus/scsi/devices/" + name, directory);
    own(h.owner, "", directory);
    own(h.owner, "", "/sys/class/scsi_host/" + name);
    own(h.owner, "", "/sys/bus/scsi/devices/" + name);
}

void SysfsTree::block(const std::string& directory, const std::string& device, const Model::BlockView& view,
                      uint64_t blocks, bool linked)
{
    // blocks is a count from the caller: 512-byte sectors for NVMe, logicalBlocks for legacy
    // volumes.
    m_w.file(directory + "/size", view.rawSize ? line(*view.rawSize) : line(std::to_string(blocks)));
    m_w.file(directory + "/removable", line(view.removable ? "1" : "0"));
    m_w.relativeLink(directory + "/device", device);
    // compare(0, 6, ...) is well defined on names shorter than six characters and simply reports a
    // mismatch.
    const bool legacy = view.name.compare(0, 6, "tciss!") == 0;
    for (const auto& p : view.partitions) {
        // Partitions are children of the disk directory, e.g. "sdb" partition 1 at
        // ".../block/sdb/sdb1".
        const std::string partition = directory + "/" + partitionName(view.name, p.number, legacy);
        m_w.file(partition + "/start", line(std::to_string(p.start)));
        m_w.file(partition + "/size", line(std::to_string(p.size)));
        m_w.file(partition + "/partition", line(std::to_string(p.number)));
    }
    if (linked)
        m_w.relativeLink("/sys/block/" + view.name, directory);
}

void SysfsTree::device(const Model::ScsiDevice& d)
{
    const std::string h = std::to_string(d.host);
    // Host 2, channel 0, target 1, lun 0 gives target directory ".../host2/target2:0:1" holding
    // device "2:0:1:0"; write() runs host() first so the host directory is known.
    const std::string target = m_hostDirectories[d.host] + "/target" + h + ":" + std::to_string(d.channel) + ":" +
                               std::to_string(d.target);
    const std::string name = h + ":" + std::to_string(d.channel) + ":" + std::to_string(d.target) + ":" +
                             std::to_string(d.lun);
    const std::string directory = target + "/" + name;
    const std::string sg = "sg" + std::to_string(d.sg);
    const std::string adapter = adapterOf(d.host);
    const bool logical = d.owner.find("/ld:") != std::string::npos;
    m_w.file(directory + "/type", line(std::to_string(d.type)));
    m_w.file(directory + "/vendor", line(d.vendor));
    m_w.file(directory + "/model", line(d.model));
    // Logical volumes take the controller's unique id from the index; other devices take their
    // block view's, and devices with neither get no unique_id file.
    const std::string uniqueId = logical ? uniqueIdOf(d.owner) : d.block ? d.block->uniqueId : "";
    if (!uniqueId.empty())
        m_w.file(directory + "/unique_id", line(uniqueId));
    m_w.file(directory + "/scsi_generic/" + sg + "/dev", line(std::to_string(SG_MAJOR) + ":" + std::to_string(d.sg)));
    m_w.relativeLink("/sys/bus/scsi/devices/" + name, directory);
    m_w.relativeLink("/sys/class/scsi_generic/" + sg, directory + "/scsi_generic/" + sg);
    // The target directory, not the device directory, is owned, so removing the owner also removes
    // the target level.
    for (const std::string& path : {target, "/sys/bus/scsi/devices/" + name, "/sys/class/scsi_generic/" + sg})
        own(d.owner, adapter, path);
    const bool controller = d.type == Scsi::ARRAY_CONTROLLER;
    // The role is "controller" for an array controller type, else "volume" for a logical owner,
    // else "scsi".
    node({"/dev/" + sg, NodeKind::ScsiGeneric, SG_MAJOR, d.sg, controller ? "controller" : logical ? "volume" : "scsi",
          d.owner, ""},
         adapter);
    if (!d.block)
        return;
    block(directory + "/block/" + d.block->name, directory, *d.block, d.blocks, true);
    own(d.owner, adapter, "/sys/block/" + d.block->name);
    // Only devices with a block view advance the counter, so the third disk gets minor 32 whatever
    // sg devices lie between.
    node({"/dev/" + d.block->name, NodeKind::Block, SD_MAJOR, 16 * m_nextDiskMinor++, logical ? "volume" : "disk",
          d.owner, ""},
         adapter);
}

void SysfsTree::tciss(const Model::Controller& c)
{
    const std::string k = std::to_string(c.tcissIndex);
    const std::string p = pciDirectory(c.pci->address);
    bool first = false;
    for (const auto& a : c.arrays)
        for (const auto& ld : a.lds) {
            // Logical drives without an OS view get no sysfs entries and no node.
            if (!ld.os)
                continue;
            const std::string n = std::to_string(ld.number);
            const std::string name = ld.os->name;
            // Old layout puts drive 1 at ".../disk1"; the other layout, for tcissIndex 0, at
            // ".../tciss0/c0d1".
            const std::string directory = c.layout == "old" ? p + "/disk" + n : p + "/tciss" + k + "/c" + k + "d" + n;
            const std::string uniqueId = uniqueIdOf(logicalOwner(c, ld.number));
            m_w.file(directory + "/unique_id", line(uniqueId));
            m_w.file(directory + "/vendor", line("QVRAID"));
            m_w.file(directory + "/model", line("LOGICAL VOLUME"));
            // In the old layout the block directory is /sys/block/<name> itself, so block() is
            // told not to link it and the controller side gets a "block:<name>" link instead.
            const std::string blocks = c.layout == "old" ? "/sys/block/" + name : directory + "/block/" + name;
            block(blocks, directory, *ld.os, logicalBlocks(c, a, ld), c.layout != "old");
            if (c.layout == "old")
                m_w.relativeLink(directory + "/block:" + name, blocks);
            own(logicalOwner(c, ld.number), c.id, "/sys/block/" + name);
            // Turns "tciss!c0d1" into "/dev/tciss/c0d1"; the name must keep the six-character
            // "tciss!" prefix for the cut to land after the '!'.
            const std::string path = "/dev/" + name.substr(0, 5) + "/" + name.substr(6);
            // Drive 0's node doubles as the controller node: it is owned by the controller and
            // carries drive 0's logical owner in the last field.
            const bool controllerNode = ld.number == 0;
            first = first || controllerNode;
            // tcissIndex 1, drive 2 gives major 105 and minor 32.
            node({path, NodeKind::LegacyController, TCISS_MAJOR + c.tcissIndex, 16 * ld.number,
                  controllerNode ? "controller" : "volume", controllerNode ? c.id : logicalOwner(c, ld.number),
                  controllerNode ? logicalOwner(c, 0) : ""},
                 c.id);
        }
    // With no drive 0 among the drives shown, the controller still gets one node at c.node with
    // minor 0.
    if (!first)
        node({c.node, NodeKind::LegacyController, TCISS_MAJOR + c.tcissIndex, 0, "controller", c.id, ""}, c.id);
}

void SysfsTree::nvme(const Model::Nvme& n)
{
    const std::string i = std::to_string(n.index);
    // The controller's "dev" file and node use the controller index as the minor, e.g. index 1
    // gives "240:1".
    const std::string controller = pciDirectory(n.pci.address) + "/nvme/nvme" + i;
    m_w.file(controller + "/model", line(n.model));
    m_w.file(controller + "/serial", line(n.serial));
    m_w.file(controller + "/firmware_rev", line(n.firmware));
    m_w.file(controller + "/dev", line(std::to_string(NVME_MAJOR) + ":" + i));
    node({"/dev/nvme" + i, NodeKind::Nvme, NVME_MAJOR, n.index, "nvme", n.id, ""}, n.id);
    for (size_t k = 0; k < n.namespaces.size(); ++k) {
        const Model::NvmeNamespace& ns = n.namespaces[k];
        // Size in 512-byte sectors: 1000 blocks of 4096 bytes are written as 8000.
        block(controller + "/" + ns.os.name, controller, ns.os, ns.blocks * ns.blockSize / 512, true);
        own(n.id, "", "/sys/block/" + ns.os.name);
        // Minors count from 0 while owners count from 1, so the first namespace is minor 0 with
        // owner "<id>/ns:1".
        node({"/dev/" + ns.os.name, NodeKind::Block, NVME_NAMESPACE_MAJOR, static_cast<unsigned>(k),
              "namespace", n.id + "/ns:" + std::to_string(k + 1), ""},
             n.id);
    }
}

void SysfsTree::lanwy(const Model::Controller& c)
{
    // A controller with a recorded SCSI host gets its status file in that host's scsi_host class
    // directory; otherwise it goes into the PCI function's directory.
    const auto host = c.scsiHost >= 0 ? m_hostDirectories.find(static_cast<unsigned>(c.scsiHost))
                                      : m_hostDirectories.end();
    const std::string directory = host != m_hostDirectories.end()
                                      ? host->second + "/scsi_host/host" + std::to_string(c.scsiHost)
                                      : pciDirectory(c.pci->address);
    m_w.file(directory + "/qv_ssd_lanwy_status", line(c.lanwyEnabled ? "enabled" : "disabled"));
}

void SysfsTree::write()
{
    // Must run before device() and tciss(), which read both lookups.
    indexOwners();
    for (const auto& c : m_machine.controllers)
        if (c.pci)
            pci(*c.pci, c.driver, c.id);
    for (const auto& h : m_machine.hbas)
        if (h.pci)
            pci(*h.pci, h.driver, h.id);
    for (const auto& n : m_machine.nvme)
        pci(n.pci, "nvme", n.id);
    for (const auto& h : m_machine.scsiHosts)
        host(h);
    for (const auto& d : m_machine.scsiDevices)
        device(d);
    bool csmi = false;
    for (const auto& c : m_machine.controllers) {
        if (c.driver == "tciss" && c.pci)
            tciss(c);
        if (c.lanwy && (c.pci || c.scsiHost >= 0))
            lanwy(c);
        if (c.driver == "aacraid") {
            m_out.aac.major = AAC_MAJOR;
            // The characters after the first eight of c.node are read as the controller number, so
            // "/dev/aac3" maps 3 to c.id; text that does not start with a number makes std::stoul
            // throw out of write().
            m_out.aac.controllers[static_cast<unsigned>(std::stoul(c.node.substr(8)))] = c.id;
        }
    }
    for (const auto& n : m_machine.nvme)
        nvme(n);
    for (const auto& h : m_machine.hbas)
        csmi = csmi || h.csmiIndex.has_value();
    // One shared node serves all HBAs that have a csmiIndex.
    if (csmi)
        node({"/dev/mpt2ctl", NodeKind::Csmi, MISC_MAJOR, MPT2CTL_MINOR, "csmi", "", ""}, "");
    // Every tree gets /dev/mem with major 1, minor 1, owned by no device.
    node({"/dev/mem", NodeKind::Memory, 1, 1, "memory", "", ""}, "");
}

} // namespace Emu
