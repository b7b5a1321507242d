/*
 * Builds scripted answers for the emulated kernel's device nodes out of a machine model, so that
 * discovery code reads bytes consistent with the model. targetFor picks a Target by the node's
 * role. Controller and volume nodes get ControllerAnswers: VPD pages, the C2, C3 and C4 LUN
 * reports, legacy driver ioctls, and the aacraid FIB and revision calls. Disk, scsi and namespace
 * nodes get DiskAnswers, and the CSMI node gets CsmiAnswers, which routes each request to an
 * adapter by its CSMI number. Each handler returns false when it declines a request and true once
 * it has filled the reply or set an error.
 */
#include "DiscoveryAnswers.h"

#include "emulator/machine/Derivation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace DiscoveryAnswers {

namespace {

using namespace Emu;
typedef std::vector<uint8_t> Bytes;

// Little-endian: the low byte goes first, and the value is cut to 16 bits.
void put16(Bytes& b, size_t at, unsigned value)
{
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Little-endian 32 bits written as two halves, the low half first; for example, 0x00010000 becomes
// 00 00 01 00.
void put32(Bytes& b, size_t at, uint32_t value)
{
    put16(b, at, value & 0xFFFF);
    put16(b, at + 2, value >> 16);
}

// Big-endian over size bytes, the most significant byte first; for example, 48 with size 4 becomes
// 00 00 00 30.
void putBig(Bytes& b, size_t at, uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        b[at + i] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
}

// Copies at most room characters and adds no terminator. Bytes past the text keep what they held,
// which is zero in freshly made buffers.
void putText(Bytes& b, size_t at, const std::string& text, size_t room)
{
    for (size_t i = 0; i < text.size() && i < room; ++i)
        b[at + i] = static_cast<uint8_t>(text[i]);
}

// Reads up to four dotted numbers. Parts that sscanf can't read stay 0, so "3.2" gives 3, 2, 0, 0.
std::vector<unsigned> versionParts(const std::string& text)
{
    std::vector<unsigned> parts(4, 0);
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    return parts;
}

ScsiReply withData(const Bytes& bytes)
{
    ScsiReply reply;
    reply.data = bytes;
    return reply;
}

// Supported-pages VPD page 0: page length 2, listing pages 0x00 and 0x80.
ScsiReply inquiryPages()
{
    return withData({0x00, 0x00, 0x00, 0x02, 0x00, 0x80});
}

// Unit serial page 0x80: the serial's length in byte 3, and its text from byte 4.
ScsiReply serialPage(const std::string& serial)
{
    Bytes page(4 + serial.size(), 0);
    page[1] = 0x80;
    page[3] = static_cast<uint8_t>(serial.size());
    putText(page, 4, serial, serial.size());
    return withData(page);
}

// Standard INQUIRY of 116 bytes. Byte 4 holds 111, which is 116 less the first 5 bytes. The vendor
// takes 8 bytes from offset 8 and the product 16 bytes from offset 16, with unused bytes left
// zero.
ScsiReply standardInquiry(uint8_t type, const std::string& vendor, const std::string& product)
{
    Bytes page(116, 0);
    page[0] = type;
    page[4] = 111;
    putText(page, 8, vendor, 8);
    putText(page, 16, product, 16);
    return withData(page);
}

// The first 4 header bytes give the list's length in big-endian, at 24 bytes an entry, so two
// entries give 48.
ScsiReply lunList(const std::vector<Bytes>& entries)
{
    Bytes list(8, 0);
    putBig(list, 0, entries.size() * 24, 4);
    for (const Bytes& entry : entries)
        list.insert(list.end(), entry.begin(), entry.end());
    return withData(list);
}

// A 24-byte entry: 8 LUN bytes, the WWID big-endian at 8, the type at 16 and the flags at 17.
Bytes physicalEntry(const Derive::Lun& lun, uint64_t wwid, uint8_t type, uint8_t flags)
{
    Bytes entry(24, 0);
    std::copy(lun.begin(), lun.end(), entry.begin());
    putBig(entry, 8, wwid, 8);
    entry[16] = type;
    entry[17] = flags;
    return entry;
}

// The LUN, then the 16-byte unique id at bytes 8 to 23.
Bytes logicalEntry(const Derive::Lun& lun, const std::array<uint8_t, 16>& id)
{
    Bytes entry(24, 0);
    std::copy(lun.begin(), lun.end(), entry.begin());
    std::copy(id.begin(), id.end(), entry.begin() + 8);
    return entry;
}

// Logical drive 3 of a controller gets the controller's serial followed by L3.
std::string logicalSerial(const Model::Controller& c, unsigned number)
{
    return c.serial + "L" + std::to_string(number);
}

// The owner's id begins with the controller's id, up to the first slash (c0 in c0/ld:0). No match
// gives null.
const Model::Controller* controllerOf(const Model::Machine& m, const std::string& owner)
{
    const std::string id = owner.substr(0, owner.find('/'));
    for (const auto& c : m.controllers)
        if (c.id == id)
            return &c;
    return nullptr;
}

// A controller: its probe, its serial, its LUN reports; a legacy node also as its volume.
class ControllerAnswers : public Target {
public:
    // Keeps a copy of the node but only a reference to the controller, so the machine model has to
    // outlive this target.
    ControllerAnswers(const NodeSpec& node, const Model::Controller& c) : m_node(node), m_c(c) {}

    bool scsi(const ScsiRequest& r, ScsiReply& reply) override
    {
        ScsiRequest::Bmic bmic;
        // Empty CDBs and BMIC requests are declined here.
        if (r.cdb.empty() || r.bmic(bmic))
            return false;
        // A node counts as logical when its role is volume or when it names a volume.
        const bool logicalNode = m_node.role == "volume" || !m_node.volume.empty();
        // INQUIRY with the EVPD bit (byte 1, bit 0) set answers page 0x00 or page 0x80 and
        // declines any other page.
        if (r.cdb[0] == 0x12 && r.cdb.size() > 2 && (r.cdb[1] & 1)) {
            if (r.cdb[2] == 0x00)
                reply = inquiryPages();
            else if (r.cdb[2] == 0x80)
                reply = serialPage(logicalNode ? logicalSerial(m_c, volumeNumber()) : m_c.serial);
            else
                return false;
            return true;
        }
        // 0xC3 reports physical LUNs; 0xC2 and 0xC4 both report logical LUNs.
        if (r.cdb[0] == 0xC3) {
            reply = physicalLuns();
            return true;
        }
        if (r.cdb[0] == 0xC2 || r.cdb[0] == 0xC4) {
            reply = logicalLuns();
            return true;
        }
        return false;
    }

    bool control(const ControlRequest& r, ControlReply& reply) override
    {
        // Only the tciss driver answers the GET ioctls, which fail with ENOTTY under any other
        // driver. The HDIO ioctls fail with EINVAL on tciss and with ENOTTY elsewhere.
        const bool legacy = m_c.driver == "tciss";
        if (r.name == "GETDRIVVER" || r.name == "GETPCIINFO" || r.name == "GETLUNINFO") {
            if (!legacy)
                reply.error = ENOTTY;
            else if (r.name == "GETDRIVVER")
                reply.output = driverVersion();
            else if (r.name == "GETPCIINFO")
                reply.output = pciInfo();
            else
                reply.output = lunInfo();
            return true;
        }
        if (r.name == "HDIO_GET_IDENTITY" || r.name == "HDIO_GETGEO") {
            reply.error = legacy ? EINVAL : ENOTTY;
            return true;
        }
        if (r.name == "FIB" || r.name == "REV_CHECK")
            return aacraid(r, reply);
        return false;
    }

private:
    // Takes the number after /ld: in the volume id, or in the owner when the node names no volume.
    // For example, c0/ld:3 gives 3, and an id without /ld: gives 0.
    unsigned volumeNumber() const
    {
        const std::string& owner = m_node.volume.empty() ? m_node.owner : m_node.volume;
        const size_t at = owner.find("/ld:");
        return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(owner.substr(at + 4)));
    }

    // Packs major, minor and patch into one value stored little-endian: 3.2.1 gives 0x030201.
    Bytes driverVersion() const
    {
        const std::vector<unsigned> v = versionParts(m_c.driverVersion);
        Bytes out(4, 0);
        put32(out, 0, (v[0] << 16) | (v[1] << 8) | v[2]);
        return out;
    }

    // Parses domain:bus:device.function as hex. Bus goes to byte 0, device shifted left 3 with
    // function below it to byte 1, domain to bytes 2 and 3, and subsystem vendor and device as one
    // 32-bit value from byte 4.
    Bytes pciInfo() const
    {
        unsigned domain = 0, bus = 0, device = 0, function = 0;
        std::sscanf(m_c.pci->address.c_str(), "%x:%x:%x.%x", &domain, &bus, &device, &function);
        Bytes out(8, 0);
        out[0] = static_cast<uint8_t>(bus);
        out[1] = static_cast<uint8_t>((device << 3) | function);
        put16(out, 2, domain);
        put32(out, 4, (static_cast<uint32_t>(m_c.pci->subsystemVendor) << 16) | m_c.pci->subsystemDevice);
        return out;
    }

    // Looks for the logical drive with the node's number that has OS data. It writes the number,
    // then 2 when the drive or any of its partitions is mounted and 1 otherwise, then the
    // partition count. If no drive matches, the output stays all zero.
    Bytes lunInfo() const
    {
        Bytes out(12, 0);
        const unsigned number = volumeNumber();
        for (const auto& a : m_c.arrays)
            for (const auto& ld : a.lds)
                if (ld.number == number && ld.os) {
                    bool mounted = !ld.os->mount.empty();
                    for (const auto& p : ld.os->partitions)
                        mounted = mounted || !p.mount.empty();
                    put32(out, 0, number);
                    put32(out, 4, mounted ? 2 : 1);
                    put32(out, 8, static_cast<uint32_t>(ld.os->partitions.size()));
                }
        return out;
    }

    // Entries come in this order: drives, tapes, each enclosure's SEP and then its expander, and
    // external controllers. Tapes carry the tape flag, and externals a WWID of zero.
    ScsiReply physicalLuns() const
    {
        std::vector<Bytes> entries;
        for (const auto& d : m_c.drives)
            entries.push_back(physicalEntry(d.lun, d.wwn,
                                            d.interface == "SATA" ? Derive::LUN_TYPE_SATA_DRIVE : Derive::LUN_TYPE_SAS_DRIVE, 0));
        for (const auto& t : m_c.tapes)
            entries.push_back(physicalEntry(t.lun, t.sasAddress, Derive::LUN_TYPE_SAS_DRIVE, Derive::LUN_FLAG_TAPE));
        for (const auto& e : m_c.enclosures) {
            if (e.sep)
                entries.push_back(physicalEntry(e.sep->lun, e.sep->sasAddress, Derive::LUN_TYPE_SEP, 0));
            if (e.expander)
                entries.push_back(physicalEntry(e.expander->lun, e.expander->sasAddress, Derive::LUN_TYPE_EXPANDER, 0));
        }
        for (const auto& x : m_c.externals)
            entries.push_back(physicalEntry(x.lun, 0, Derive::LUN_TYPE_EXTERNAL_CONTROLLER, 0));
        return lunList(entries);
    }

    // Logical drives of the arrays come first, then the volumes of external controllers.
    ScsiReply logicalLuns() const
    {
        std::vector<Bytes> entries;
        for (const auto& a : m_c.arrays)
            for (const auto& ld : a.lds)
                entries.push_back(logicalEntry(ld.lun, ld.uniqueId));
        for (const auto& x : m_c.externals)
            for (const auto& v : x.volumes)
                entries.push_back(logicalEntry(v.lun, v.uniqueId));
        return lunList(entries);
    }

    // The adapter information FIBs and the driver's revision: the controller's own SCSI address
    // is bus 3, target 0, LUN 0.
    bool aacraid(const ControlRequest& r, ControlReply& reply) const
    {
        // Minor version to byte 2, major to byte 3, patch to byte 4, so 1.2.3 gives 0 0 2 1 3 0 0
        // 0.
        if (r.name == "REV_CHECK") {
            const std::vector<unsigned> v = versionParts(m_c.driverVersion);
            reply.output = {0, 0, static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[0]), 0, 0, 0, 0};
            reply.output[4] = static_cast<uint8_t>(v[2]);
            return true;
        }
        // Only FIB codes 703 and 706 are answered, each with r.room zero bytes. The size checks
        // skip the write when the room is too small to hold it.
        if (r.code != 703 && r.code != 706)
            return false;
        reply.output.assign(r.room, 0);
        if (r.code == 703 && reply.output.size() > 83)
            put32(reply.output, 80, 1u << 16);
        if (r.code == 706 && reply.output.size() > 205)
            put16(reply.output, 200, 3);
        return true;
    }

