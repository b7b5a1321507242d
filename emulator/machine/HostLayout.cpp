/*
 * Assigns SCSI host, target and sg numbers and block-device names for a machine description.
 * layOutHosts first reserves every block name the file gave. It then clears and rebuilds
 * m.scsiHosts and m.scsiDevices by walking the controllers, then the HBAs, then the extra hosts,
 * so all numbering follows that order. A single Layout carries the counters and the reserved names
 * through the whole walk, and reports a name given twice through the reader.
 */
#include "emulator/machine/Derivation.h"
#include "emulator/machine/DerivationSteps.h"
#include "emulator/replies/ScsiPages.h"

#include <map>
#include <set>

namespace Emu {

namespace {

const unsigned DISK = Scsi::DISK;
const unsigned TAPE = Scsi::TAPE;
const unsigned ARRAY_CONTROLLER = Scsi::ARRAY_CONTROLLER;
const unsigned ENCLOSURE = Scsi::ENCLOSURE;

// Channel of a controller's own SCSI device; its logical drives are on channel 0.
const unsigned CONTROLLER_CHANNEL = 3;

// Numbers SCSI hosts, devices and sg nodes in the order the kernel would meet them, and names
// disks: a name the file gave is kept, the others get the first free "sd" names in order.
class Layout {
public:
    Layout(Model::Machine& machine, JsonReader& reader) : m_machine(machine), m_reader(reader) {}

    // Records a name the file gave so automatic naming skips it; a second owner of the same name
    // fails and names the first owner. An empty name means unnamed and is not reserved.
    void reserve(const std::string& name, const std::string& owner)
    {
        if (name.empty())
            return;
        auto known = m_names.emplace(name, owner);
        if (!known.second)
            m_reader.fail(owner, "the block name \"" + name + "\" is also given to " + known.first->second);
    }

    // Hosts are numbered 0, 1, 2 in call order, and targets restart at 0 on each new host, so a
    // host's devices must be added right after the host itself.
    unsigned host(const std::string& procName, const std::string& parentPci, const std::string& owner)
    {
        Model::ScsiHostEntry entry;
        entry.number = m_nextHost++;
        entry.procName = procName;
        entry.parentPci = parentPci;
        entry.owner = owner;
        m_machine.scsiHosts.push_back(entry);
        m_nextTarget = 0;
        return entry.number;
    }

    // A device on the host made last; disks get a block device.
    Model::ScsiDevice& device(const std::string& owner, unsigned host, unsigned channel, unsigned type,
                              const std::string& vendor, const std::string& model)
    {
        Model::ScsiDevice device;
        device.owner = owner;
        device.host = host;
        device.channel = channel;
        // The controller's own device always takes target 0 and does not advance the counter, so
        // logical drives on channel 0 still start at target 0.
        device.target = channel == CONTROLLER_CHANNEL ? 0 : m_nextTarget++;
        device.type = type;
        // sg numbers run across all hosts, in the order devices are created.
        device.sg = m_nextSg++;
        device.vendor = vendor;
        device.model = model;
        m_machine.scsiDevices.push_back(device);
        // The reference points into m_machine.scsiDevices and stays valid only until the next
        // push_back there, so use it before adding another device.
        return m_machine.scsiDevices.back();
    }

