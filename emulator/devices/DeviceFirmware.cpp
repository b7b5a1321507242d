/*
 * Handles a device's firmware download over WRITE BUFFER and over ATA DOWNLOAD MICROCODE. Each
 * command's mode or subcommand is looked up in a table as an activate, defer or activate-deferred
 * step, and its data is added to a Flash::Assembly. A finished image's version goes to the
 * activation callback at once, or is held until a later activation. Any refusal clears the partial
 * image and is counted. attachFirmware wires this onto a disk, tape or enclosure processor, so an
 * activated version becomes that device's firmware.
 */
#include "emulator/devices/DeviceFirmware.h"

#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/EmuTape.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"
#include "emulator/replies/Sense.h"

namespace Emu {

namespace {

const uint8_t WRITE_BUFFER = 0x3B;
const uint8_t ATA_PASS_THROUGH_16 = 0x85;
const uint8_t DOWNLOAD_MICROCODE = 0x92;
const uint32_t BLOCK = 512;
const uint16_t FLASH_COMMAND_STATUS = 255;

// What each WRITE BUFFER mode and DOWNLOAD MICROCODE subcommand asks of the device.
const DeviceFirmware::ModeStep WRITE_BUFFER_MODES[] = {
    {0x01, DeviceFirmware::Step::Activate, false}, {0x04, DeviceFirmware::Step::Activate, true},
    {0x05, DeviceFirmware::Step::Activate, true},  {0x06, DeviceFirmware::Step::Activate, false},
    {0x07, DeviceFirmware::Step::Activate, false}, {0x0E, DeviceFirmware::Step::Defer, false},
    {0x0F, DeviceFirmware::Step::ActivateDeferred, true},
};
const DeviceFirmware::ModeStep MICROCODE_SUBCOMMANDS[] = {
    {0x03, DeviceFirmware::Step::Activate, false},
    {0x07, DeviceFirmware::Step::Activate, true},
    {0x0E, DeviceFirmware::Step::Defer, false},
    {0x0F, DeviceFirmware::Step::ActivateDeferred, true},
};

template <size_t N>
DeviceFirmware::ModeStep stepOf(const DeviceFirmware::ModeStep (&table)[N], uint8_t code)
{
    for (const DeviceFirmware::ModeStep& row : table)
        if (row.code == code)
            return row;
    // A code missing from its table maps to Unknown, which download answers as an invalid field
    // without touching the assembly.
    return DeviceFirmware::ModeStep{code, DeviceFirmware::Step::Unknown, false};
}

} // namespace

void flashSequenceError(ScsiReply& reply, uint32_t information)
{
    reply.status = 2;
    reply.commandStatus = FLASH_COMMAND_STATUS;
    // Sense key 5 with ASC 2C/00 and the caller's value in the INFORMATION field; any data already
    // in the reply is dropped.
    reply.sense = Sense::fixed(5, 0x2C, 0x00, information);
    reply.data.clear();
}

void DeviceFirmware::refuse(ScsiReply& reply, uint32_t information)
{
    ++m_refusals;
    // A refused piece also discards the pieces before it, so the image has to be sent again from
    // the start.
    m_assembly.clear();
    flashSequenceError(reply, information);
}

bool DeviceFirmware::writeBuffer(const ScsiRequest& request, ScsiReply& reply)
{
    if (request.cdb.size() < 10)
        return false;
    // The mode is the low five bits of byte 1. The buffer offset and the parameter length are
    // 24-bit big-endian values at bytes 3 and 6.
    const uint8_t mode = request.cdb[1] & 0x1F;
    const uint32_t offset = static_cast<uint32_t>(Bytes::getBe(request.cdb, 3, 3));
    const uint32_t length = static_cast<uint32_t>(Bytes::getBe(request.cdb, 6, 3));
    if (length != request.dataOut.size()) {
        Answer::invalidField(reply);
        return true;
    }
    return download(stepOf(WRITE_BUFFER_MODES, mode), offset, request.dataOut, reply);
}

bool DeviceFirmware::downloadMicrocode(const ScsiRequest& request, ScsiReply& reply)
{
    if (request.cdb.size() < 16 || request.cdb[14] != DOWNLOAD_MICROCODE)
        return false;
    // The block count is split over bytes 6 and 8, and the offset in blocks over bytes 10 and 12,
    // low byte first. For example, 4 blocks at offset 2 mean 2048 bytes written at byte 1024.
    const uint32_t blocks = request.cdb[6] | static_cast<uint32_t>(request.cdb[8]) << 8;
    const uint32_t offset = (request.cdb[10] | static_cast<uint32_t>(request.cdb[12]) << 8) * BLOCK;
    if (blocks * BLOCK != request.dataOut.size()) {
        Answer::invalidField(reply);
        return true;
    }
    return download(stepOf(MICROCODE_SUBCOMMANDS, request.cdb[4]), offset, request.dataOut, reply);
}

// A whole download carries the image at offset 0; the others add a piece and act once the
// image is complete.
bool DeviceFirmware::download(const ModeStep& mode, uint32_t offset, const std::vector<uint8_t>& data, ScsiReply& reply)
{
    const Step step = mode.step;
    const bool whole = mode.whole;
    if (step == Step::Unknown) {
        Answer::invalidField(reply);
        return true;
    }
    reply.status = 0;
    if (step == Step::ActivateDeferred) {
        // A download still in pieces is a short image: nothing may be activated from it.
        if (!m_deferred || !m_assembly.empty()) {
            m_deferred.reset();
            refuse(reply, 0);
            return true;
        }
        m_activate(*m_deferred);
        m_deferred.reset();
        return true;
    }
    // A whole-image mode must start at offset 0, and the assembly refuses any piece it cannot add.
    if ((whole && offset != 0) || !m_assembly.add(offset, data)) {
        refuse(reply, offset);
        return true;
    }
    // Until the last piece arrives, a segmented download succeeds without activating anything.
    if (!whole && !m_assembly.complete())
        return true;
    std::string version;
    if (!m_assembly.take(version)) {
        refuse(reply, offset);
        return true;
    }
    if (step == Step::Defer)
        m_deferred = version;
    else
        m_activate(version);
    return true;
}

void addFirmwareDownload(ScsiDevice& device, std::shared_ptr<DeviceFirmware> firmware, bool ata)
{
    device.onCommand(WRITE_BUFFER, [firmware](const ScsiRequest& r, ScsiReply& a) { return firmware->writeBuffer(r, a); });
    if (!ata)
        return;
    ScsiDevice::Handler others = device.commandHandler(ATA_PASS_THROUGH_16);
    device.onCommand(ATA_PASS_THROUGH_16, [firmware, others](const ScsiRequest& r, ScsiReply& a) {
        // The download is tried first. Any other pass-through goes to the handler registered
        // before, or is left unhandled when there was none.
        return firmware->downloadMicrocode(r, a) || (others && others(r, a));
    });
}

namespace {

template <class Device>
std::shared_ptr<DeviceFirmware> attachTo(Device& device, bool ata, const DeviceFirmware::Activation& also)
{
    // The activation keeps only a raw pointer to the device, so it must not run after the device
    // is destroyed.
    Device* held = &device;
    auto firmware = std::make_shared<DeviceFirmware>([held, also](const std::string& version) {
        held->setFirmware(version);
        if (also)
            also(version);
    });
    addFirmwareDownload(device, firmware, ata);
    return firmware;
}

} // namespace

std::shared_ptr<DeviceFirmware> attachFirmware(const std::shared_ptr<Target>& device, DeviceFirmware::Activation also)
{
    // A disk passes whether it is SATA, so only such disks get the DOWNLOAD MICROCODE
    // pass-through. Tapes and enclosure processors get WRITE BUFFER alone.
    if (auto disk = std::dynamic_pointer_cast<EmuDisk>(device))
        return attachTo(*disk, disk->sata(), also);
    if (auto tape = std::dynamic_pointer_cast<EmuTape>(device))
        return attachTo(*tape, false, also);
    if (auto sep = std::dynamic_pointer_cast<EmuSep>(device))
        return attachTo(*sep, false, also);
    return nullptr;
}

} // namespace Emu
