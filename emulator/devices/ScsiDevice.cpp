/*
 * Dispatches SCSI commands through two tables, filled at construction and by derived devices: one
 * handler per operation code, chosen by the CDB's first byte, and one page builder per VPD page,
 * reached through INQUIRY with EVPD set. A handler returns false to leave a command unhandled,
 * which is also the result for an empty CDB or an opcode without a handler. The capacity, read and
 * identity callbacks are called anew on each command, so answers follow the device's current
 * state. Handlers that capture this must not run after the device is gone.
 */
#include "emulator/devices/ScsiDevice.h"

#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"
#include "emulator/replies/Sense.h"

namespace Emu {

ScsiDevice::ScsiDevice()
{
    onCommand(0x00, [](const ScsiRequest&, ScsiReply& reply) { // TEST UNIT READY
        reply.status = 0;
        return true;
    });
    onCommand(0x03, [](const ScsiRequest& request, ScsiReply& reply) { // REQUEST SENSE: nothing pending
        // Bit 0 of byte 1 (DESC) picks descriptor-format sense; key, ASC and ASCQ of 0 report that
        // no condition is pending.
        const bool descriptorFormat = request.cdb.size() > 1 && (request.cdb[1] & 0x01) != 0;
        Answer::data(request, reply, descriptorFormat ? Sense::descriptor(0, 0, 0) : Sense::fixed(0, 0, 0));
        return true;
    });
    onCommand(0x12, [this](const ScsiRequest& request, ScsiReply& reply) { return inquiry(request, reply); });
    // Lists the page codes registered at the moment the page is built, in ascending map order,
    // including 0x00 itself and any page added after construction.
    onVpdPage(0x00, [this] {
        std::vector<uint8_t> pages;
        for (const auto& page : m_pages)
            pages.push_back(page.first);
        return Scsi::supportedVpdPages(identity().type, pages);
    });
}

void ScsiDevice::onCommand(uint8_t opcode, Handler handler)
{
    // Registering an opcode again replaces the earlier handler.
    m_commands[opcode] = std::move(handler);
}

ScsiDevice::Handler ScsiDevice::commandHandler(uint8_t opcode) const
{
    const auto handler = m_commands.find(opcode);
    return handler != m_commands.end() ? handler->second : Handler();
}

void ScsiDevice::onVpdPage(uint8_t page, PageBuilder builder)
{
    m_pages[page] = std::move(builder);
}

void ScsiDevice::onIdentityPages(std::function<std::string()> serial,
                                 std::function<std::vector<Scsi::Designator>()> names)
{
    onVpdPage(0x80, [this, serial] { return Scsi::unitSerialNumberPage(identity().type, serial()); });
    onVpdPage(0x83, [this, names] { return Scsi::deviceIdentificationPage(identity().type, names()); });
}

std::vector<Scsi::Designator> ScsiDevice::sasNames(uint64_t unit, uint64_t port)
{
    Scsi::Designator target = Scsi::naaDesignator(port, 1);
    // Protocol identifier 6 marks the target port designator as SAS.
    target.protocol = 6;
    return {Scsi::naaDesignator(unit), target};
}

void ScsiDevice::onCapacity(std::function<Capacity()> capacity)
{
    onCommand(0x25, [capacity](const ScsiRequest& r, ScsiReply& a) {
        const Capacity c = capacity();
        Answer::data(r, a, Scsi::readCapacity10(c.blocks, c.blockSize));
        return true;
    });
    onCommand(0x9E, [capacity](const ScsiRequest& r, ScsiReply& a) {
        // Opcode 0x9E carries a service action in the low five bits of byte 1. Only 0x10 (READ
        // CAPACITY(16)) is answered; other service actions stay unhandled.
        if (r.cdb.size() < 16 || (r.cdb[1] & 0x1F) != 0x10)
            return false;
        const Capacity c = capacity();
        Answer::data(r, a, Scsi::readCapacity16(c.blocks, c.blockSize, c.physicalBlockSize));
        return true;
    });
}

void ScsiDevice::onReads(BlockReader read)
{
    onCommand(0x28, [read](const ScsiRequest& r, ScsiReply& a) {
        // READ(10) has its LBA in bytes 2-5 and its transfer length in bytes 7-8; a CDB shorter
        // than 10 bytes is unhandled.
        return r.cdb.size() >= 10 && read(r, a, Bytes::getBe(r.cdb, 2, 4), static_cast<uint32_t>(Bytes::getBe(r.cdb, 7, 2)));
    });
    onCommand(0x88, [read](const ScsiRequest& r, ScsiReply& a) {
        return r.cdb.size() >= 16 && read(r, a, Bytes::getBe(r.cdb, 2, 8), static_cast<uint32_t>(Bytes::getBe(r.cdb, 10, 4)));
    });
}

bool ScsiDevice::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    if (request.cdb.empty())
        return false;
    const auto handler = m_commands.find(request.cdb[0]);
    return handler != m_commands.end() && handler->second(request, reply);
}

bool ScsiDevice::inquiry(const ScsiRequest& request, ScsiReply& reply)
{
    if (request.cdb.size() < 6)
        return false;
    const bool vital = (request.cdb[1] & 0x01) != 0;
    if (!vital) {
        // Standard data asked for with a non-zero page code is a field error, yet it still counts
        // as handled.
        if (request.cdb[2] != 0)
            Answer::invalidField(reply);
        else
            Answer::data(request, reply, Scsi::standardInquiry(identity(), 96));
        return true;
    }
    const auto page = m_pages.find(request.cdb[2]);
    if (page == m_pages.end())
        return false;
    Answer::data(request, reply, page->second());
    return true;
}

} // namespace Emu
