/*
 * Models a SAS host adapter, and the CSMI node that fronts several adapters. The constructor
 * builds a target for each drive, tape, SEP and expander in the model and indexes it by model id
 * and by its "sas:" address text. It also records in m_attached how each device appears on the
 * fabric, and phys and discovered read that record to report what a phy or expander link reaches.
 * CsmiNode routes a control request to the adapter whose CSMI index equals the request code, and
 * sends SCSI or SMP requests to the first adapter that knows the address.
 */
#include "emulator/devices/EmuHba.h"

#include "emulator/devices/DeviceFirmware.h"
#include "emulator/machine/Derivation.h"

#include <cerrno>
#include <cstdlib>

namespace Emu {

namespace {

std::string addressText(uint64_t sasAddress)
{
    // This text is the key of m_byAddress and is matched against a request's address.
    return "sas:" + Derive::hex64(sasAddress);
}

} // namespace

EmuHba::EmuHba(const Model::Hba& hba) : m_hba(hba)
{
    // Drives and tapes are added first, so that the SEP bay count below can see them.
    for (const Model::Drive& d : m_hba.drives)
        add(d.id, d.sasAddress, std::make_shared<EmuDisk>(d),
            {Csmi::END_DEVICE, d.interface == "SATA" ? Csmi::PROTOCOL_SATA : Csmi::PROTOCOL_SSP, d.sasAddress});
    for (const Model::Tape& t : m_hba.tapes)
        add(t.id, t.sasAddress, std::make_shared<EmuTape>(t), {Csmi::END_DEVICE, Csmi::PROTOCOL_SSP, t.sasAddress});
    // Expanders are recorded as attached before the SEPs, but only end devices count as bays.
    for (const Model::Expander& x : m_hba.expanders)
        m_attached[x.id] = {Csmi::EDGE_EXPANDER, Csmi::PROTOCOL_SMP, x.sasAddress};
    for (const Model::Sep& s : m_hba.seps) {
        // bays adds, over every expander whose links include this SEP, each end device recorded so
        // far among that expander's links. These are drives, tapes and SEPs added earlier, and a
        // device linked to two such expanders counts twice.
        unsigned bays = 0;
        for (const Model::Expander& x : m_hba.expanders)
            for (const std::string& link : x.links)
                if (link == s.id)
                    for (const std::string& other : x.links)
                        bays += m_attached.count(other) != 0 && m_attached[other].csmiType == Csmi::END_DEVICE ? 1 : 0;
        // Each slot of a fabric SEP is one of the devices beside it.
        add(s.id, s.sasAddress, std::make_shared<EmuSep>(s, std::nullopt, std::vector<std::string>(bays, "ok")),
            {Csmi::END_DEVICE, Csmi::PROTOCOL_SSP, s.sasAddress});
    }
    // Expander targets are made last. Their fabric callback reads m_attached through this, so it
    // sees the record at DISCOVER time.
    for (const Model::Expander& x : m_hba.expanders) {
        auto expander = std::make_shared<EmuExpander>(
            x, [this](const Model::Expander& e, unsigned phy) { return discovered(e, phy); });
        m_byId[x.id] = expander;
        m_byAddress[addressText(x.sasAddress)] = expander;
    }
    // Every target, expanders included, is passed to attachFirmware.
    for (const auto& device : m_byId)
        attachFirmware(device.second);
}

void EmuHba::add(const std::string& id, uint64_t sasAddress, std::shared_ptr<Target> device, Attached how)
{
    // A repeated id or address replaces the earlier entry.
    m_attached[id] = how;
    m_byId[id] = device;
    m_byAddress[addressText(sasAddress)] = device;
}

EmuHba::Attached EmuHba::attached(const std::string& id) const
{
    const auto found = m_attached.find(id);
    // An unknown id yields a default-constructed Attached.
    return found != m_attached.end() ? found->second : Attached();
}

Smp::Discovered EmuHba::discovered(const Model::Expander& expander, unsigned phy) const
{
    Smp::Discovered d;
    // A phy past the link list, or a link to nothing with a type, reports a default Discovered.
    if (phy >= expander.links.size())
        return d;
    const Attached a = attached(expander.links[phy]);
    if (a.csmiType == 0)
        return d;
    // End devices report attached type 1, and all other types report 2.
    d.attachedType = a.csmiType == Csmi::END_DEVICE ? 1 : 2;
    d.attachedTargetProtocols = a.protocols;
    d.attachedSasAddress = a.sasAddress;
    return d;
}

std::vector<Csmi::Phy> EmuHba::phys() const
{
    std::vector<Csmi::Phy> list;
    for (const Model::Phy& p : m_hba.phys) {
        const Attached a = attached(p.to);
        Csmi::Phy phy;
        phy.identifier = static_cast<uint8_t>(p.phy);
        // Without a port in the model, the port number is the phy number, so phy 3 reports port 3.
        phy.port = static_cast<uint8_t>(p.port ? *p.port : p.phy);
        phy.sasAddress = m_hba.sasAddress;
        phy.attachedType = a.csmiType;
        phy.attachedProtocols = a.protocols;
        phy.attachedSasAddress = a.sasAddress;
        list.push_back(phy);
    }
    return list;
}

Csmi::Configuration EmuHba::configuration() const
{
    Csmi::Configuration c;
    c.slot = static_cast<uint16_t>(m_hba.slot);
    c.serial = m_hba.serial;
    c.firmware = Csmi::parseRevision(m_hba.firmware);
    c.bios = Csmi::parseRevision(m_hba.biosVersion);
    if (m_hba.pci)
        c.boardId = static_cast<uint32_t>(m_hba.pci->subsystemDevice) << 16 | m_hba.pci->subsystemVendor;
    // An explicit CSMI location takes priority over parsing the PCI address.
    if (m_hba.csmiLocation) {
        c.bus = static_cast<uint8_t>((*m_hba.csmiLocation)[0]);
        c.device = static_cast<uint8_t>((*m_hba.csmiLocation)[1]);
        c.function = static_cast<uint8_t>((*m_hba.csmiLocation)[2]);
    } else if (m_hba.pci && m_hba.pci->address.size() == 12) {
        // "DDDD:BB:DD.F": the CSMI configuration has no domain.
        c.bus = static_cast<uint8_t>(std::strtoul(m_hba.pci->address.substr(5, 2).c_str(), nullptr, 16));
        // For example, "0000:3b:00.1" gives bus 0x3B, device 0 and function 1. An address of any
        // other length leaves these fields at their defaults.
        c.device = static_cast<uint8_t>(std::strtoul(m_hba.pci->address.substr(8, 2).c_str(), nullptr, 16));
        c.function = static_cast<uint8_t>(std::strtoul(m_hba.pci->address.substr(11, 1).c_str(), nullptr, 16));
    }
    return c;
}

bool EmuHba::control(const ControlRequest& request, ControlReply& reply)
{
    // CSMI_PAUSE and CSMI_RESUME are accepted with no output, and any other name is unhandled.
    if (request.name == "CSMI_DRIVER_INFO")
        reply.output = Csmi::driverInfo(m_hba.driver, "QV SAS adapter driver", Csmi::parseRevision(m_hba.csmiDriverVersion));
    else if (request.name == "CSMI_CONFIG")
        reply.output = Csmi::controllerConfiguration(configuration());
    else if (request.name == "CSMI_STATUS")
        reply.output = Csmi::controllerStatus(1);
    else if (request.name == "CSMI_PHY_INFO")
        reply.output = Csmi::phyInfo(phys(), static_cast<unsigned>(m_hba.phys.size()));
    else if (request.name != "CSMI_PAUSE" && request.name != "CSMI_RESUME")
        return false;
    return true;
}

Target* EmuHba::device(const std::string& address) const
{
    // The lookup uses the "sas:" address text, and an unknown address gives nullptr.
    const auto found = m_byAddress.find(address);
    return found != m_byAddress.end() ? found->second.get() : nullptr;
}

std::shared_ptr<Target> EmuHba::byId(const std::string& id) const
{
    const auto found = m_byId.find(id);
    return found != m_byId.end() ? found->second : nullptr;
}

CsmiNode::CsmiNode(std::vector<std::shared_ptr<EmuHba>> adapters) : m_adapters(std::move(adapters))
{
}

bool CsmiNode::control(const ControlRequest& request, ControlReply& reply)
{
    // The first adapter whose CSMI index equals the request code takes the request. Adapters
    // without an index are never chosen.
    for (const auto& adapter : m_adapters)
        if (adapter->hba().csmiIndex && static_cast<uint32_t>(*adapter->hba().csmiIndex) == request.code)
            return adapter->control(request, reply);
    // A request with no matching adapter is still handled, answering ENODEV.
    reply.error = ENODEV;
    return true;
}

Target* CsmiNode::device(const std::string& address) const
{
    for (const auto& adapter : m_adapters)
        if (Target* found = adapter->device(address))
            return found;
    return nullptr;
}

bool CsmiNode::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    Target* target = device(request.address);
    // With no device at the address, the request is left unhandled.
    return target != nullptr && target->scsi(request, reply);
}

bool CsmiNode::smp(const SmpRequest& request, SmpReply& reply)
{
    Target* target = device(request.address);
    return target != nullptr && target->smp(request, reply);
}

} // namespace Emu
