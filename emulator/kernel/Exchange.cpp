/*
 * Holds the request steps that the drivers share: log a SCSI or SMP request into the call's entry,
 * ask the target, and answer an unhandled request the way a device would. SCSI replies come from
 * per-thread storage, one reply per depth of nested calls. HeldScsiReply takes a reply when it is
 * constructed and gives it back when it is destroyed, so its objects must be created and destroyed
 * in nested order. A detailed entry logs every request up front. Otherwise a request is logged
 * only when no target answers it, so a quiet log still explains each unhandled call.
 */
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace Emu {
namespace Exchange {

namespace {

const uint8_t CHECK_CONDITION = 0x02;
const uint8_t ILLEGAL_REQUEST = 0x05;
const uint8_t INVALID_COMMAND_OPCODE = 0x20;
const uint16_t CONTROLLER_INVALID_COMMAND = 4;

std::string hex32(uint32_t value)
{
    // Eight hex digits plus the terminator, so the target is logged zero-padded: for example, 0x1A
    // becomes 0000001A.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

void logRequest(LogEntry& entry, const ScsiRequest& request)
{
    entry.set("carrier", request.carrier);
    entry.set("address", request.address);
    if (!request.via.empty())
        entry.set("via", request.via);
    entry.set("cdb", Wire::hex(request.cdb));
    entry.set("transfer", transferText(request.transfer));
    entry.set("dataOut", request.dataOut.size());
    entry.set("dataIn", request.dataInLength);
    entry.set("timeoutMs", request.timeoutMs);
    entry.set("senseRoom", request.senseRoom);
    if (request.message)
        entry.set("message", "yes");
    ScsiRequest::Bmic bmic;
    if (request.bmic(bmic)) {
        entry.set("bmic.opcode", Wire::hex(&bmic.opcode, 1));
        entry.set("bmic.target", hex32(bmic.target));
        entry.set("bmic.index", bmic.index);
        entry.set("bmic.length", bmic.length);
    }
}

void logRequest(LogEntry& entry, const SmpRequest& request)
{
    entry.set("smp.address", request.address);
    if (!request.via.empty())
        entry.set("via", request.via);
    entry.set("smp.frame", Wire::hex(request.frame));
}

// Empties a reply and keeps its buffers' room.
void clear(ScsiReply& reply)
{
    // Moves the buffers out before the reset so that their capacity survives the assignment of a
    // fresh reply; this is what lets a held reply avoid allocating again.
    std::vector<uint8_t> sense = std::move(reply.sense);
    std::vector<uint8_t> data = std::move(reply.data);
    sense.clear();
    data.clear();
    reply = ScsiReply();
    reply.sense = std::move(sense);
    reply.data = std::move(data);
}

// One reply per depth of nested kernel calls on the thread.
thread_local std::vector<std::unique_ptr<ScsiReply>> t_replies;
thread_local size_t t_repliesHeld = 0;

} // namespace

HeldScsiReply::HeldScsiReply()
{
    // Storage grows only when the thread goes one level deeper than it ever has. A first request
    // makes one reply, a request made while that reply is held makes a second, and later requests
    // reuse them.
    if (t_repliesHeld == t_replies.size())
        t_replies.emplace_back(new ScsiReply);
    m_reply = t_replies[t_repliesHeld++].get();
    clear(*m_reply);
}

HeldScsiReply::~HeldScsiReply()
{
    // Frees the depth, not the reply, so its buffers wait for the next request at this depth.
    --t_repliesHeld;
}

std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq)
{
    // Fixed-format sense, 18 bytes in all: response code 0x70 at byte 0, the key at byte 2,
    // additional length 10 at byte 7, and ASC and ASCQ at bytes 12 and 13.
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = key;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

void scsi(Call& call, const ScsiRequest& request, bool carrierHasCommandStatus, ScsiReply& reply)
{
    if (call.entry.detailed)
        logRequest(call.entry, request);
    // A null target counts as unanswered, so a node with nothing behind it gets the same
    // device-like answer.
    const bool answered = call.target != nullptr && call.target->scsi(request, reply);
    if (!answered) {
        // A non-detailed entry was not logged on the way in; logging it now keeps every unhandled
        // entry self-explaining.
        if (!call.entry.detailed)
            logRequest(call.entry, request);
        call.entry.unhandled = true;
        // Wipes anything a declining target left in the reply, while keeping the buffers' room.
        clear(reply);
        ScsiRequest::Bmic bmic;
        // For example, a BMIC CDB with carrierHasCommandStatus true gets commandStatus 4 and
        // status 0. The same CDB on a carrier without one, or any non-BMIC CDB, gets CHECK
        // CONDITION with sense 5/20/00.
        if (carrierHasCommandStatus && request.bmic(bmic)) {
            reply.commandStatus = CONTROLLER_INVALID_COMMAND;
        } else {
            reply.status = CHECK_CONDITION;
            reply.sense = fixedSense(ILLEGAL_REQUEST, INVALID_COMMAND_OPCODE, 0);
        }
    }
    // An answered request in a non-detailed entry adds nothing to the entry, so a long run logs no
    // reply fields for handled commands.
    if (answered && !call.entry.detailed)
        return;
    call.entry.set("reply.status", reply.status);
    call.entry.set("reply.commandStatus", reply.commandStatus);
    call.entry.setReply("reply.dataIn", reply.data, request.dataInLength);
    call.entry.setReply("reply.sense", reply.sense, request.senseRoom);
    if (reply.error != 0)
        call.entry.set("reply.error", static_cast<unsigned long long>(reply.error));
}

bool control(Call& call, const ControlRequest& request, ControlReply& reply)
{
    call.entry.set("control", request.name);
    if (request.code != 0)
        call.entry.set("code", request.code);
    // Unlike scsi, control gives no default answer: on a false return the driver chooses the
    // errno.
    if (call.target != nullptr && call.target->control(request, reply)) {
        call.entry.setReply("reply.output", reply.output, reply.output.size());
        return true;
    }
    call.entry.unhandled = true;
    return false;
}

SmpReply smp(Call& call, const SmpRequest& request)
{
    if (call.entry.detailed)
        logRequest(call.entry, request);
    SmpReply reply;
    const bool answered = call.target != nullptr && call.target->smp(request, reply);
    if (!answered) {
        if (!call.entry.detailed)
            logRequest(call.entry, request);
        call.entry.unhandled = true;
        // An SMP target answers an unknown function with result 0x01 (unknown function).
        reply = SmpReply();
        // The response frame is a fixed first byte, then the request's second byte echoed (0 when
        // the frame is shorter than two bytes), then result 0x01 and a zero byte.
        reply.frame = {0x41, request.frame.size() > 1 ? request.frame[1] : uint8_t(0), 0x01, 0x00};
    }
    if (answered && !call.entry.detailed)
        return reply;
    call.entry.setReply("smp.reply", reply.frame, reply.frame.size());
    return reply;
}

} // namespace Exchange
} // namespace Emu