    NodeSpec m_node;
    const Model::Controller& m_c;
};

// The disks and end devices of adapters and the NVMe namespaces, through their own nodes.
class DiskAnswers : public Target {
public:
    // drive is null for a namespace that has no matching drive; ata decides whether the identity
    // ioctl is answered.
    DiskAnswers(const Model::Drive* drive, bool ata) : m_drive(drive), m_ata(ata) {}

    bool scsi(const ScsiRequest& r, ScsiReply& reply) override
    {
        if (m_drive == nullptr) {
            reply.error = ENOTTY; // an NVMe namespace takes no SCSI commands
            return true;
        }
        // Only an EVPD INQUIRY with at least 3 CDB bytes is considered.
        if (r.cdb.size() < 3 || r.cdb[0] != 0x12 || (r.cdb[1] & 1) == 0)
            return false;
        if (r.cdb[2] == 0x00)
            reply = inquiryPages();
        else if (r.cdb[2] == 0x80)
            reply = serialPage(m_drive->serial);
        else
            return false;
        return true;
    }

    bool control(const ControlRequest& r, ControlReply& reply) override
    {
        if (r.name != "HDIO_GET_IDENTITY" && r.name != "HDIO_GETGEO")
            return false;
        // Geometry always fails with ENOTTY, and so does identity for a drive that is missing or
        // isn't ATA.
        if (!m_ata || m_drive == nullptr || r.name == "HDIO_GETGEO") {
            reply.error = ENOTTY;
            return true;
        }
        reply.output.assign(512, 0);
        // ATA strings hold two characters a word, the first in the high byte.
        std::string serial = m_drive->serial;
        // Pads the serial with spaces to 20 characters, or cuts it to 20, and writes it into bytes
        // 20 to 39 with each pair swapped, so AB is stored as BA.
        serial.resize(20, ' ');
        for (size_t i = 0; i < 20; i += 2) {
            reply.output[20 + i] = static_cast<uint8_t>(serial[i + 1]);
            reply.output[20 + i + 1] = static_cast<uint8_t>(serial[i]);
        }
        for (size_t word = 0; word < 4; ++word)
            put16(reply.output, 216 + 2 * word, static_cast<unsigned>(m_drive->wwn >> (48 - 16 * word)) & 0xFFFF);
        return true;
    }

private:
    const Model::Drive* m_drive;
    bool m_ata;
};

