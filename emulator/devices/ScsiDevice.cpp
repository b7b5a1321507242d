#include "emulator/devices/ScsiDevice.h"

#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/Sense.h"

namespace Emu {

ScsiDevice::ScsiDevice()
{
    onCommand(0x00, [](const ScsiRequest&, ScsiReply& reply) { // TEST UNIT READY
        reply.status = 0;
        return true;
    });
    onCommand(0x03, [](const ScsiRequest& request, ScsiReply& reply) { // REQUEST SENSE: nothing pending
        const bool descriptorFormat = request.cdb.size() > 1 && (request.cdb[1] & 0x01) != 0;
        Answer::data(request, reply, descriptorFormat ? Sense::descriptor(0, 0, 0) : Sense::fixed(0, 0, 0));
        return true;
    });
    onCommand(0x12, [this](const ScsiRequest& request, ScsiReply& reply) { return inquiry(request, reply); });
    onVpdPage(0x00, [this] {
        std::vector<uint8_t> pages;
        for (const auto& page : m_pages)
            pages.push_back(page.first);
        return Scsi::supportedVpdPages(identity().type, pages);
    });
}

void ScsiDevice::onCommand(uint8_t opcode, Handler handler)
{
    m_commands[opcode] = std::move(handler);
}

void ScsiDevice::onVpdPage(uint8_t page, PageBuilder builder)
{
    m_pages[page] = std::move(builder);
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
