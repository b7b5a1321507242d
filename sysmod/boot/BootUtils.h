#pragma once

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

// The boot-controller order: up to 32 records of 8 bytes kept in the system record TVHORD,
// the first naming the controller the server boots from. A record holds a big-endian 32-bit
// identifier (a controller's PCI subsystem id), a type byte (its slot), two bytes of the
// creator's and a last byte of 1 when this program added it. Loaded on first use.
class BootUtils {
public:
    static constexpr int RECORD_SIZE = 8;
    static constexpr int TABLE_SIZE = 256;
    static constexpr int RECORD_COUNT = TABLE_SIZE / RECORD_SIZE;
    static constexpr std::uint16_t TABLE_FULL = 0xFFFF;

    static void LoadRecords();
    static bool IsFirstBootRecord(std::uint8_t type, std::uint32_t identifier);
    // The index of the first matching record, or -1.
    static int FindRecord(std::uint8_t type, std::uint32_t identifier);
    static bool MakeFirstBootRecord(std::uint8_t type, std::uint32_t identifier);
    // An index outside the table's 32 positions changes nothing.
    static void MoveRecordToFront(std::uint8_t index);
    static void SwapRecords(std::uint8_t* first, std::uint8_t* second);
    static void SaveRecords();
    static void ClearLastRecord();
    static std::uint16_t AddRecord(std::uint32_t identifier, std::uint8_t type, std::uint8_t byte5, std::uint8_t byte6);
    static std::int32_t GetFirstRecordId(std::string& text);

    // False on an EFI system without loading anything; otherwise whether the management
    // agent's request library loads.
    static bool IsRomInterfaceAvailable();

    // Back to the start-up state, or to a loaded table of the given bytes, for tests.
    static void Reset(const std::uint8_t* records = nullptr, std::int32_t length = TABLE_SIZE);
    static const std::uint8_t* Records() { return m_records; }
    static std::int32_t RecordsLength() { return m_recordsLength; }

private:
    static int RecordsInUse();
    static std::uint8_t* Record(int index) { return m_records + index * RECORD_SIZE; }

    static std::uint8_t m_records[TABLE_SIZE];
    static std::int32_t m_recordsLength;
    static bool m_bRecordsValid;
};

} // namespace SysMod
} // namespace Core
