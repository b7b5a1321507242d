/*
 * Keeps the flash state of one emulated controller: two ROM images with an active index, a
 * segmented image collection, firmware for the cache module, drive carriers and backplanes, and
 * NVRAM images by I2C id. Segments pass through collect and end in writeCollected, which puts the
 * new version into the active slot. softReset then hands the active version to the
 * ControllerModel. Every refusing path goes through refuse, which counts the refusal and returns
 * false.
 */
#include "emulator/devices/ControllerFlash.h"

#include "emulator/devices/ControllerModel.h"

#include <cstdlib>

namespace Emu {

namespace {

const uint8_t FIRST_NVRAM_ID = 4;
const uint8_t FAMILY_NVRAM_ID = 8;
const char* const CARRIER_FIRMWARE = "C100";
const char* const NVRAM_CONTENTS = "N100";

} // namespace

ControllerFlash::ControllerFlash(ControllerModel& model) : m_model(model)
{
    m_rom[0] = m_rom[1] = model.config().firmware;
    m_cacheModule = model.config().cache.firmware;
    for (const PhysicalDevice& p : model.devices())
        if (p.kind == PhysicalDevice::Drive)
            m_carriers[p.number] = CARRIER_FIRMWARE;
    for (uint8_t bus = 0; bus < 2; ++bus) {
        const Model::Enclosure* e = model.enclosureOnBus(bus);
        if (e != nullptr && e->bays != 0)
            m_nvram[static_cast<uint8_t>(FIRST_NVRAM_ID + bus)] = Flash::makeImage(NVRAM_CONTENTS, NVRAM_BYTES, bus);
    }
    // A controller of this firmware family also carries an NVRAM device at id 8.
    if (model.family() == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL")
        m_nvram[FAMILY_NVRAM_ID] = Flash::makeImage(NVRAM_CONTENTS, NVRAM_BYTES, FAMILY_NVRAM_ID);
}

bool ControllerFlash::refuse()
{
    ++m_refusals;
    return false;
}

void ControllerFlash::pause(uint32_t parameter)
{
    m_paused = true;
    m_pauseParameter = parameter;
}

void ControllerFlash::freeCollected()
{
    m_collected.clear();
    m_segments = 0;
    m_nextSegment = 1;
    m_collectionBroken = false;
}

bool ControllerFlash::collect(uint16_t number, uint16_t count, const std::vector<uint8_t>& segment)
{
    // A collection starts only with segment 1 and never right after a broken one, so after a break
    // freeCollected must run before a new segment 1 is taken.
    const bool starts = number == 1 && m_segments == 0 && !m_collectionBroken;
    const bool continues = m_segments != 0 && count == m_segments && number == m_nextSegment;
    const bool last = number == count;
    // Every segment but the last must be exactly 16384 bytes and the last from 1 to 16384. With
    // count 3, a segment 2 of 10000 bytes is refused and breaks the collection.
    const bool lengthFits = last ? !segment.empty() && segment.size() <= SEGMENT_BYTES : segment.size() == SEGMENT_BYTES;
    if (count == 0 || (!starts && !continues) || !lengthFits) {
        freeCollected();
        m_collectionBroken = true;
        return refuse();
    }
    m_segments = count;
    m_nextSegment = static_cast<uint16_t>(number + 1);
    m_collected.insert(m_collected.end(), segment.begin(), segment.end());
    return true;
}

bool ControllerFlash::writeCollected(uint32_t parameter)
{
    // Whole means every announced segment arrived: with count 3, m_nextSegment must have reached
    // 4.
    const bool whole = m_segments != 0 && m_nextSegment == static_cast<uint32_t>(m_segments) + 1;
    std::string version;
    const bool valid = whole && Flash::readImage(m_collected, version);
    freeCollected();
    if (!valid)
        return refuse();
    m_flashParameter = parameter;
    // The image being replaced moves into the other slot, so after a flash the other slot holds
    // the previously active firmware.
    m_rom[1 - m_active] = m_rom[m_active];
    m_rom[m_active] = version;
    return true;
}

void ControllerFlash::softReset(time_t now)
{
    m_model.setFirmware(m_rom[m_active]);
    // Integer division turns 60000 ms into 60 seconds before resetting() turns false.
    m_readyAt = now + static_cast<time_t>(RESET_MILLISECONDS / 1000);
    m_paused = false;
    freeCollected();
}

bool ControllerFlash::flashCacheModule(const std::vector<uint8_t>& image)
{
    std::string version;
    if (m_model.config().cache.mb == 0 || !Flash::readImage(image, version))
        return refuse();
    m_cacheModule = version;
    return true;
}

bool ControllerFlash::flashCarrier(unsigned driveNumber, const std::vector<uint8_t>& image)
{
    std::string version;
    const auto carrier = m_carriers.find(driveNumber);
    if (carrier == m_carriers.end() || !Flash::readImage(image, version))
        return refuse();
    carrier->second = version;
    return true;
}

std::string ControllerFlash::carrierFirmware(unsigned driveNumber) const
{
    const auto carrier = m_carriers.find(driveNumber);
    return carrier != m_carriers.end() ? carrier->second : std::string();
}

bool ControllerFlash::flashBackplane(unsigned bus, const std::vector<uint8_t>& image)
{
    std::string version;
    const Model::Enclosure* e = m_model.enclosureOnBus(bus);
    if (e == nullptr || !e->picFirmware || !Flash::readImage(image, version))
        return refuse();
    // The version text is read as a decimal number and only its low 8 bits are kept, so "300"
    // becomes 44 and non-numeric text becomes 0.
    m_model.setBackplaneFirmware(bus, static_cast<unsigned>(std::strtoul(version.c_str(), nullptr, 10)) & 0xFF);
    return true;
}

bool ControllerFlash::writeNvram(uint8_t id, const std::vector<uint8_t>& image)
{
    std::string version;
    if (!hasNvram(id) || !Flash::readImage(image, version))
        return refuse();
    // The whole image is stored, not just its version, so a later read returns its raw bytes.
    m_nvram[id] = image;
    return true;
}

std::vector<uint8_t> ControllerFlash::readNvram(uint8_t id) const
{
    // Bytes not written read as 0xFF, and an unknown id yields 256 bytes of 0xFF rather than a
    // failure. A longer image is cut at 256 bytes.
    std::vector<uint8_t> contents(NVRAM_BYTES, 0xFF);
    const auto found = m_nvram.find(id);
    if (found != m_nvram.end())
        std::copy(found->second.begin(), found->second.begin() + std::min<size_t>(NVRAM_BYTES, found->second.size()),
                  contents.begin());
    return contents;
}

} // namespace Emu
