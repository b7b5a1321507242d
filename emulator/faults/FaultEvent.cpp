/*
 * Decides whether one call fits a fault rule's match. faultMatches checks the plain criteria first
 * (device name, node, op, request number). It then requires an ioctl for any request criterion and
 * passes the decoded SCSI and NVMe requests to helpers that read their command bytes; CSMI and SMP
 * criteria are checked inline.
 */
#include "emulator/faults/FaultEvent.h"

#include <algorithm>

namespace Emu {

namespace {

// An unset criterion matches anything; a set one must equal the actual value.
template <typename T, typename U>
bool same(const std::optional<T>& wanted, U actual)
{
    return !wanted || *wanted == actual;
}

// The page or log page a CDB asks for: INQUIRY with EVPD, MODE SENSE, LOG SENSE, RECEIVE
// DIAGNOSTIC RESULTS; byte 2 for any other command.
uint8_t pageOf(const std::vector<uint8_t>& cdb)
{
    if (cdb.size() < 3)
        return 0;
    switch (cdb[0]) {
    // For these opcodes only the low six bits of byte 2 count, so 0x7F in byte 2 gives page 0x3F.
    case 0x1A:
    case 0x5A:
    case 0x4D:
        return cdb[2] & 0x3F;
    default:
        return cdb[2];
    }
}

// The ATA command of an ATA PASS-THROUGH CDB, or -1.
int ataCommandOf(const std::vector<uint8_t>& cdb)
{
    if (cdb.size() >= 16 && cdb[0] == 0x85)
        return cdb[14];
    if (cdb.size() >= 12 && cdb[0] == 0xA1)
        return cdb[9];
    return -1;
}

bool matchesScsi(const Model::FaultMatch& m, const ScsiRequest* request)
{
    // With no BMIC, SCSI or ATA criterion, any request matches, even a missing one.
    if (!m.bmic && !m.scsi && !m.ata)
        return true;
    if (request == nullptr)
        return false;
    ScsiRequest::Bmic bmic;
    const bool isBmic = request->bmic(bmic);
    if (m.bmic && (!isBmic || !same(m.bmic->opcode, bmic.opcode) || !same(m.bmic->target, bmic.target) ||
                   !same(m.bmic->index, bmic.index)))
        return false;
    if (m.scsi) {
        const std::vector<uint8_t>& cdb = request->cdb;
        // A BMIC request never matches a SCSI criterion, and a one-byte CDB counts as service
        // action 0.
        if (isBmic || cdb.empty() || !same(m.scsi->cdb0, cdb[0]) || !same(m.scsi->page, pageOf(cdb)) ||
            !same(m.scsi->serviceAction, cdb.size() > 1 ? cdb[1] & 0x1F : 0))
            return false;
    }
    return !m.ata || ataCommandOf(request->cdb) == *m.ata;
}

bool matchesNvme(const Model::FaultMatch& m, const NvmeRequest* request)
{
    if (!m.nvme)
        return true;
    if (request == nullptr)
        return false;
    // The low byte of the first command dword is compared with cns only for opcode 0x06 and with
    // lid only for opcode 0x02. With any other opcode, a rule that sets either fails.
    const uint8_t low = static_cast<uint8_t>(request->cdw[0]);
    return same(m.nvme->opcode, request->opcode) && (!m.nvme->cns || (request->opcode == 0x06 && low == *m.nvme->cns)) &&
           (!m.nvme->lid || (request->opcode == 0x02 && low == *m.nvme->lid));
}

} // namespace

bool faultMatches(const Model::FaultMatch& m, const FaultEvent& e)
{
    if (!m.device.empty() && std::find(e.devices.begin(), e.devices.end(), m.device) == e.devices.end())
        return false;
    if ((!m.node.empty() && m.node != e.node) || (!m.op.empty() && m.op != e.op) || !same(m.request, e.request))
        return false;
    if ((m.bmic || m.scsi || m.ata || m.nvme || m.csmi || m.smp) && e.op != "ioctl")
        return false;
    if (!matchesScsi(m, e.scsi) || !matchesNvme(m, e.nvme))
        return false;
    // An empty CSMI name matches every control request; a set one must equal the request's name.
    if (m.csmi && (e.control == nullptr || (!m.csmi->empty() && *m.csmi != e.control->name)))
        return false;
    return !m.smp || (e.smp != nullptr && e.smp->frame.size() > 1 && e.smp->frame[1] == *m.smp);
}

} // namespace Emu
