#pragma once

#include "commands/CdbCommand.h"

#include <cstdint>

// LOG SENSE(10). The allocation length of the CDB and the transfer length of the request are
// given apart: some of the reads ask for more than they take in.
class LogSenseCommand : public CdbCommand {
protected:
    // pageControlAndCode: byte 2 of the CDB, the page control in bits 7-6.
    LogSenseCommand(std::uint8_t pageControlAndCode, std::uint16_t parameterPointer, std::uint16_t allocation,
                    void* buffer, std::uint32_t length);
};

// A supported-pages list (page 0) into a zero-filled reply of the command's own, turned into
// bits of the caller's page-code bitmap; bits already set stay set.
class SupportedPagesCommand : public LogSenseCommand {
public:
    bool send(SCSIDevice& device) override;

protected:
    SupportedPagesCommand(std::uint8_t pageControl, std::uint16_t allocation, std::uint32_t replyLength,
                          void* bitmap, std::uint32_t bitmapLength);

private:
    bool decode() override;
    std::uint8_t m_reply[512];
    std::uint8_t* m_bitmap;
    std::uint32_t m_bitmapLength;
};

// The supported log pages, 260 bytes, into a 32-byte bitmap that the caller zeroes.
class ReadSupportedLogPages : public SupportedPagesCommand {
public:
    static const std::uint32_t BITMAP_LENGTH = 32;
    explicit ReadSupportedLogPages(void* bitmap);
};

// The same for the cumulative values (page control 1), 512 bytes, into a 64-byte bitmap.
class ReadNVMESupportedLogPages : public SupportedPagesCommand {
public:
    static const std::uint32_t BITMAP_LENGTH = 64;
    explicit ReadNVMESupportedLogPages(void* bitmap);
};

// The wear-level page 0x36, 260 bytes; its counters are turned to host order.
class ReadWLLPage : public LogSenseCommand {
public:
    explicit ReadWLLPage(void* buffer);

private:
    bool decode() override;
};

// The first parameter of the informational-exceptions page 0x2F; 16 bytes.
class ReadWLLSmartPageParam0 : public LogSenseCommand {
public:
    explicit ReadWLLSmartPageParam0(void* buffer);
};

// The page 0x2F from parameter 4 on; 12 bytes.
class ReadWLLSmartPageParam4 : public LogSenseCommand {
public:
    explicit ReadWLLSmartPageParam4(void* buffer);
};

// LOG SELECT(10).
class SCSILogSelect : public CdbCommand {
public:
    SCSILogSelect(void* buffer, const std::uint32_t& length, std::uint8_t pageCode, std::uint8_t subpageCode,
                  std::uint8_t pcr, std::uint8_t sp, std::uint8_t pageControl);
};
