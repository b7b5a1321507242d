/*
 * Reads and checks a drive's reserved-information area. refresh copies the controller's identify
 * reply, which gives the area's first block and its block count. readBlocks then fills a
 * zero-initialised buffer through readRun, and checkHeader views that buffer as a RISArea. A
 * RISArea holds only a pointer and a size into the reader's buffer, so area() builds a new view
 * each time and every accessor checks against the size read. The calls must run in this order,
 * because readBlocks needs the identify copy and the header check needs the blocks.
 */
#include "operations/info/DriveRISReader.h"

#include "commands/BigEndian.h"
#include "commands/BlockCommands.h"
#include "operations/PhysicalDriveIdentify.h"
#include "schema/PhysicalDrive.h"

#include <zlib.h>

#include <cstring>

namespace Operations {

namespace {

const char SIGNATURE[] = "QVRA_RIS";
const std::size_t CRC_OFFSET = 4;
const std::size_t SIGNATURE_OFFSET = 8;
const std::size_t SIGNATURE_LENGTH = 8;
const std::size_t HEADER_VALUE_OFFSET = 16;
const std::size_t LENGTH_OFFSET = 24;
const std::uint16_t LOWEST_HEADER_VALUE = 9;
const std::uint16_t HIGHEST_HEADER_VALUE = 259;
const std::uint32_t BLOCK = 512;
const std::uint32_t BLOCKS_PER_RUN = 8;
const std::uint64_t LAST_SHORT_LBA = 0xFFFFFFFFull;

// One read of blocks into the area; READ(16) when the read reaches past what READ(10) addresses.
bool readRun(Schema::PhysicalDrive& drive, std::uint64_t lba, std::uint32_t blocks, std::uint8_t* into)
{
    const std::uint32_t length = blocks * BLOCK;
    // The last block decides the command: 8 blocks from 0xFFFFFFFC end at 0x100000003, which is
    // past what READ(10)'s 32-bit address holds, so READ(16) is used.
    if (lba + blocks - 1 > LAST_SHORT_LBA) {
        SCSIRead16 read(lba, into, length, static_cast<std::uint16_t>(BLOCK));
        read.setNoCacheUpdate(true);
        read.setBypassCache(true);
        return read.execute(drive);
    }
    SCSIRead10 read(static_cast<std::uint32_t>(lba), into, length);
    read.setNoCacheUpdate(true);
    read.setBypassCache(true);
    return read.execute(drive);
}

} // namespace

bool RISArea::signatureAndCrcValid() const
{
    // At least 28 bytes are needed so that the length field at bytes 24..27 can be read, and the 8
    // bytes at offset 8 must match the signature.
    if (m_size < LENGTH_OFFSET + 4 || std::memcmp(m_data + SIGNATURE_OFFSET, SIGNATURE, SIGNATURE_LENGTH) != 0)
        return false;
    const std::uint16_t value = ByteOrder::readBigEndian16(m_data + HEADER_VALUE_OFFSET);
    if (value < LOWEST_HEADER_VALUE || value > HIGHEST_HEADER_VALUE)
        return false;
    const std::uint32_t length = ByteOrder::readBigEndian32(m_data + LENGTH_OFFSET);
    // The CRC covers the bytes from offset 8 up to the given length, so a length below 8 or beyond
    // what was read cannot be checked.
    if (length < SIGNATURE_OFFSET || length > m_size)
        return false;
    const uLong crc = crc32(0L, m_data + SIGNATURE_OFFSET, static_cast<uInt>(length - SIGNATURE_OFFSET));
    return crc == ByteOrder::readBigEndian32(m_data + CRC_OFFSET);
}

bool RISArea::headerValid() const
{
    if (!signatureAndCrcValid())
        return false;
    // The drive's record must reach byte 22, the last byte the bay accessor reads: with index 2
    // the record ends at 16416 + 56 + 23 = 16495.
    const std::size_t recordEnd = DRIVE_RECORDS_OFFSET + DRIVE_RECORD_LENGTH * driveIndex() + 23;
    return SERIAL_OFFSET + SERIAL_LENGTH <= m_size && recordEnd <= m_size;
}

std::string RISArea::creatingControllerSerialNumber() const
{
    std::string serial;
    // Stops at the first zero byte or after 16 bytes, whichever comes first.
    for (std::size_t i = 0; i < SERIAL_LENGTH && SERIAL_OFFSET + i < m_size && m_data[SERIAL_OFFSET + i] != 0; ++i)
        serial.push_back(static_cast<char>(m_data[SERIAL_OFFSET + i]));
    return serial;
}

std::uint8_t RISArea::recordByte(std::size_t at) const
{
    const std::size_t where = DRIVE_RECORDS_OFFSET + DRIVE_RECORD_LENGTH * driveIndex() + at;
    // A position outside what was read gives 0 instead of reading past the buffer.
    return where < m_size ? m_data[where] : 0;
}

DriveRISReader::DriveRISReader(Schema::PhysicalDrive& drive)
    : m_valid(false), m_driveIndex(0), m_device(drive.GetSharedThis()), m_drive(drive), m_identify()
{
    refresh();
}

void DriveRISReader::refresh()
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
    sendIdentifyPhysicalDrive(m_drive, m_drive.GetDriveNumber(), reply);
    // A missing or short reply zeroes the copy, so the block count is 0, nothing is read and the
    // header fails.
    if (reply.get() != nullptr && reply.byteSize() >= sizeof m_identify)
        std::memcpy(&m_identify, reply.get(), sizeof m_identify);
    else
        std::memset(&m_identify, 0, sizeof m_identify);
    readBlocks();
    m_valid = checkHeader();
}

std::uint64_t DriveRISReader::getRISStartingLBA() const
{
    return m_identify.dwRISSize != 0 ? m_identify.qwRISStartingLBA : 0;
}

std::uint32_t DriveRISReader::getRISBlockCount() const
{
    return m_identify.dwRISSize;
}

bool DriveRISReader::readBlocks()
{
    const std::uint32_t count = getRISBlockCount();
    const std::uint64_t lba = getRISStartingLBA();
    m_data.clear();
    bool complete = true;
    // An area past the largest one kept, or one that would run off the end of the block
    // numbers, is left unread: its header then fails.
    if (count <= MAX_AREA_BLOCKS && lba <= ~0ull - count) {
        m_data.assign(static_cast<std::size_t>(count) * BLOCK, 0);
        // Runs of 8 are used only when 8 divides the count evenly, else one block per read: 8192
        // blocks take 1024 reads, and 9 blocks take 9 reads.
        const std::uint32_t run = count % BLOCKS_PER_RUN == 0 ? BLOCKS_PER_RUN : 1;
        for (std::uint32_t done = 0; done < count; done += run) {
            // After a failed read, reading stops and the remaining blocks stay zero-filled.
            if (!readRun(m_drive, lba + done, run, m_data.data() + static_cast<std::size_t>(done) * BLOCK)) {
                complete = false;
                break;
            }
        }
    }
    // The drive index is the area's first byte, and it is kept even when the header later fails.
    m_driveIndex = m_data.empty() ? 0 : m_data[0];
    return complete;
}

bool DriveRISReader::checkHeader() const
{
    return area().headerValid();
}

} // namespace Operations
