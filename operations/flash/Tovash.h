#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The drive instruction script of a deferred firmware update: one little-endian buffer with a
// header of four CRC-32s, a status record, a request record naming the drive and the component,
// 40-byte instruction records (SCSI commands for the drive, or actions of the controller) and
// the image. The controller runs it at its next reboot.
class Tovash {
public:
    static constexpr std::uint32_t SIGNATURE = 0x436C4272;
    static constexpr std::uint32_t HEADER_SIZE = 48;
    static constexpr std::uint32_t STATUS_SIZE = 44;
    static constexpr std::uint32_t REQUEST_SIZE = 112;
    static constexpr std::uint32_t FIXED_SIZE = HEADER_SIZE + STATUS_SIZE + REQUEST_SIZE;
    static constexpr std::uint32_t INSTRUCTION_SIZE = 40;
    // Request flags.
    static constexpr std::uint32_t OLDER_COMPONENT = 0x02;
    static constexpr std::uint32_t SAME_COMPONENT = 0x04;
    static constexpr std::uint32_t BUILD_FLAG = 0x10;

    class InstructionInterface;
    class ScsiInstruction;
    class CtrlInstruction;
    class RequestSenseInstruction;
    class WriteBufferInstruction;
    class StartStopUnitInstruction;
    class TestUnitReadyInstruction;
    class CtrlSleepInstruction;
    class CtrlBusDeviceResetInstruction;

    Tovash();
    virtual ~Tovash();

    // Discards any previous script and builds a new one.
    virtual void build(const Common::shared_ptr<Core::Device>& device, const std::uint8_t* image, std::uint32_t length,
                       int mode, bool buildFlag, std::uint32_t transferSize);

    const std::uint8_t* getBuffer() const { return m_buffer.data(); }
    std::uint32_t getLength() const { return static_cast<std::uint32_t>(m_buffer.size()); }
    std::size_t instructionCount() const { return m_instructions.size(); }
    std::string dumpText() const;

protected:
    virtual void writeHeader();
    virtual void writeStatus();
    virtual void writeRequest(bool buildFlag);
    // REQUEST SENSE, the WRITE BUFFER pieces, and the activation of the deferring modes.
    virtual void addInstructions(const std::uint8_t* image, std::uint32_t length, int mode, bool buildFlag,
                                 std::uint32_t transferSize);
    virtual std::string getDeviceModel() { return std::string(); }
    virtual std::string getDeviceFirmwareRevision() { return std::string(); }
    virtual std::string getDeviceSerialNumber() { return std::string(); }
    virtual std::string getMinimumEngineVersion() { return std::string(); }
    virtual std::string getComponentVersion() { return getDeviceFirmwareRevision(); }
    virtual std::string getComponentName();

    void append(InstructionInterface* instruction);
    const Common::shared_ptr<Core::Device>& device() const { return m_device; }

private:
    void put32(std::uint32_t offset, std::uint32_t value);
    std::uint32_t get32(std::uint32_t offset) const;
    void putText(std::uint32_t offset, const std::string& text, std::uint32_t width, char fill);
    std::uint32_t requestFlags(bool buildFlag);
    void checksum(std::uint32_t field, std::uint32_t offset, std::uint32_t length);

    Common::shared_ptr<Core::Device> m_device;
    std::vector<std::unique_ptr<InstructionInterface>> m_instructions;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_dataCursor;
    std::uint32_t m_imageBase;
};

class Tovash::InstructionInterface {
public:
    virtual ~InstructionInterface() = default;
    // The 40-byte record; null while the instruction is empty.
    virtual const std::uint8_t* pack() = 0;
    virtual std::uint32_t getPackedSize() const = 0;
    virtual void clear();

    std::uint8_t bTag;
    std::uint8_t bTimeout = 0;
    std::uint16_t wFlags = 0;
    std::uint32_t dwDataOffset = 0;
    std::uint32_t dwDataLength = 0;
    std::uint16_t wRepeatCount = 0;
    std::uint16_t wRepeatDelay = 0;

protected:
    explicit InstructionInterface(std::uint8_t tag) : bTag(tag) {}
    // The fields every record shares, written into the record.
    void packCommon(std::uint8_t* record) const;

    std::array<std::uint8_t, INSTRUCTION_SIZE> m_packed{};
};

class Tovash::ScsiInstruction : public Tovash::InstructionInterface {
public:
    const std::uint8_t* pack() override;
    std::uint32_t getPackedSize() const override { return bCDBLength == 0 ? 0 : INSTRUCTION_SIZE; }
    void clear() override;
    virtual void resetCdb();
    // At most 16 bytes; the rest of the CDB is zeroed.
    void setCdb(const std::uint8_t* bytes, std::uint8_t count);

    std::uint8_t cdb[16] = {};
    std::uint8_t bCDBLength = 0;
    std::uint8_t bKey = 0;
    std::uint8_t bASC = 0;
    std::uint32_t dwSCSIParameterFlags = 0;
    std::uint8_t bASCQ = 0;

protected:
    ScsiInstruction() : InstructionInterface('S') {}
};

class Tovash::CtrlInstruction : public Tovash::InstructionInterface {
public:
    const std::uint8_t* pack() override;
    std::uint32_t getPackedSize() const override { return bCommand == 0 ? 0 : INSTRUCTION_SIZE; }
    void clear() override;
    virtual void setCommand(std::uint8_t command) { bCommand = command; }
    virtual void resetCommand();
    virtual void clearParameters();

    std::uint8_t bCommandLength = 0;
    std::uint8_t bCommand = 0;
    std::uint8_t bParameters[15] = {};
    std::uint8_t parameterCount = 0;

protected:
    CtrlInstruction() : InstructionInterface('C') {}
};

class Tovash::RequestSenseInstruction : public Tovash::ScsiInstruction {
public:
    RequestSenseInstruction(std::uint8_t allocationLength, bool descriptor);
};

// Takes what remains of the image up to the chunk length, and moves the offset on.
class Tovash::WriteBufferInstruction : public Tovash::ScsiInstruction {
public:
    WriteBufferInstruction(std::uint8_t mode, std::uint32_t& chunk, std::uint32_t& offset, std::uint32_t& remaining);
};

class Tovash::StartStopUnitInstruction : public Tovash::ScsiInstruction {
public:
    StartStopUnitInstruction();
};

class Tovash::TestUnitReadyInstruction : public Tovash::ScsiInstruction {
public:
    TestUnitReadyInstruction();
};

class Tovash::CtrlSleepInstruction : public Tovash::CtrlInstruction {
public:
    explicit CtrlSleepInstruction(std::uint16_t milliseconds);
};

class Tovash::CtrlBusDeviceResetInstruction : public Tovash::CtrlInstruction {
public:
    CtrlBusDeviceResetInstruction();
};

// The script's parts as text for the debug log; also takes a bare 156-byte status and request
// pair, as the controller reports a queued update.
std::string formatScriptText(const std::uint8_t* bytes, std::uint32_t length);
// Rows of 16 bytes, the hex columns from the highest offset down, then the offset and the
// characters from the lowest up.
std::string formatScriptHexDump(const std::uint8_t* bytes, std::uint32_t length);