// The one CSMI node: each adapter by its CSMI controller number.
class CsmiAnswers : public Target {
public:
    explicit CsmiAnswers(const Model::Machine& m) : m_m(m) {}

    bool control(const ControlRequest& r, ControlReply& reply) override
    {
        // For control requests the code field carries the CSMI controller number. The output is
        // zeroed to the caller's room before anything else.
        const Model::Hba* h = adapter(r.code);
        reply.output.assign(r.room, 0);
        if (h == nullptr) {
            // An unknown adapter gets return code 3 and a zeroed output.
            reply.returnCode = 3;
            return true;
        }
        if (r.name == "CSMI_CONFIG")
            configuration(*h, reply.output);
        else if (r.name == "CSMI_DRIVER_INFO")
            driverInfo(*h, reply.output);
        else if (r.name == "CSMI_PHY_INFO")
            phyInfo(*h, reply.output);
        else
            return false;
        return true;
    }

    bool smp(const SmpRequest& r, SmpReply& reply) override
    {
        // The via text csmi:N picks the adapter, and the address must be sas: followed by an
        // expander's hex SAS address.
        const Model::Hba* h = adapter(via(r.via));
        const Model::Expander* x = h != nullptr ? expander(*h, r.address) : nullptr;
        if (x == nullptr || r.frame.size() < 2) {
            reply.error = EIO;
            return true;
        }
        // Function 0x00 puts the expander's phy count at byte 9. Function 0x10 takes the phy from
        // byte 9 of the request.
        if (r.frame[1] == 0x00) {
            reply.frame.assign(32, 0);
            reply.frame[9] = static_cast<uint8_t>(x->phys);
        } else if (r.frame[1] == 0x10 && r.frame.size() > 9) {
            reply.frame = discover(*h, *x, r.frame[9]);
        } else {
            return false;
        }
        // Every answered frame starts with 0x41 and echoes the request's function in byte 1.
        reply.frame[0] = 0x41;
        reply.frame[1] = r.frame[1];
        return true;
    }

