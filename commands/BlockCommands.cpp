/*
 * Builds SCSI CDBs for reading capacity and for block reads and writes. Each constructor hands
 * CdbCommand the CDB length, the data direction, the buffer and its byte length, then writes the
 * opcode, the big-endian LBA and any count into m_cdb. After the transfer, the capacity commands'
 * decode turns the reply's fields to host order in place. The 16-byte transfer keeps its block
 * size so that send can refuse a size of 0 before the base send runs.
 */
#include "commands/BlockCommands.h"

#include "commands/BigEndian.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t READ_CAPACITY_10 = 0x25;
const std::uint8_t SERVICE_ACTION_IN_16 = 0x9E;
const std::uint8_t READ_CAPACITY_16 = 0x10;
const std::uint32_t CAPACITY_10_LENGTH = 8;
const std::uint32_t CAPACITY_16_LENGTH = 32;
const std::uint8_t READ_10 = 0x28;
const std::uint8_t WRITE_10 = 0x2A;
const std::uint8_t READ_16 = 0x88;
const std::uint8_t WRITE_16 = 0x8A;
const unsigned BLOCK_SHIFT_512 = 9;

} // namespace

SCSIReadCapacity10::SCSIReadCapacity10(const std::uint32_t& lba, void* buffer)
    : CdbCommand(10, DIRECTION_IN, buffer, CAPACITY_10_LENGTH)
{
    m_cdb[0] = READ_CAPACITY_10;
    // The LBA fills bytes 2 to 5, most significant byte first.
    ByteOrder::writeBigEndian32(m_cdb + 2, lba);
}

bool SCSIReadCapacity10::decode()
{
    ByteOrder::convertFromBigEndian32(reply());
    ByteOrder::convertFromBigEndian32(reply() + 4);
    return true;
}

SCSIReadCapacity16::SCSIReadCapacity16(const std::uint64_t& lba, void* buffer)
    : CdbCommand(16, DIRECTION_IN, buffer, CAPACITY_16_LENGTH)
{
    m_cdb[0] = SERVICE_ACTION_IN_16;
    m_cdb[1] = READ_CAPACITY_16;
    ByteOrder::writeBigEndian64(m_cdb + 2, lba);
    // Bytes 10 to 13 carry the allocation length, 32, which is the same length as the buffer
    // handed to the base.
    ByteOrder::writeBigEndian32(m_cdb + 10, CAPACITY_16_LENGTH);
}

bool SCSIReadCapacity16::decode()
{
    ByteOrder::convertFromBigEndian64(reply());
    ByteOrder::convertFromBigEndian32(reply() + 8);
    return true;
}

BlockTransfer10::BlockTransfer10(bool write, std::uint32_t lba, void* buffer, std::uint32_t length)
    : CdbCommand(10, write ? DIRECTION_OUT : DIRECTION_IN, buffer, length)
{
    m_cdb[0] = write ? WRITE_10 : READ_10;
    ByteOrder::writeBigEndian32(m_cdb + 2, lba);
    // The 16-bit block count is the byte length shifted right by 9: 4096 bytes give 8 blocks.
    ByteOrder::writeBigEndian16(m_cdb + 7, static_cast<std::uint16_t>(length >> BLOCK_SHIFT_512));
}

BlockTransfer16::BlockTransfer16(bool write, std::uint64_t lba, void* buffer, std::uint32_t length,
                                 std::uint16_t blockSize)
    : CdbCommand(16, write ? DIRECTION_OUT : DIRECTION_IN, buffer, length), m_blockSize(blockSize)
{
    m_cdb[0] = write ? WRITE_16 : READ_16;
    ByteOrder::writeBigEndian64(m_cdb + 2, lba);
    if (blockSize != 0)
        ByteOrder::writeBigEndian32(m_cdb + 10, length / blockSize);
}

bool BlockTransfer16::send(SCSIDevice& device)
{
    // A block size of 0 left the count field unwritten, so such a command returns false here
    // without reaching the device.
    if (m_blockSize == 0)
        return false;
    return CdbCommand::send(device);
}
