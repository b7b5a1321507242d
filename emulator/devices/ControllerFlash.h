#pragma once

#include "emulator/devices/FlashImage.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace Emu {

class ControllerModel;

// What a controller keeps of the flash commands it takes: its background activity, the image
// segments it collects and the two firmware images of its ROM, the reset that starts the
// firmware of the active image, the firmware of its cache module, drive carriers and backplane
// microcontrollers, and the NVRAM devices on its I2C bus. The firmware a flash activates goes
// into the controller's model, so that its replies report it from then on. Called under the
// kernel's lock, as every command.
class ControllerFlash {
public:
    static constexpr unsigned RESET_MILLISECONDS = 60000;
    static constexpr uint32_t SEGMENT_BYTES = 16384;
    static constexpr uint32_t NVRAM_BYTES = 256;

    explicit ControllerFlash(ControllerModel& model);

    // Background activity (0x98, 0x99): the parameter of the last pause.
    void pause(uint32_t parameter);
    void resume() { m_paused = false; }
    bool paused() const { return m_paused; }
    uint32_t pauseParameter() const { return m_pauseParameter; }

    // Segments (0xD2), freed (0xD3), written into the active ROM image (0xF7). False for a
    // segment out of sequence or of the wrong length, and for a flash of an incomplete or
    // corrupt image; the collection is dropped then and the ROM keeps what it had.
    bool collect(uint16_t number, uint16_t count, const std::vector<uint8_t>& segment);
    void freeCollected();
    bool writeCollected(uint32_t parameter);
    uint32_t lastFlashParameter() const { return m_flashParameter; }

    // The firmware of the active and the other ROM image; a soft reset (0x40) starts the active
    // one and leaves the controller unready for a while; a toggle (0xFC) makes the other one
    // active for the next reset.
    const std::string& activeImage() const { return m_rom[m_active]; }
    const std::string& otherImage() const { return m_rom[1 - m_active]; }
    void softReset(time_t now);
    void toggleActiveImage() { m_active = 1 - m_active; }
    bool resetting(time_t now) const { return now < m_readyAt; }

    // Whole images for the cache module, a drive's carrier (by drive number) and a
    // backplane's microcontroller (by bus); false for a corrupt image or a missing target.
    bool flashCacheModule(const std::vector<uint8_t>& image);
    bool flashCarrier(unsigned driveNumber, const std::vector<uint8_t>& image);
    bool flashBackplane(unsigned bus, const std::vector<uint8_t>& image);
    const std::string& cacheModuleFirmware() const { return m_cacheModule; }
    std::string carrierFirmware(unsigned driveNumber) const;

    // NVRAM devices by I2C id: a write keeps a well-formed image whole, a read gives the first
    // 256 bytes.
    bool hasNvram(uint8_t id) const { return m_nvram.count(id) != 0; }
    bool writeNvram(uint8_t id, const std::vector<uint8_t>& image);
    std::vector<uint8_t> readNvram(uint8_t id) const;

    // Commands refused for their sequence or content.
    unsigned refusals() const { return m_refusals; }

private:
    bool refuse();

    ControllerModel& m_model;
    bool m_paused = false;
    uint32_t m_pauseParameter = 0;
    std::vector<uint8_t> m_collected;
    uint16_t m_segments = 0;      // announced count; 0: no collection under way
    uint16_t m_nextSegment = 1;
    bool m_collectionBroken = false;
    uint32_t m_flashParameter = 0;
    std::string m_rom[2];
    int m_active = 0;
    time_t m_readyAt = 0;
    std::string m_cacheModule;
    std::map<unsigned, std::string> m_carriers;
    std::map<uint8_t, std::vector<uint8_t>> m_nvram;
    unsigned m_refusals = 0;
};

} // namespace Emu
