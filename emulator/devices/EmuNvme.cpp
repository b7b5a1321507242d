/*
 * Answers NVMe admin commands for a controller, and SCSI-translated requests for one of its
 * namespaces, both from a copy of the machine model taken at construction. Admin commands go by
 * opcode to IDENTIFY or GET LOG PAGE; false means the opcode is not handled here. An answered
 * command that fails sets only the reply status and still returns true. Every data reply is
 * trimmed to the length the caller asked for.
 */
#include "emulator/devices/EmuNvme.h"

#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/machine/Derivation.h"
#include "emulator/replies/NvmeData.h"

namespace Emu {

namespace {

const uint8_t GET_LOG_PAGE = 0x02;
const uint8_t IDENTIFY = 0x06;
const uint16_t INVALID_FIELD = 0x4002;          // do not retry, invalid field in command
const uint16_t INVALID_NAMESPACE = 0x400B;

// Copies at most room bytes from the front. A room of 0 gives empty data, and a shorter source is
// returned whole.
std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, uint32_t room)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + (bytes.size() < room ? bytes.size() : room));
}

} // namespace

EmuNvme::EmuNvme(const Model::Nvme& nvme) : m_nvme(nvme)
{
}

bool EmuNvme::nvme(const NvmeRequest& request, NvmeReply& reply)
{
    if (request.opcode == IDENTIFY)
        return identify(request, reply);
    if (request.opcode == GET_LOG_PAGE)
        return logPage(request, reply);
    return false;
}

bool EmuNvme::identify(const NvmeRequest& request, NvmeReply& reply) const
{
    // The low byte of the first command dword selects the structure: 1 is the controller and 0 a
    // namespace. Any other value is an invalid field.
    const uint8_t cns = static_cast<uint8_t>(request.cdw[0]);
    if (cns == 1) {
        Nvme::ControllerIdentity id;
        id.vendor = m_nvme.pci.vendor;
        id.subsystemVendor = m_nvme.pci.subsystemVendor;
        id.serial = m_nvme.serial;
        id.model = m_nvme.model;
        id.firmware = m_nvme.firmware;
        id.namespaces = static_cast<uint32_t>(m_nvme.namespaces.size());
        reply.data = cut(Nvme::identifyController(id), request.dataInLength);
        return true;
    }
    if (cns == 0) {
        // Namespace ids count from 1, so nsid 3 reads namespaces[2]; 0 and ids past the last
        // namespace are refused.
        if (request.nsid == 0 || request.nsid > m_nvme.namespaces.size()) {
            reply.status = INVALID_NAMESPACE;
            return true;
        }
        const Model::NvmeNamespace& ns = m_nvme.namespaces[request.nsid - 1];
        reply.data = cut(Nvme::identifyNamespace({ns.blocks, ns.blockSize}), request.dataInLength);
        return true;
    }
    reply.status = INVALID_FIELD;
    return true;
}

bool EmuNvme::logPage(const NvmeRequest& request, NvmeReply& reply) const
{
    const uint8_t page = static_cast<uint8_t>(request.cdw[0]);
    // The upper 16 bits hold a zero-based dword count. For example, 0x007F0002 asks for page 2
    // with (0x7F + 1) * 4 = 512 bytes, and that is then capped by the caller's buffer.
    const uint32_t bytes = ((request.cdw[0] >> 16) + 1) * 4;
    const uint32_t room = bytes < request.dataInLength ? bytes : request.dataInLength;
    if (page == 0x01) {
        // The error information log is all zeros over the whole length allowed.
        reply.data.assign(room, 0);
        return true;
    }
    if (page != 0x02) {
        reply.status = INVALID_FIELD;
        return true;
    }
    Nvme::Health h;
    h.criticalWarning = m_nvme.health.criticalWarning;
    h.temperatureK = static_cast<uint16_t>(m_nvme.health.tempK);
    h.availableSparePct = static_cast<uint8_t>(m_nvme.health.availableSparePct);
    // The used percentage has one byte, so values past 255 are clamped.
    h.usedPct = static_cast<uint8_t>(m_nvme.health.usedPct > 255 ? 255 : m_nvme.health.usedPct);
    h.powerOnHours = m_nvme.health.powerOnHours;
    reply.data = cut(Nvme::healthLog(h), room);
    return true;
}

EmuNamespace::EmuNamespace(const Model::Nvme& nvme, unsigned namespaceNumber) : m_nvme(nvme), m_number(namespaceNumber)
{
    onIdentityPages([this] { return m_nvme.serial; },
                    [this] { return std::vector<Scsi::Designator>{Scsi::t10Designator("NVMe", m_nvme.model + "_" + m_nvme.serial)}; });
    onCapacity([this] { return Capacity{space().blocks, space().blockSize, space().blockSize}; });
}

Scsi::Identity EmuNamespace::identity() const
{
    Scsi::Identity id;
    id.vendor = "NVMe";
    id.product = m_nvme.model;
    // The revision keeps at most the first four characters of the firmware.
    id.revision = m_nvme.firmware.substr(0, 4);
    return id;
}

bool EmuNamespace::control(const ControlRequest& request, ControlReply& reply)
{
    if (request.name != "HDIO_GETGEO")
        return false;
    // The geometry is built from the capacity in 512-byte sectors: 1000 blocks of 4096 bytes give
    // 8000.
    reply.output = geometryRecord(space().blocks * space().blockSize / 512);
    return true;
}

} // namespace Emu