    bool scsi(const ScsiRequest& r, ScsiReply& reply) override
    {
        const Model::Hba* h = adapter(via(r.via));
        // Only standard INQUIRY, with EVPD clear, is answered.
        if (h == nullptr || r.cdb.empty() || r.cdb[0] != 0x12 || (r.cdb.size() > 1 && (r.cdb[1] & 1)))
            return false;
        // Drops the first four characters of the address and compares the rest with each device's
        // SAS address as hex64 gives it. Drives answer as type 0x00, tapes as 0x01 and SEPs as
        // 0x0D.
        const std::string address = r.address.substr(4);
        for (const auto& d : h->drives)
            if (Derive::hex64(d.sasAddress) == address)
                return (reply = standardInquiry(0x00, d.vendor, d.model)), true;
        for (const auto& t : h->tapes)
            if (Derive::hex64(t.sasAddress) == address)
                return (reply = standardInquiry(0x01, t.vendor, t.product)), true;
        for (const auto& s : h->seps)
            if (Derive::hex64(s.sasAddress) == address)
                return (reply = standardInquiry(0x0D, s.vendor, s.product)), true;
        // An address that matches no device fails with EIO.
        reply.error = EIO;
        return true;
    }

private:
    static unsigned via(const std::string& text)
    {
        // csmi:N gives N, and any other text gives 0xFFFF.
        return text.compare(0, 5, "csmi:") == 0 ? static_cast<unsigned>(std::stoul(text.substr(5))) : 0xFFFF;
    }

