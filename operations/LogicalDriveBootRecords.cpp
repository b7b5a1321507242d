#include "operations/LogicalDriveBootRecords.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/LogicalIOCommand.h"
#include "schema/LogicalDriveAttributes.h"
#include "structures/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Operations {

namespace {

typedef std::vector<unsigned char> Block;

const std::size_t SMALLEST_BLOCK = 512;
const std::size_t BOOT_SIGNATURE_OFFSET = 510;
const unsigned char BOOT_SIGNATURE[] = {0x55, 0xAA};
const unsigned char HIDDEN_BOOT_SIGNATURE[] = {0xDE, 0xAD};

const std::uint64_t PRIMARY_GPT_BLOCK = 1;
const std::size_t ALTERNATE_GPT_OFFSET = 32;
const unsigned char GPT_SIGNATURE[] = {'E', 'F', 'I', ' ', 'P', 'A', 'R', 'T'};
const unsigned char HIDDEN_GPT_SIGNATURE[] = {'D', 'E', 'A', 'D', 'D', 'E', 'A', 'D'};

const std::size_t DISK_SIGNATURE_OFFSET = 440;
const std::size_t DISK_SIGNATURE_LENGTH = 4;

// One block of the drive through its block transport.
class DriveBlocks {
public:
    explicit DriveBlocks(Core::Device& logicalDrive)
        : m_device(dynamic_cast<LogicalIODevice*>(&logicalDrive)), m_blockSize(Schema::getLogicalDriveBlockSize(logicalDrive))
    {
    }

    bool usable() const { return m_device && m_blockSize >= SMALLEST_BLOCK; }

    bool read(std::uint64_t lba, Block& block)
    {
        block.assign(m_blockSize, 0);
        return transfer(false, lba, block);
    }

    bool write(std::uint64_t lba, Block& block) { return transfer(true, lba, block); }

private:
    bool transfer(bool write, std::uint64_t lba, Block& block)
    {
        LogicalIOCommand command(write, block.data(), m_blockSize, m_blockSize, lba);
        return command.execute(*m_device);
    }

    LogicalIODevice* m_device;
    unsigned short m_blockSize;
};

template <std::size_t N>
bool holds(const Block& block, std::size_t offset, const unsigned char (&marker)[N])
{
    return block.size() >= offset + N && std::equal(marker, marker + N, block.begin() + offset);
}

template <std::size_t N>
void put(Block& block, std::size_t offset, const unsigned char (&marker)[N])
{
    std::copy(marker, marker + N, block.begin() + offset);
}

// Reads the block; when the marker is at the offset, writes the block back with the
// replacement there. True when it wrote.
template <std::size_t N>
bool replaceMarker(DriveBlocks& drive, std::uint64_t lba, Block& block, std::size_t offset,
                   const unsigned char (&marker)[N], const unsigned char (&replacement)[N])
{
    if (!drive.read(lba, block) || !holds(block, offset, marker))
        return false;
    put(block, offset, replacement);
    drive.write(lba, block);
    return true;
}

void swapBootSignature(Core::Device& logicalDrive, const unsigned char (&from)[2], const unsigned char (&to)[2])
{
    DriveBlocks drive(logicalDrive);
    Block block;
    if (drive.usable())
        replaceMarker(drive, 0, block, BOOT_SIGNATURE_OFFSET, from, to);
}

} // namespace

bool hasBootSignature(Core::Device& logicalDrive)
{
    DriveBlocks drive(logicalDrive);
    Block block;
    return drive.usable() && drive.read(0, block) && holds(block, BOOT_SIGNATURE_OFFSET, BOOT_SIGNATURE);
}

void hideBootSignature(Core::Device& logicalDrive)
{
    swapBootSignature(logicalDrive, BOOT_SIGNATURE, HIDDEN_BOOT_SIGNATURE);
}

void restoreBootSignature(Core::Device& logicalDrive)
{
    swapBootSignature(logicalDrive, HIDDEN_BOOT_SIGNATURE, BOOT_SIGNATURE);
}

void hideGPTHeaders(Core::Device& logicalDrive)
{
    DriveBlocks drive(logicalDrive);
    Block block;
    if (!drive.usable()
        || !replaceMarker(drive, PRIMARY_GPT_BLOCK, block, 0, GPT_SIGNATURE, HIDDEN_GPT_SIGNATURE))
        return;
    std::uint64_t alternate = 0;
    std::memcpy(&alternate, block.data() + ALTERNATE_GPT_OFFSET, sizeof alternate);
    alternate = byteOrder64(alternate);
    if (alternate != 0)
        replaceMarker(drive, alternate, block, 0, GPT_SIGNATURE, HIDDEN_GPT_SIGNATURE);
}

void writeDiskSignature(BMICDevice& controller, const unsigned short& number, bool flag,
                        const std::uint32_t& signature)
{
    const std::uint32_t flagByte = flag ? 0 : 1;
    SenseLogicalDriveCommand<ReadLogicalDriveTrait> read(number, flagByte);
    read.setRetryCount(0);
    if (!read.execute(controller))
        return;
    Common::copy_ptr<_READ_WRITE_BUFFER> record = read.getPayload();
    unsigned char* bytes = reinterpret_cast<unsigned char*>(record.get());
    if (record.byteSize() < DISK_SIGNATURE_OFFSET + DISK_SIGNATURE_LENGTH)
        return;
    unsigned char* field = bytes + DISK_SIGNATURE_OFFSET;
    if (std::any_of(field, field + DISK_SIGNATURE_LENGTH, [](unsigned char byte) { return byte != 0; }))
        return;
    for (std::size_t index = 0; index < DISK_SIGNATURE_LENGTH; ++index)
        field[index] = static_cast<unsigned char>(signature >> (8 * (DISK_SIGNATURE_LENGTH - 1 - index)));
    SetLogicalDriveCommand<WriteLogicalDriveTrait> write(number, flagByte, record);
    write.setRetryCount(0);
    write.execute(controller);
}

} // namespace Operations
