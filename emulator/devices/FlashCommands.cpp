/*
 * Registers the BMIC commands that flash firmware on a controller's parts: pause and resume,
 * collecting image segments and then writing or freeing them, direct image downloads, NVRAM reads
 * and writes, soft reset, toggling the active image, and a deferred update status. Each handler
 * checks the call's data direction and target fields, then passes the work to the controller's
 * flash state. It answers good status, an invalid field, or a flash sequence error when the flash
 * state refuses.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerFlash.h"
#include "emulator/devices/DeviceFirmware.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/BmicReply.h"
#include "emulator/replies/ByteFields.h"

#include "common/Clock.h"

namespace Emu {

namespace {

const uint32_t IMAGE_SELECT_MASK = 0x00FF0000;
const uint32_t CACHE_MODULE = 0x00000000;
const uint32_t DRIVE_CARRIER = 0x00010000;
const uint32_t BACKPLANE = 0x00020000;
const uint32_t NVRAM_WRITE = 0x00010000;
const uint16_t INVALID_COMMAND = 4;

// A command the controller takes without data in either direction.
bool noData(const BmicCall& call)
{
    return call.request.dataOut.empty() && call.request.dataInLength == 0;
}

// Good status, no data.
bool done(ScsiReply& reply)
{
    reply.status = 0;
    reply.commandStatus = 0;
    return true;
}

bool refused(ScsiReply& reply)
{
    flashSequenceError(reply);
    return true;
}

// The data of a write as the CDB describes it: bytes 7 and 8 carry the low 16 bits of its length.
bool lengthMatches(const BmicCall& call)
{
    // Only the low 16 bits are compared, so 70000 bytes of data match a length field of 4464.
    return call.fields.length == (call.request.dataOut.size() & 0xFFFF);
}

// No update queued: the fixed parts of an empty status and request.
std::vector<uint8_t> deferredUpdateStatus()
{
    BmicReply r("SENSE_DEFERRED_UPDATE_STATUS");
    // The fixed-size fields carry the sizes of their own structures and all else stays zero, which
    // stands for no update queued.
    r.set("DDFFStatus.dwFixedSize", r.field("DDFFStatus").size);
    r.set("DDFFREquest.dwFixedSize", r.field("DDFFREquest").size);
    return r.bytes();
}

bool imageDownload(EmuController& c, const BmicCall& call, ScsiReply& reply)
{
    // The low 16 bits of the target must be zero. Bits 16-23 select the image, and the top byte
    // names a backplane.
    if (!call.fields.write || !lengthMatches(call) || (call.fields.target & 0xFFFF) != 0) {
        Answer::invalidField(reply);
        return true;
    }
    ControllerFlash& flash = c.flash();
    const std::vector<uint8_t>& image = call.request.dataOut;
    bool taken = false;
    switch (call.fields.target & IMAGE_SELECT_MASK) {
    case CACHE_MODULE:
        // A cache module image also needs the top byte zero, so the whole target must be 0.
        taken = call.fields.target == 0 && flash.flashCacheModule(image);
        break;
    case DRIVE_CARRIER:
        taken = flash.flashCarrier(call.deviceNumber(), image);
        break;
    case BACKPLANE:
        taken = flash.flashBackplane(call.fields.target >> 24, image);
        break;
    default:
        Answer::invalidField(reply);
        return true;
    }
    return taken ? done(reply) : refused(reply);
}

bool nvramPassThrough(EmuController& c, const BmicCall& call, ScsiReply& reply)
{
    ControllerFlash& flash = c.flash();
    const uint8_t id = static_cast<uint8_t>(call.fields.target >> 24);
    // The top byte names the NVRAM. Select bits of 0x01 mark a write and 0 a read, and they must
    // agree with the call's direction.
    const bool writeTarget = (call.fields.target & IMAGE_SELECT_MASK) == NVRAM_WRITE;
    if (!flash.hasNvram(id) || writeTarget != call.fields.write || (call.fields.target & 0xFFFF) != 0) {
        Answer::invalidField(reply);
        return true;
    }
    if (!call.fields.write) {
        bmicData(call, reply, flash.readNvram(id));
        return true;
    }
    return lengthMatches(call) && flash.writeNvram(id, call.request.dataOut) ? done(reply) : refused(reply);
}

// The collect command's target: from bit 0 up the low bytes of the segment number and of the
// count, then their high bytes.
bool collectSegment(EmuController& c, const BmicCall& call, ScsiReply& reply)
{
    const uint32_t t = call.fields.target;
    // Target 0x01020304 gives segment 0x0204 and count 0x0103.
    const uint16_t number = static_cast<uint16_t>((t & 0xFF) | ((t >> 16) & 0xFF) << 8);
    const uint16_t count = static_cast<uint16_t>(((t >> 8) & 0xFF) | ((t >> 24) & 0xFF) << 8);
    if (!call.fields.write || !lengthMatches(call))
        return Answer::invalidField(reply), true;
    return c.flash().collect(number, count, call.request.dataOut) ? done(reply) : refused(reply);
}

} // namespace

void addFlashCommands(BmicTable& table)
{
    table.on(0x98, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        // The comma operator runs the action only when the call carries no data. A call with data
        // returns false without touching the flash state.
        return noData(call) && (c.flash().pause(call.fields.target), done(reply));
    });
    table.on(0x99, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return noData(call) && (c.flash().resume(), done(reply));
    });
    table.on(0xD2, collectSegment);
    table.on(0xD3, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return noData(call) && (c.flash().freeCollected(), done(reply));
    });
    table.on(0xF7, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (!noData(call))
            return false;
        // Only targets 0 and 2 are passed on to the write of collected segments.
        if (call.fields.target != 0 && call.fields.target != 2)
            return Answer::invalidField(reply), true;
        return c.flash().writeCollected(call.fields.target) ? done(reply) : refused(reply);
    });
    table.on(0x40, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return noData(call) && (c.flash().softReset(Common::Clock::current().now()), done(reply));
    });
    table.on(0xFC, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return noData(call) && (c.flash().toggleActiveImage(), done(reply));
    });
    table.on(0x6C, imageDownload);
    table.on(0x46, nvramPassThrough);
    table.on(0x27, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        const PhysicalDevice* drive = c.model().device(call.deviceNumber());
        // Writes, unknown device numbers and devices that are not drives get command status 4 and
        // no data.
        if (call.fields.write || drive == nullptr || drive->kind != PhysicalDevice::Drive) {
            reply.commandStatus = INVALID_COMMAND;
            return true;
        }
        return senseReply(call, reply, deferredUpdateStatus());
    });
}

} // namespace Emu
