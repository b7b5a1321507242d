#pragma once

#include "commands/ATACommand.h"
#include "common/CopyPtr.h"

#include <cstdint>

// REQUEST SENSE DATA EXT.
class ATARequestSense : public ATACommand {
public:
    ATARequestSense();
};

// The SANITIZE DEVICE family, non-data.
class ATASanitizeCommand : public ATACommand {
public:
    // ABRT (bit 2) of the returned error register.
    bool isAborted() const;

protected:
    // signature: the six LBA bytes from LBA(47:40) down to LBA(7:0).
    ATASanitizeCommand(std::uint8_t feature, std::uint8_t count, const std::uint8_t (&signature)[6]);
};

// OVERWRITE EXT with pattern 0, one pass; failure mode sets count bit 4.
class ATASanitizeOverwrite : public ATASanitizeCommand {
public:
    explicit ATASanitizeOverwrite(bool failureMode);
};

// CRYPTO SCRAMBLE EXT; failure mode sets count bit 4.
class ATASanitizeCryptoScramble : public ATASanitizeCommand {
public:
    explicit ATASanitizeCryptoScramble(bool failureMode);
};

// BLOCK ERASE EXT; failure mode sets count bit 4.
class ATASanitizeBlockErase : public ATASanitizeCommand {
public:
    explicit ATASanitizeBlockErase(bool failureMode);
};

// SANITIZE STATUS EXT that clears the sanitize-failed state.
class ATAClearFailedSanitize : public ATASanitizeCommand {
public:
    ATAClearFailedSanitize();
};

// SANITIZE STATUS EXT, and its readings.
class ATAGetSanitizeStatus : public ATASanitizeCommand {
public:
    ATAGetSanitizeStatus();

    // Fixed-format sense came back.
    bool hasSenseData() const;
    // Bit 6 of the returned LBA(47:40).
    bool isProgressValid() const;
    std::uint16_t getStatusFlags() const;
    std::uint16_t getProgress() const;
};

// READ LOG EXT of pages of one log into the caller's buffer.
class ATAReadLogExt : public ATACommand {
public:
    ATAReadLogExt(std::uint8_t logAddress, std::uint8_t pageNumber, std::uint8_t pageCount, void* buffer,
                  const std::uint16_t& length);

private:
    std::uint8_t m_logAddress;
    std::uint8_t m_pageNumber;
    std::uint8_t m_pageCount;
    void* m_logBuffer;
    std::uint16_t m_logLength;
};

// IDENTIFY DEVICE into 512 bytes of its own; the text fields and the world wide name are made
// to read left to right.
class ATAIdentify : public ATACommand {
public:
    static const std::uint32_t DATA_LENGTH = 512;

    ATAIdentify();

    const std::uint8_t* getIdentifyData() const { return m_identifyData.get(); }

protected:
    void decodeReply() override;

private:
    Common::copy_ptr<unsigned char> m_identifyData;
};

// IDENTIFY DEVICE data turned to reading order where it lies: the byte pairs of the serial
// number, firmware revision, model number and world wide name swapped, the 48-bit maximum LBA
// in host order. Less than 512 bytes held: left as it is.
void decodeIdentifyDeviceData(std::uint8_t* data, std::uint32_t held);
