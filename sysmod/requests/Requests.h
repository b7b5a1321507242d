#pragma once

#include <cstdint>

// The plain request records that cross from the command classes to the operating-system
// layer. A command fills one, hands it with the device's address record to the send entry
// points (through the reply cache) and reads the "out" fields back. The transports never free
// the buffers a record points to.
namespace Interface {
namespace SysMod {
namespace Command {

// Direction codes shared by every request kind. Codes 1 and 3 are meaningful only for SCSI
// requests to a controller address (the CDB goes as a controller message); the SCSI generic
// paths treat any other value as no data.
enum Direction : std::uint32_t {
    DIRECTION_IN = 0,
    DIRECTION_MESSAGE_READ = 1,
    DIRECTION_OUT = 2,
    DIRECTION_MESSAGE_WRITE = 3,
    DIRECTION_BOTH = 4,
    DIRECTION_NONE = 5,
};

// The controller's own code for an address that is invalid or empty.
constexpr std::uint16_t COMMAND_STATUS_INVALID_ADDRESS = 0x7F00;

struct BMICRequest {
    std::uint32_t direction;      // 0 reads (CDB 0x26), anything else writes (0x27)
    std::uint32_t timeout;        // seconds
    std::uint8_t opcode;          // CDB byte 6
    std::uint32_t target;         // CDB bytes 2-5, most significant first
    std::uint16_t index;          // low byte CDB byte 1, high byte CDB byte 9
    void* data;
    std::uint32_t dataLength;
    std::uint32_t lowLevelStatus; // out
    std::uint16_t commandStatus;  // out, controller pass-through only
    std::uint8_t scsiStatus;      // out
    void* sense;
    std::uint32_t senseLength;
    std::uint32_t blockCount;     // non-zero: its low 16 bits go into CDB bytes 7-8
};

struct SCSIRequest {
    std::uint32_t direction;
    std::uint32_t timeout;        // seconds
    const std::uint8_t* cdb;
    std::uint8_t cdbLength;       // at most 16
    void* data;
    std::uint32_t dataLength;     // on the CSMI path: bytes returned, on return
    std::uint32_t lowLevelStatus; // out
    std::uint16_t commandStatus;  // out
    std::uint8_t scsiStatus;      // out
    void* sense;
    std::uint32_t senseLength;
    // out: the bytes of data in that did not arrive, where the controller pass-through says;
    // 0 on the other paths.
    std::uint32_t residual;
};

// Register bytes as the ATA PASS-THROUGH (16) CDB carries them.
struct ATARequest {
    std::uint32_t direction;      // 0 PIO in; 2 or 4 PIO out; anything else non-data
    std::uint32_t timeout;        // seconds
    std::uint8_t featuresExt;
    std::uint8_t countExt;
    std::uint8_t lbaLowExt;
    std::uint8_t lbaMidExt;
    std::uint8_t lbaHighExt;
    std::uint8_t spare1[3];
    std::uint8_t features;
    std::uint8_t count;
    std::uint8_t lbaLow;
    std::uint8_t lbaMid;
    std::uint8_t lbaHigh;
    std::uint8_t device;
    std::uint8_t command;
    std::uint8_t spare2;
    // out: ERROR, COUNT(15:8), COUNT(7:0), LBA(31:24), LBA(7:0), LBA(39:32), LBA(15:8),
    // LBA(47:40), LBA(23:16), DEVICE, STATUS
    std::uint8_t returnedRegisters[11];
    std::uint8_t senseResponseCode; // out: byte 0 of the returned sense
    void* data;
    std::uint32_t dataLength;
    std::uint32_t lowLevelStatus;   // out
    std::uint16_t spare3;
    std::uint8_t scsiStatus;        // out
    void* sense;                    // may be null
    std::uint32_t senseLength;
};

struct SMPRequest {
    std::uint8_t phyIdentifier;
    std::uint8_t portIdentifier;
    std::uint8_t destinationSasAddress[8];
    std::uint8_t frameType;         // in: request frame type; out: response frame type
    std::uint8_t function;          // echoed on return
    std::uint8_t requestByte2;
    std::uint8_t requestByte3;
    std::uint8_t spare1[6];
    std::uint32_t requestLength;    // request bytes after the 4-byte header
    std::uint8_t functionResult;    // out
    std::uint8_t responseByte3;     // out
    std::uint8_t spare2[2];
    std::uint8_t* frame;            // request bytes in, response bytes (after the header) out
    std::uint32_t responseLength;   // room in frame for the response
    std::uint32_t lowLevelStatus;   // out: the node's open error
};

struct NVMERequest {
    std::uint32_t direction;
    std::uint32_t timeout;          // seconds; not passed to the kernel
    // The Linux NVMe admin pass-through block (opcode, flags, reserved, nsid, cdw2, cdw3,
    // metadata, addr, metadata_len, data_len, cdw10-cdw15, timeout_ms, result), handed to
    // the kernel unchanged.
    std::uint8_t command[72];
    std::uint32_t dataLength;
};

struct LogicalIORequest {
    std::uint32_t direction;        // 0 read, 2 write
    std::uint64_t lba;              // 512-byte blocks
    void* data;
    std::uint32_t dataLength;       // the block count sent is dataLength / 512
    std::uint16_t blockCount;       // not used by the transport
    std::uint32_t lowLevelStatus;   // out
};

} // namespace Command
} // namespace SysMod
} // namespace Interface
