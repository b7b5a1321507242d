/*
 * Keeps the boot-device order as static state in two parts. The first is up to 16 one-byte
 * positions read from the TVHIPL system record. The second is a map of IPL entries decoded from
 * the 64 KiB BIOS image at 0xF0000, starting just after the "$IPL" marker. LoadBootDevices fills
 * both once and marks them valid. SetFirstBootDevice moves a position to the front, writes the
 * record and clears the valid flag, so the next call reloads. GetBootDeviceOrder translates
 * positions into entry type texts through GetIplEntry.
 */
#include "sysmod/boot/BootOrder.h"

#include "sysmod/boot/BootRecordStore.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/OsNode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* const DEVICE_ORDER_RECORD = "TVHIPL";
const char IPL_MARKER[] = {'$', 'I', 'P', 'L'};
const std::size_t IPL_ENTRY_SIZE = 16;

typedef Core::SysMod::IPLTable::_IPL_TABLE_ENTRY IplEntry;

// The map is filled on first call and never changes after that. Types 0x06 and 0x80 map to the
// same text.
const Common::map<unsigned char, std::string>& DeviceTypeTexts()
{
    static Common::map<unsigned char, std::string> texts;
    if (texts.empty()) {
        const std::pair<unsigned char, const char*> rows[] = {
            {0x00, "ATTR_VALUE_BOOT_DEVICE_ORDER_RESERVED"},
            {0x01, "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"},
            {0x02, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"},
            {0x03, "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"},
            {0x04, "ATTR_VALUE_BOOT_DEVICE_ORDER_PCMCIA"},
            {0x05, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},
            {0x06, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
            {0x10, "ATTR_VALUE_BOOT_DEVICE_ORDER_TVXCONTROLLER"},
            {0x80, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
            {0xFF, "ATTR_VALUE_BOOT_DEVICE_ORDER_UNKNOWN_DEVICE"},
        };
        for (const auto& row : rows)
            texts[row.first] = row.second;
    }
    return texts;
}

// The zero-terminated text at offset, cut at the end of the image.
std::string ImageText(const std::vector<std::uint8_t>& image, std::size_t offset)
{
    // An offset at or past the end of the image gives an empty text. With no zero byte, the text
    // runs to the image's end.
    if (offset >= image.size())
        return std::string();
    const std::uint8_t* start = image.data() + offset;
    const std::uint8_t* end = std::find(start, image.data() + image.size(), 0);
    return std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(end - start));
}

// The caller must make sure all 16 bytes from offset lie inside the image.
IplEntry DecodeIplEntry(const std::vector<std::uint8_t>& image, std::size_t offset)
{
    const std::uint8_t* raw = image.data() + offset;
    IplEntry entry;
    entry.deviceType = BlockBytes::little16(raw);
    entry.locationByte = raw[11];
    entry.locationBits = static_cast<std::uint8_t>(raw[10] >> 3);
    // Bit 2 of byte 10 is kept in neither field.
    entry.lowLocationBits = static_cast<std::uint8_t>(raw[10] & 0x03);
    // Only the low byte picks the text; for example, device type 0x0102 gives the text for 0x02.
    entry.typeText = Core::SysMod::BootOrder::DeviceTypeText(static_cast<std::uint8_t>(entry.deviceType & 0xFF));
    // Bytes 8-9 hold the offset, within the image, of the entry's zero-terminated description.
    entry.description = ImageText(image, BlockBytes::little16(raw + 8));
    return entry;
}

} // namespace

namespace Core {
namespace SysMod {

// Only position 0 is marked empty; the other 15 start as zero.
std::uint8_t BootOrder::m_JRVIPLTable[BootOrder::POSITION_COUNT] = {BootOrder::EMPTY_POSITION};
std::int32_t BootOrder::m_JRVIPLTableLength = BootOrder::POSITION_COUNT;
bool BootOrder::m_bootDevicesTableValid = false;
std::string BootOrder::m_bootDevices[BootOrder::POSITION_COUNT];
Common::map<std::uint32_t, IPLTable::_IPL_TABLE_ENTRY> BootOrder::m_systemIPLTable;

void BootOrder::Reset()
{
    std::memset(m_JRVIPLTable, 0, sizeof m_JRVIPLTable);
    m_JRVIPLTable[0] = EMPTY_POSITION;
    m_JRVIPLTableLength = POSITION_COUNT;
    m_bootDevicesTableValid = false;
    m_systemIPLTable.clear();
}

// Clamps the stored length to 0..16, so a negative or oversized length cannot reach past the
// table.
int BootOrder::PositionsInUse()
{
    return std::max(0, std::min<std::int32_t>(m_JRVIPLTableLength, POSITION_COUNT));
}

std::string BootOrder::DeviceTypeText(std::uint8_t type)
{
    const Common::map<unsigned char, std::string>& texts = DeviceTypeTexts();
    Common::map<unsigned char, std::string>::const_iterator found = texts.find(type);
    return found != texts.end() ? found->second : std::string();
}

void BootOrder::LoadBootDevices()
{
    if (m_bootDevicesTableValid)
        return;
    // The length is set to the table's full size before the read so that the read knows how much
    // room there is. The read's result is ignored, so on failure the table keeps whatever it held
    // before.
    m_JRVIPLTableLength = POSITION_COUNT;
    ReadBootRecord(DEVICE_ORDER_RECORD, m_JRVIPLTable, &m_JRVIPLTableLength);
    if (m_JRVIPLTableLength > POSITION_COUNT)
        m_JRVIPLTableLength = POSITION_COUNT;
    LoadSystemIplTable();
    m_bootDevicesTableValid = true;
}

void BootOrder::LoadSystemIplTable()
{
    // A failed memory read or a missing marker returns without touching the map, which may still
    // hold entries from an earlier load.
    std::vector<std::uint8_t> image(BIOS_IMAGE_LENGTH);
    if (!ReadPhysicalMemory(BIOS_IMAGE_ADDRESS, image.data(), image.size()))
        return;
    const std::uint8_t* marker = std::search(image.data(), image.data() + image.size(), IPL_MARKER,
                                             IPL_MARKER + sizeof IPL_MARKER);
    if (marker == image.data() + image.size())
        return;
    const std::size_t table = static_cast<std::size_t>(marker - image.data()) + sizeof IPL_MARKER;
    for (std::uint32_t k = 0; k < POSITION_COUNT; ++k) {
        const std::size_t offset = table + k * IPL_ENTRY_SIZE;
        // Decoding stops at the first entry whose 16-bit type is zero, at an entry that would run
        // past the image, or after 16 entries.
        if (offset + IPL_ENTRY_SIZE > image.size() || BlockBytes::little16(image.data() + offset) == 0)
            break;
        m_systemIPLTable[k] = DecodeIplEntry(image, offset);
    }
}

IPLTable::_IPL_TABLE_ENTRY& BootOrder::GetIplEntry(std::uint32_t index)
{
    // An index past the end gives the last entry; for example, with 3 entries, index 7 gives entry
    // 2.
    const std::uint32_t count = m_systemIPLTable.size();
    return m_systemIPLTable[count > index ? index : count - 1];
}

void BootOrder::MoveIplEntryToFront(std::uint8_t position)
{
    if (position >= POSITION_COUNT)
        return;
    std::uint8_t reordered[POSITION_COUNT] = {};
    // The chosen position goes first and the rest keep their order. For example, positions
    // [A,B,C,D] with position 2 become [C,A,B,D]. Only the positions in use are copied back.
    reordered[0] = m_JRVIPLTable[position];
    int next = 1;
    for (int old = 0; old < POSITION_COUNT; ++old) {
        if (old != position)
            reordered[next++] = m_JRVIPLTable[old];
    }
    std::memcpy(m_JRVIPLTable, reordered, static_cast<std::size_t>(PositionsInUse()));
}

bool BootOrder::SetFirstBootDevice(const std::string& typeText)
{
    LoadBootDevices();
    // Only the first position whose entry's type text matches is moved. When none matches, nothing
    // is written and false is returned.
    for (int q = 0; q < PositionsInUse(); ++q) {
        if (std::string(GetIplEntry(m_JRVIPLTable[q]).typeText) == typeText) {
            MoveIplEntryToFront(static_cast<std::uint8_t>(q));
            const bool written = WriteBootRecord(DEVICE_ORDER_RECORD, m_JRVIPLTable, &m_JRVIPLTableLength);
            // Cleared so the next call rereads the record instead of trusting the table in memory.
            m_bootDevicesTableValid = false;
            return written;
        }
    }
    return false;
}

void BootOrder::GetBootDeviceOrder(Common::list<std::string>& order)
{
    LoadBootDevices();
    // Empty positions are skipped. Texts are added to the end of order without clearing it first.
    for (int q = 0; q < PositionsInUse(); ++q) {
        if (m_JRVIPLTable[q] != EMPTY_POSITION)
            order.push_back(GetIplEntry(m_JRVIPLTable[q]).typeText);
    }
}

} // namespace SysMod
} // namespace Core
