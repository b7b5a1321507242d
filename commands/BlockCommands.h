#pragma once

#include "commands/CdbCommand.h"

#include <cstdint>

// READ CAPACITY(10): last LBA and block length, both turned to host order. 8 bytes.
class SCSIReadCapacity10 : public CdbCommand {
public:
    SCSIReadCapacity10(const std::uint32_t& lba, void* buffer);

private:
    bool decode() override;
};

// READ CAPACITY(16): the 64-bit last LBA and the 32-bit block length turned to host order.
// 32 bytes.
class SCSIReadCapacity16 : public CdbCommand {
public:
    SCSIReadCapacity16(const std::uint64_t& lba, void* buffer);

private:
    bool decode() override;
};

// READ(10) and WRITE(10) count 512-byte blocks.
class BlockTransfer10 : public CdbCommand {
protected:
    BlockTransfer10(bool write, std::uint32_t lba, void* buffer, std::uint32_t length);
};

// READ(16) and WRITE(16) count blocks of the given size; a size of 0 sends nothing.
class BlockTransfer16 : public CdbCommand {
public:
    bool send(SCSIDevice& device) override;

protected:
    BlockTransfer16(bool write, std::uint64_t lba, void* buffer, std::uint32_t length, std::uint16_t blockSize);

private:
    std::uint16_t m_blockSize;
};

class SCSIRead10 : public BlockTransfer10 {
public:
    SCSIRead10(const std::uint32_t& lba, void* buffer, const std::uint32_t& length)
        : BlockTransfer10(false, lba, buffer, length)
    {
    }
};

class SCSIWrite10 : public BlockTransfer10 {
public:
    SCSIWrite10(const std::uint32_t& lba, void* buffer, const std::uint32_t& length)
        : BlockTransfer10(true, lba, buffer, length)
    {
    }
};

class SCSIRead16 : public BlockTransfer16 {
public:
    SCSIRead16(const std::uint64_t& lba, void* buffer, const std::uint32_t& length, const std::uint16_t& blockSize)
        : BlockTransfer16(false, lba, buffer, length, blockSize)
    {
    }
};

class SCSIWrite16 : public BlockTransfer16 {
public:
    SCSIWrite16(const std::uint64_t& lba, void* buffer, const std::uint32_t& length, const std::uint16_t& blockSize)
        : BlockTransfer16(true, lba, buffer, length, blockSize)
    {
    }
};
