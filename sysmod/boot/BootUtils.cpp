/*
 * Keeps the boot-controller order as a static 256-byte table of 8-byte records, with its length,
 * read once from the TVHORD system record. Every change writes the table back, clears the valid
 * flag and calls LoadRecords again, so the table in memory shows what was actually stored.
 * MakeFirstBootRecord finds a record, moves it to the front, writes the table and then checks the
 * reread table. AddRecord works on the table as it is held now, without loading it first, and
 * appends at the next 8-byte slot.
 */
#include "sysmod/boot/BootUtils.h"

#include "sysmod/boot/BootRecordStore.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/boot/EfiVariables.h"
#include "sysmod/boot/SystemRomInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const CONTROLLER_ORDER_RECORD = "TVHORD";
const std::uint8_t ADDED_MARK = 1;
// A second record carrying this identifier keeps its place behind the new first one.
const std::uint8_t PINNED_SECOND_IDENTIFIER[4] = {0x0E, 0x11, 0xFF, 0xFF};

} // namespace

namespace Core {
namespace SysMod {

std::uint8_t BootUtils::m_records[BootUtils::TABLE_SIZE] = {};
std::int32_t BootUtils::m_recordsLength = BootUtils::TABLE_SIZE;
bool BootUtils::m_bRecordsValid = false;

// Without records, the table is zeroed and left invalid, so the next use reads the stored record.
// With records, all 256 bytes are copied from the pointer.
void BootUtils::Reset(const std::uint8_t* records, std::int32_t length)
{
    std::memset(m_records, 0, sizeof m_records);
    if (records != nullptr)
        std::memcpy(m_records, records, TABLE_SIZE);
    m_recordsLength = length;
    m_bRecordsValid = records != nullptr;
}

// Whole records within the table, whatever the length says.
int BootUtils::RecordsInUse()
{
    // For example, a length of 20 gives 2 whole records and a negative length gives 0.
    return std::max(0, std::min<std::int32_t>(m_recordsLength, TABLE_SIZE)) / RECORD_SIZE;
}

void BootUtils::LoadRecords()
{
    if (m_bRecordsValid)
        return;
    // The read's result is ignored; on failure, the table's previous bytes and the full length
    // remain.
    m_recordsLength = TABLE_SIZE;
    ReadBootRecord(CONTROLLER_ORDER_RECORD, m_records, &m_recordsLength);
    if (m_recordsLength > TABLE_SIZE)
        m_recordsLength = TABLE_SIZE;
    m_bRecordsValid = true;
}

bool BootUtils::IsFirstBootRecord(std::uint8_t type, std::uint32_t identifier)
{
    LoadRecords();
    if (m_recordsLength <= 0)
        return false;
    // Bytes 0-3 of the first record hold the big-endian identifier and byte 4 holds the type.
    return m_records[4] == type && BlockBytes::big32(m_records) == identifier;
}

int BootUtils::FindRecord(std::uint8_t type, std::uint32_t identifier)
{
    LoadRecords();
    for (int index = 0; index < RecordsInUse(); ++index) {
        const std::uint8_t* record = Record(index);
        if (record[4] == type && BlockBytes::big32(record) == identifier)
            return index;
    }
    return -1;
}

bool BootUtils::MakeFirstBootRecord(std::uint8_t type, std::uint32_t identifier)
{
    const int index = FindRecord(type, identifier);
    if (index < 0) {
        LoadRecords();
        return false;
    }
    // A record that is already first is not written again; the table is only checked.
    if (index == 0) {
        LoadRecords();
        return IsFirstBootRecord(type, identifier);
    }
    MoveRecordToFront(static_cast<std::uint8_t>(index));
    // Success needs both a successful write and a reread table that has the record first.
    const bool written = WriteBootRecord(CONTROLLER_ORDER_RECORD, m_records, &m_recordsLength);
    m_bRecordsValid = false;
    LoadRecords();
    return written && IsFirstBootRecord(type, identifier);
}

void BootUtils::MoveRecordToFront(std::uint8_t index)
{
    if (index >= RECORD_COUNT)
        return;
    // All 32 positions are rebuilt whatever the length. The chosen record goes first and the
    // others keep their order.
    std::uint8_t reordered[TABLE_SIZE] = {};
    std::memcpy(reordered, Record(index), RECORD_SIZE);
    int position = 1;
    for (int old = 0; old < RECORD_COUNT; ++old) {
        if (old != index)
            std::memcpy(reordered + RECORD_SIZE * position++, Record(old), RECORD_SIZE);
    }
    // Compares the first four bytes of the old second record. If they match, the swap moves that
    // record back to position 1. For example, [A,P,B,C] with index 3 becomes [C,A,P,B], and the
    // swap gives [C,P,A,B].
    if (std::memcmp(Record(1), PINNED_SECOND_IDENTIFIER, sizeof PINNED_SECOND_IDENTIFIER) == 0)
        SwapRecords(reordered + RECORD_SIZE, reordered + 2 * RECORD_SIZE);
    std::memcpy(m_records, reordered, TABLE_SIZE);
}

void BootUtils::SwapRecords(std::uint8_t* first, std::uint8_t* second)
{
    std::uint8_t held[RECORD_SIZE];
    std::memcpy(held, first, RECORD_SIZE);
    std::memcpy(first, second, RECORD_SIZE);
    std::memcpy(second, held, RECORD_SIZE);
}

// The write's result is ignored; the reload shows whatever the store now holds.
void BootUtils::SaveRecords()
{
    m_bRecordsValid = false;
    WriteBootRecord(CONTROLLER_ORDER_RECORD, m_records, &m_recordsLength);
    LoadRecords();
}

void BootUtils::ClearLastRecord()
{
    // A length below one record names no last record.
    if (RecordsInUse() == 0)
        return;
    // The last whole record is zeroed, but the length is kept, so the zeroed slot is still
    // counted.
    std::memset(Record(RecordsInUse() - 1), 0, RECORD_SIZE);
    SaveRecords();
}

std::uint16_t BootUtils::AddRecord(std::uint32_t identifier, std::uint8_t type, std::uint8_t byte5, std::uint8_t byte6)
{
    const int inUse = std::max(0, std::min<std::int32_t>(m_recordsLength, TABLE_SIZE));
    const bool allZero = std::all_of(m_records, m_records + inUse, [](std::uint8_t b) { return b == 0; });
    int index;
    // For a length up to 255, the new record goes in the slot at length/8, and the length ends at
    // that slot's end. For example, a length of 16 gives index 2 and a new length of 24, and a
    // length of 20 also gives index 2 and 24. A full 256-byte table that is entirely zero starts
    // over at slot 0 with length 8. Any other full table returns TABLE_FULL.
    if (m_recordsLength <= TABLE_SIZE - 1) {
        index = std::max(0, m_recordsLength) / RECORD_SIZE;
        m_recordsLength = (index + 1) * RECORD_SIZE;
    } else if (m_recordsLength == TABLE_SIZE && allZero) {
        index = 0;
        m_recordsLength = RECORD_SIZE;
    } else {
        return TABLE_FULL;
    }
    std::uint8_t* record = Record(index);
    BlockBytes::putBig32(record, identifier);
    record[4] = type;
    record[5] = byte5;
    record[6] = byte6;
    // Byte 7 marks the record as added by this program.
    record[7] = ADDED_MARK;
    SaveRecords();
    return static_cast<std::uint16_t>(index);
}

std::int32_t BootUtils::GetFirstRecordId(std::string& text)
{
    LoadRecords();
    // The identifier is read as a signed value, so an identifier with its top bit set is printed
    // as a negative number. For example, bytes 00 00 01 00 give 256 and the text "256".
    const std::int32_t identifier = static_cast<std::int32_t>(BlockBytes::big32(m_records));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", identifier);
    text = digits;
    return identifier;
}

bool BootUtils::IsRomInterfaceAvailable()
{
    // On EFI the library is never loaded.
    if (IsEfiSystem())
        return false;
    return LoadRomInterfaceLibrary();
}

} // namespace SysMod
} // namespace Core