    // Gives the device a copy of the file's block view, or an empty one, plus its size, then names
    // it if it is unnamed. Example: with only automatic index 1 reserved, the first two unnamed
    // disks get indexes 0 and 2.
    void disk(Model::ScsiDevice& device, const std::optional<Model::BlockView>& view, uint64_t blocks)
    {
        device.block = view ? *view : Model::BlockView();
        device.blocks = blocks;
        if (device.block->name.empty()) {
            while (m_names.count(Derive::scsiDiskName(m_nextDisk)) != 0)
                ++m_nextDisk;
            device.block->name = Derive::scsiDiskName(m_nextDisk++);
        }
    }

private:
    Model::Machine& m_machine;
    JsonReader& m_reader;
    // Block names the file gave, each mapped to the owner label used in the duplicate-name error.
    std::map<std::string, std::string> m_names;
    unsigned m_nextHost = 0;
    unsigned m_nextTarget = 0;
    unsigned m_nextSg = 0;
    unsigned m_nextDisk = 0;
};

// Runs before any disk is named, so automatic names avoid every name the file gave, whichever
// device comes first.
void reserveNames(Model::Machine& m, Layout& layout)
{
    for (size_t c = 0; c < m.controllers.size(); ++c)
        for (const auto& a : m.controllers[c].arrays)
            for (const auto& ld : a.lds)
                if (ld.os)
                    layout.reserve(ld.os->name, "controllers[" + std::to_string(c) + "] logical drive " +
                                                    std::to_string(ld.number));
    for (const auto& h : m.hbas) {
        for (const auto& d : h.drives)
            if (d.os)
                layout.reserve(d.os->name, d.id);
        for (const auto& d : h.disks)
            if (d.os)
                layout.reserve(d.os->name, d.id);
    }
    for (const auto& n : m.nvme)
        for (const auto& ns : n.namespaces)
            layout.reserve(ns.os.name, n.id);
}

std::string logicalOwner(const Model::Controller& c, unsigned number)
{
    return c.id + "/ld:" + std::to_string(number);
}

// tciss controllers name their own presented logical drives, and with the "old" layout they get no
// SCSI host at all; every other path makes one host per controller. aacraid controllers get a
// /dev/aacN node numbered among aacraid controllers only; the others get an array-controller
// device and its sg node. Non-tciss controllers add one disk per presented logical drive.
void layOutController(Model::Controller& c, Layout& layout, unsigned& aacraidHosts)
{
    const std::string parent = c.pci ? c.pci->address : "";
    if (c.driver == "tciss") {
        for (auto& a : c.arrays)
            for (auto& ld : a.lds) {
                if (!Derive::presentedToHost(ld))
                    continue;
                if (!ld.os)
                    ld.os = Model::BlockView();
                if (ld.os->name.empty())
                    ld.os->name = "tciss!c" + std::to_string(c.tcissIndex) + "d" + std::to_string(ld.number);
            }
        c.node = "/dev/tciss/c" + std::to_string(c.tcissIndex) + "d0";
        if (c.layout == "old")
            return;
    }
    const unsigned host = layout.host(c.driver, parent, c.id);
    if (c.driver == "aacraid") {
        c.node = "/dev/aac" + std::to_string(aacraidHosts++);
    } else {
        c.sg = static_cast<int>(layout.device(c.id, host, CONTROLLER_CHANNEL, ARRAY_CONTROLLER, "QVRAID",
                                              "QVRA CONTROLLER").sg);
        c.node = "/dev/sg" + std::to_string(c.sg);
    }
    c.scsiHost = static_cast<int>(host);
    // tciss logical drives were named above and get no SCSI disk devices.
    if (c.driver == "tciss")
        return;
    for (auto& a : c.arrays)
        for (auto& ld : a.lds) {
            if (!Derive::presentedToHost(ld))
                continue;
            Model::ScsiDevice& device = layout.device(logicalOwner(c, ld.number), host, 0, DISK, "QVRAID",
                                                      "LOGICAL VOLUME");
            layout.disk(device, ld.os, logicalBlocks(c, a, ld));
        }
}

// The order of drives, tapes, enclosures and then disks decides targets and sg numbers. Sizes are
// converted to 512-byte units: 1000 blocks of 4096 bytes become 8000.
void layOutHba(Model::Hba& h, Layout& layout)
{
    const unsigned host = layout.host(h.driver, h.pci ? h.pci->address : "", h.id);
    h.scsiHost = static_cast<int>(host);
    for (const auto& d : h.drives)
        layout.disk(layout.device(d.id, host, 0, DISK, d.vendor, d.model), d.os, d.blocks * d.blockSize / 512);
    for (const auto& t : h.tapes)
        layout.device(t.id, host, 0, TAPE, t.vendor, t.product);
    for (const auto& s : h.seps)
        layout.device(s.id, host, 0, ENCLOSURE, s.vendor, s.product);
    for (const auto& d : h.disks)
        layout.disk(layout.device(d.id, host, 0, DISK, d.vendor, d.model), d.os, d.blocks * d.blockSize / 512);
}

} // namespace

// Extra hosts from m.host.scsiHosts are numbered last, after all controllers and HBAs, and have no
// owner.
void layOutHosts(Model::Machine& m, JsonReader& reader)
{
    Layout layout(m, reader);
    reserveNames(m, layout);
    // Cleared after reserving, so hosts and devices are rebuilt from scratch on each call while
    // names still come from the file's views.
    m.scsiHosts.clear();
    m.scsiDevices.clear();
    unsigned aacraidHosts = 0;
    for (auto& c : m.controllers)
        layOutController(c, layout, aacraidHosts);
    for (auto& h : m.hbas)
        layOutHba(h, layout);
    for (auto& extra : m.host.scsiHosts)
        extra.number = static_cast<int>(layout.host(extra.procName, extra.parentPci, ""));
}

} // namespace Emu
