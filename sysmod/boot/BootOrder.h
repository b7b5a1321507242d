#pragma once

#include "common/Containers.h"
#include "common/NoCaseString.h"

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

// The BIOS's list of boot devices, marked "$IPL" in its ROM image.
class IPLTable {
public:
    // One 16-byte entry of the image's table, little-endian.
    struct _IPL_TABLE_ENTRY {
        std::uint16_t deviceType = 0;     // bytes 0-1
        std::uint8_t locationByte = 0;    // byte 11
        std::uint8_t locationBits = 0;    // bits 7-3 of byte 10
        std::uint8_t lowLocationBits = 0; // bits 1-0 of byte 10
        NoCaseString typeText;            // by the low byte of the device type
        NoCaseString description;         // the text at the 16-bit image offset in bytes 8-9
    };
};

// The boot-device order: up to 16 positions kept in the system record TVHIPL, each the index
// of an entry of the BIOS's IPL table (0xFF: empty), and the entries read from the BIOS image.
class BootOrder {
public:
    static constexpr int POSITION_COUNT = 16;
    static constexpr std::uint8_t EMPTY_POSITION = 0xFF;
    static constexpr std::uint64_t BIOS_IMAGE_ADDRESS = 0xF0000;
    static constexpr std::uint32_t BIOS_IMAGE_LENGTH = 0x10000;

    static void LoadBootDevices();
    static void LoadSystemIplTable();
    static IPLTable::_IPL_TABLE_ENTRY& GetIplEntry(std::uint32_t index);
    // A position outside the 16 changes nothing.
    static void MoveIplEntryToFront(std::uint8_t position);
    static bool SetFirstBootDevice(const std::string& typeText);
    static void GetBootDeviceOrder(Common::list<std::string>& order);

    // The text of a device-type byte; empty for a byte the table does not name.
    static std::string DeviceTypeText(std::uint8_t type);

    // Back to the start-up state, for tests.
    static void Reset();
    static const std::uint8_t* Positions() { return m_JRVIPLTable; }
    static const Common::map<std::uint32_t, IPLTable::_IPL_TABLE_ENTRY>& SystemIplTable() { return m_systemIPLTable; }

private:
    static int PositionsInUse();

    static std::uint8_t m_JRVIPLTable[POSITION_COUNT];
    static std::int32_t m_JRVIPLTableLength;
    static bool m_bootDevicesTableValid;
    static std::string m_bootDevices[POSITION_COUNT];
    static Common::map<std::uint32_t, IPLTable::_IPL_TABLE_ENTRY> m_systemIPLTable;
};

} // namespace SysMod
} // namespace Core
