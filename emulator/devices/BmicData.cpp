/*
 * Builds data-in replies for controller commands, cutting the reply bytes to the length the CDB
 * asks for and to the caller's room. The two sense helpers refuse writes by returning false, so
 * the table treats those as unhandled.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"

namespace Emu {

void bmicData(const BmicCall& call, ScsiReply& reply, const std::vector<uint8_t>& bytes)
{
    // The CDB carries 16 bits of the length: a transfer longer than that is bounded by the
    // caller's room alone.
    size_t length = call.request.dataInLength;
    // For room 512 and a CDB length of 100, the reply holds 100 bytes; with room 70000 the CDB
    // length is ignored. A CDB length of 0 leaves the room as the bound.
    if (length <= 0xFFFF && call.fields.length != 0 && call.fields.length < length)
        length = call.fields.length;
    reply.status = 0;
    reply.commandStatus = 0;
    // A reply shorter than the bound is kept whole.
    reply.data.assign(bytes.begin(), bytes.begin() + (bytes.size() < length ? bytes.size() : length));
}

bool senseReply(const BmicCall& call, ScsiReply& reply, const std::vector<uint8_t>& bytes)
{
    if (call.fields.write)
        return false;
    bmicData(call, reply, bytes);
    return true;
}

bool senseDrivePage(const ControllerModel& controller, const BmicCall& call, ScsiReply& reply,
                    BmicReply (*page)(const Model::Drive&))
{
    if (call.fields.write)
        return false;
    const PhysicalDevice* p = controller.device(call.deviceNumber());
    // A missing device or a device without a drive still counts as handled: command status 4 and
    // no data.
    if (p == nullptr || p->drive == nullptr)
        reply.commandStatus = 4;
    else
        bmicData(call, reply, page(*p->drive).bytes());
    return true;
}

} // namespace Emu