    const Model::Hba* adapter(unsigned k) const
    {
        for (const auto& h : m_m.hbas)
            if (h.csmiIndex && static_cast<unsigned>(*h.csmiIndex) == k)
                return &h;
        return nullptr;
    }

    static const Model::Expander* expander(const Model::Hba& h, const std::string& address)
    {
        for (const auto& x : h.expanders)
            if ("sas:" + Derive::hex64(x.sasAddress) == address)
                return &x;
        return nullptr;
    }

    // What an id of the adapter's fabric is: its SAS address, device type and protocols.
    static bool attached(const Model::Hba& h, const std::string& id, uint64_t& sas, uint8_t& type, uint8_t& protocols)
    {
        // Drives, tapes and SEPs report device type 0x10 and expanders 0x20. SATA drives report
        // protocol 0x01, other drives, tapes and SEPs 0x08, and expanders 0x02.
        for (const auto& d : h.drives)
            if (d.id == id)
                return sas = d.sasAddress, type = 0x10, protocols = d.interface == "SATA" ? 0x01 : 0x08, true;
        for (const auto& t : h.tapes)
            if (t.id == id)
                return sas = t.sasAddress, type = 0x10, protocols = 0x08, true;
        for (const auto& s : h.seps)
            if (s.id == id)
                return sas = s.sasAddress, type = 0x10, protocols = 0x08, true;
        for (const auto& x : h.expanders)
            if (x.id == id)
                return sas = x.sasAddress, type = 0x20, protocols = 0x02, true;
        return false;
    }

    // CSMI offsets less the 20-byte header the driver keeps.
    static void configuration(const Model::Hba& h, Bytes& out)
    {
        unsigned domain = 0, bus = 0, device = 0, function = 0;
        // The bus, device and function come from the PCI address, unless csmiLocation overrides
        // them.
        std::sscanf(h.pci ? h.pci->address.c_str() : "", "%x:%x:%x.%x", &domain, &bus, &device, &function);
        if (h.csmiLocation) {
            bus = (*h.csmiLocation)[0];
            device = (*h.csmiLocation)[1];
            function = (*h.csmiLocation)[2];
        }
        // Slot at 16, bus, device and function at 20 to 22, the serial in 80 bytes from 52, and
        // the firmware and BIOS versions as four 16-bit parts at 134 and 142.
        put16(out, 16, h.slot);
        out[20] = static_cast<uint8_t>(bus);
        out[21] = static_cast<uint8_t>(device);
        out[22] = static_cast<uint8_t>(function);
        putText(out, 52, h.serial, 80);
        const std::vector<unsigned> firmware = versionParts(h.firmware);
        const std::vector<unsigned> bios = versionParts(h.biosVersion);
        for (size_t i = 0; i < 4; ++i) {
            put16(out, 134 + 2 * i, firmware[i]);
            put16(out, 142 + 2 * i, bios[i]);
        }
    }

