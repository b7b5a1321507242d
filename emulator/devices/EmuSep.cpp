/*
 * Models an enclosure processor that answers SCSI commands from its model, its enclosure and the
 * status of each bay. RECEIVE DIAGNOSTIC and READ BUFFER handlers are registered at construction.
 * The status, configuration and descriptor pages are all built from the same element type list, so
 * their element order matches. takeResets wraps a registered WRITE BUFFER handler so that a
 * successful activation counts a reset, may take the processor away for a set time, and applies a
 * queued identity change once.
 */
#include "emulator/devices/EmuSep.h"

#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"

#include "common/Clock.h"

#include <cstdio>

namespace Emu {

namespace {

const uint32_t GENERATION = 1;
const uint8_t ELEMENT_OK = 0x01;
const uint8_t ELEMENT_CRITICAL = 0x02;
const uint8_t ELEMENT_NONCRITICAL = 0x03;
const uint8_t ELEMENT_NOT_INSTALLED = 0x05;
// A fan that runs: 5,000 rpm in units of 10, at the third lowest of the seven speed codes.
const uint16_t FAN_SPEED = 500;
const uint8_t FAN_SPEED_CODE = 3;
const uint8_t FAIL = 0x40;         // byte 3 of a power supply or cooling element
const uint8_t REQUESTED_ON = 0x20; // byte 3 of a power supply element

std::string numbered(const char* name, size_t index)
{
    char text[40];
    // Numbers count from 1 with two digits: index 0 of "Bay" gives "Bay 01" and index 99 gives
    // "Bay 100".
    std::snprintf(text, sizeof text, "%s %02zu", name, index + 1);
    return text;
}

std::vector<std::string> names(const char* name, size_t count)
{
    std::vector<std::string> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back(numbered(name, i));
    return list;
}

uint8_t stateCode(const std::string& state)
{
    return state == "failed" ? ELEMENT_CRITICAL : state == "absent" ? ELEMENT_NOT_INSTALLED : ELEMENT_OK;
}

// A slot holds a device of that status, or nothing ("").
uint8_t slotCode(const std::string& device)
{
    if (device.empty())
        return ELEMENT_NOT_INSTALLED;
    return device == "failed" ? ELEMENT_CRITICAL : device == "predictive" ? ELEMENT_NONCRITICAL : ELEMENT_OK;
}

} // namespace

EmuSep::EmuSep(const Model::Sep& sep, const std::optional<Model::Enclosure>& enclosure, std::vector<std::string> bays)
    : m_sep(sep), m_enclosure(enclosure), m_bays(std::move(bays))
{
    onIdentityPages([this] { return m_sep.serial; }, [this] { return sasNames(m_sep.sasAddress, m_sep.sasAddress); });
    onCommand(0x1C, [this](const ScsiRequest& r, ScsiReply& a) { return receiveDiagnostic(r, a); });
    onCommand(0x3C, [this](const ScsiRequest& r, ScsiReply& a) { return readBuffer(r, a); });
}

bool EmuSep::gone() const
{
    // A zero return time means no timed reset is pending. Otherwise the processor stays gone until
    // the clock reaches that time.
    return m_backAt != 0 && Common::Clock::current().now() < m_backAt;
}

bool EmuSep::scsi(const ScsiRequest& request, ScsiReply& reply)
{
    if (!gone())
        return ScsiDevice::scsi(request, reply);
    // While gone, every command, identification included, gets the absent answer and never reaches
    // the registered handlers.
    Answer::absent(reply);
    return true;
}

void EmuSep::takeResets()
{
    // Only a WRITE BUFFER handler that is already registered can be wrapped; without one, no
    // resets are ever counted.
    const Handler download = commandHandler(0x3B);
    if (!download)
        return;
    onCommand(0x3B, [this, download](const ScsiRequest& request, ScsiReply& reply) {
        const bool handled = download(request, reply);
        // Activation is mode 0x0F in the low five bits of CDB byte 1. Only such a command that was
        // handled and ended with good status resets the processor.
        const bool activation = request.cdb.size() > 1 && (request.cdb[1] & 0x1F) == 0x0F;
        if (handled && activation && reply.status == 0 && reply.commandStatus == 0) {
            ++m_resets;
            m_paused = false;
            if (m_sep.resetSeconds != 0)
                m_backAt = Common::Clock::current().now() + m_sep.resetSeconds;
            comeBack();
        }
        return handled;
    });
}

void EmuSep::comeBack()
{
    if (!m_return)
        return;
    // The queued return is used once and then cleared, so a later reset leaves the processor
    // unchanged unless another return is queued.
    const SepReturn how = *m_return;
    m_return.reset();
    m_sep.sasAddress = shiftedId(m_sep.sasAddress, how.idShift);
    if (!how.product.empty())
        m_sep.product = how.product;
    if (m_returnHook)
        m_returnHook(how);
}

uint64_t shiftedId(uint64_t id, int shift)
{
    // Only the last byte changes, and it wraps: an id ending 0xFE with shift 3 ends 0x01, and one
    // ending 0x00 with shift -1 ends 0xFF.
    return (id & ~uint64_t(0xFF)) | static_cast<uint8_t>(static_cast<int>(id & 0xFF) + shift);
}

Scsi::Identity EmuSep::identity() const
{
    Scsi::Identity id;
    id.type = Scsi::ENCLOSURE;
    id.vendor = m_sep.vendor;
    id.product = m_sep.product;
    id.revision = m_sep.firmware;
    id.enclosureServices = true;
    return id;
}

std::vector<Ses::ElementType> EmuSep::elementTypes() const
{
    std::vector<Ses::ElementType> types;
    // Bays come first and the processor last. Supplies, fans and sensors appear only when the
    // enclosure has some, so elementStatus reads the enclosure only when it exists.
    types.push_back({Ses::ARRAY_DEVICE_SLOT, "Drive Bays", "Drive Bays", names("Bay", m_bays.size())});
    const size_t supplies = m_enclosure ? m_enclosure->psu.size() : 0;
    const size_t fans = m_enclosure ? m_enclosure->fans.size() : 0;
    const size_t sensors = m_enclosure ? m_enclosure->temperaturesC.size() : 0;
    if (supplies != 0)
        types.push_back({Ses::POWER_SUPPLY, "Power Supplies", "Power Supplies", names("Power Supply", supplies)});
    if (fans != 0)
        types.push_back({Ses::COOLING, "Fans", "Fans", names("Fan", fans)});
    if (sensors != 0)
        types.push_back({Ses::TEMPERATURE_SENSOR, "Temperature Sensors", "Temperature Sensors", names("Sensor", sensors)});
    types.push_back({Ses::ENCLOSURE_SERVICES_CONTROLLER, "Enclosure Processor", "Enclosure Processor", {"Processor 01"}});
    return types;
}

std::vector<uint8_t> EmuSep::statusPage() const
{
    std::vector<uint8_t> page(8, 0);
    page[0] = 0x02;
    Bytes::putBe(page, 4, GENERATION, 4);
    for (const Ses::ElementType& t : elementTypes()) {
        page.insert(page.end(), {0, 0, 0, 0}); // overall element
        for (size_t i = 0; i < t.elements.size(); ++i) {
            const std::vector<uint8_t> element = elementStatus(t.type, i);
            page.insert(page.end(), element.begin(), element.end());
        }
    }
    // The length leaves out the first four bytes. For example, two bays and no enclosure give 8 +
    // 4 + 8 + 4 + 4 = 28 bytes and a length of 24.
    Bytes::putBe(page, 2, page.size() - 4, 2);
    return page;
}

// One element's four status bytes: the common status first, then what its type carries.
std::vector<uint8_t> EmuSep::elementStatus(uint8_t type, size_t index) const
{
    std::vector<uint8_t> element = {ELEMENT_OK, 0, 0, 0};
    switch (type) {
    case Ses::ARRAY_DEVICE_SLOT:
        element[0] = slotCode(m_bays[index]);
        break;
    case Ses::POWER_SUPPLY:
        element[0] = stateCode(m_enclosure->psu[index]);
        // A working supply reports requested on, a failed one its fail bit, and an absent one
        // neither.
        element[3] = element[0] == ELEMENT_OK ? REQUESTED_ON : element[0] == ELEMENT_CRITICAL ? FAIL : 0;
        break;
    case Ses::COOLING:
        element[0] = stateCode(m_enclosure->fans[index]);
        if (element[0] == ELEMENT_OK) {
            Bytes::putBe(element, 1, FAN_SPEED, 2);
            element[3] = FAN_SPEED_CODE;
        } else if (element[0] == ELEMENT_CRITICAL) {
            element[3] = FAIL; // stopped
        }
        break;
    case Ses::TEMPERATURE_SENSOR:
        // A reading of 35 degrees is sent as 55, and the common status byte stays OK for every
        // sensor.
        element[2] = static_cast<uint8_t>(m_enclosure->temperaturesC[index] + 20); // offset by 20 degrees
        break;
    default:
        break;
    }
    return element;
}

bool EmuSep::receiveDiagnostic(const ScsiRequest& request, ScsiReply& reply) const
{
    if (request.cdb.size() < 6)
        return false;
    // The page code is only valid with bit 0 of byte 1 set; without it the command is an invalid
    // field.
    if ((request.cdb[1] & 0x01) == 0) {
        Answer::invalidField(reply);
        return true;
    }
    const Ses::EnclosureIdentity enclosure{m_sep.sasAddress, m_sep.vendor, m_sep.product, m_sep.firmware};
    switch (request.cdb[2]) {
    case 0x00:
        Answer::data(request, reply, {0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x02, 0x07});
        return true;
    case 0x01:
        Answer::data(request, reply, Ses::configurationPage(enclosure, elementTypes(), GENERATION));
        return true;
    case 0x02:
        Answer::data(request, reply, statusPage());
        return true;
    case 0x07:
        Answer::data(request, reply, Ses::elementDescriptorPage(elementTypes(), GENERATION));
        return true;
    default:
        Answer::invalidField(reply);
        return true;
    }
}

bool EmuSep::readBuffer(const ScsiRequest& request, ScsiReply& reply) const
{
    // Only mode 1, in the low five bits of byte 1, is served; the buffer id is in byte 2.
    if (request.cdb.size() < 10 || (request.cdb[1] & 0x1F) != 0x01) {
        Answer::invalidField(reply);
        return true;
    }
    const uint32_t asked = Answer::allocationLength(request);
    switch (request.cdb[2]) {
    case 0xD0:
        // A request for fewer than 164 bytes gets the chip revision. A longer one gets three
        // sub-component versions, all carrying the same firmware.
        if (asked < 164) {
            Answer::data(request, reply, Ses::expanderChipRevision(m_sep.chipRevision));
            return true;
        }
        Answer::data(request, reply,
                     Ses::subcomponentVersions({{0, m_sep.firmware}, {1, m_sep.firmware},
                                                {6, m_sep.firmware}}));
        return true;
    case 0x20:
    case 0x01: {
        Ses::SubcomponentRecords records;
        records.serial = m_sep.serial;
        records.boardSerial = m_sep.serial + (request.cdb[2] == 0x20 ? "IO" : "BP");
        records.partNumber = request.cdb[2] == 0x20 ? "QVE-IOM-01" : "QVE-BPL-01";
        records.log = true;
        Answer::data(request, reply, Ses::subcomponentArea(records));
        return true;
    }
    default:
        Answer::invalidField(reply);
        return true;
    }
}

} // namespace Emu