    static void driverInfo(const Model::Hba& h, Bytes& out)
    {
        // The driver name takes 80 bytes from 0, and the four version parts go at 162 to 169.
        putText(out, 0, h.driver, 80);
        const std::vector<unsigned> v = versionParts(h.csmiDriverVersion);
        for (size_t i = 0; i < 4; ++i)
            put16(out, 162 + 2 * i, v[i]);
    }

    static void phyInfo(const Model::Hba& h, Bytes& out)
    {
        // Byte 0 counts every phy, but at most 32 entries of 64 bytes are filled from byte 4, so
        // phy 2's entry starts at 132.
        out[0] = static_cast<uint8_t>(h.phys.size());
        for (size_t i = 0; i < h.phys.size() && i < 32; ++i) {
            const size_t e = 4 + 64 * i;
            const Model::Phy& p = h.phys[i];
            out[e] = 0x10;
            putBig(out, e + 12, h.sasAddress, 8);
            out[e + 20] = static_cast<uint8_t>(p.phy);
            // The port defaults to the phy's own number.
            out[e + 28] = static_cast<uint8_t>(p.port ? *p.port : p.phy);
            uint64_t sas = 0;
            uint8_t type = 0, protocols = 0;
            // When the attached id is unknown, the attached type, protocols and address stay zero.
            if (attached(h, p.to, sas, type, protocols)) {
                out[e + 36] = type;
                out[e + 39] = protocols;
                putBig(out, e + 48, sas, 8);
            }
        }
    }

    static Bytes discover(const Model::Hba& h, const Model::Expander& x, unsigned phy)
    {
        // The expander's own SAS address goes at 16. A phy beyond the expander's links, or one
        // linked to an unknown id, keeps its attached fields at zero.
        Bytes frame(56, 0);
        putBig(frame, 16, x.sasAddress, 8);
        uint64_t sas = 0;
        uint8_t type = 0, protocols = 0;
        if (phy < x.links.size() && attached(h, x.links[phy], sas, type, protocols)) {
            frame[12] = type == 0x20 ? 0x20 : 0x10;
            frame[15] = protocols;
            putBig(frame, 24, sas, 8);
        }
        return frame;
    }

    const Model::Machine& m_m;
};

// Drives are searched first, where ata is set false. Disks come next, where ata depends on two hex
// digits of the adapter's PCI class code: 01, 05 or 06 set it true, and no PCI data sets it false.
const Model::Drive* findDrive(const Model::Machine& m, const std::string& id, bool& ata)
{
    for (const auto& h : m.hbas) {
        for (const auto& d : h.drives)
            if (d.id == id)
                return ata = false, &d;
        for (const auto& d : h.disks)
            if (d.id == id) {
                const std::string subclass = h.pci ? Derive::hex64(h.pci->classCode).substr(12, 2) : "";
                ata = subclass == "01" || subclass == "05" || subclass == "06";
                return &d;
            }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Target> targetFor(const NodeSpec& node, const Model::Machine& m)
{
    // The CSMI role is checked before any owner lookup.
    if (node.role == "csmi")
        return std::make_shared<CsmiAnswers>(m);
    const Model::Controller* c = controllerOf(m, node.owner);
    // Controller answers go only to controller and volume nodes, and only when the owner's
    // controller exists.
    if (c != nullptr && (node.role == "controller" || node.role == "volume"))
        return std::make_shared<ControllerAnswers>(node, *c);
    if (node.role == "disk" || node.role == "scsi" || node.role == "namespace") {
        bool ata = false;
        const Model::Drive* drive = findDrive(m, node.owner, ata);
        // A namespace gets DiskAnswers even without a drive, so SCSI on it fails with ENOTTY. A
        // disk or scsi node with no drive gets no target.
        if (drive != nullptr || node.role == "namespace")
            return std::make_shared<DiskAnswers>(drive, ata);
    }
    // Null for any node this model has no scripted answers for.
    return nullptr;
}

} // namespace DiscoveryAnswers
