#pragma once

#include "sysmod/transport/OsNode.h"
#include "sysmod/transport/PassThrough.h"
#include "sysmod/requests/Requests.h"

#include <sys/ioctl.h>

#include <cstddef>
#include <cstdint>

// Controller (BMIC) requests and the pass-through that reaches a controller of the family, and
// any CISS LUN behind it, through its legacy character node or its block SCSI generic node.

const unsigned BMIC_CDB_LENGTH = 10;
const uint8_t BMIC_READ = 0x26;
const uint8_t BMIC_WRITE = 0x27;

// The 10-byte controller-command CDB of a request.
void BuildBmicCdb(const Interface::SysMod::Command::BMICRequest& request, uint8_t cdb[BMIC_CDB_LENGTH]);

// The legacy driver's pass-through blocks as a 64-bit program lays them out: the buffer is a
// pointer-sized field, and the block's size gives the request number.
struct TcissPassThroughBlock {
    uint8_t lun[8];
    uint8_t cdbLength;
    uint8_t type;          // bits 0-2 type, 3-5 attribute, 6-7 transfer direction
    uint16_t timeout;      // seconds
    uint8_t cdb[16];
    uint8_t scsiStatus;    // out
    uint8_t senseLength;   // out
    uint16_t commandStatus; // out
    uint32_t residual;     // out
    uint8_t moreErrorInformation[8];
    uint8_t sense[32];     // out
    uint16_t bufferSize;
    void* buffer;
};

struct TcissBigPassThroughBlock {
    uint8_t lun[8];
    uint8_t cdbLength;
    uint8_t type;
    uint16_t timeout;
    uint8_t cdb[16];
    uint8_t scsiStatus;
    uint8_t senseLength;
    uint16_t commandStatus;
    uint32_t residual;
    uint8_t moreErrorInformation[8];
    uint8_t sense[32];
    uint32_t mallocSize;   // the driver's bounce-buffer piece
    uint32_t bufferSize;
    void* buffer;
};

static_assert(offsetof(TcissPassThroughBlock, sense) == 44, "sense of the pass-through block");
static_assert(offsetof(TcissPassThroughBlock, bufferSize) == 76, "buffer size of the pass-through block");
static_assert(offsetof(TcissBigPassThroughBlock, bufferSize) == 80, "buffer size of the big pass-through block");

const uint32_t TCISS_PASSTHRU = _IOWR('B', 11, TcissPassThroughBlock);
const uint32_t TCISS_BIG_PASSTHRU = _IOWR('B', 18, TcissBigPassThroughBlock);
const uint32_t TCISS_REGNEWD = _IO('B', 14);

// The largest data length the standard block's 16-bit buffer size carries; longer transfers
// take the big block.
const uint32_t TCISS_PASSTHRU_MAX_DATA = 0xFFFF;

// The request to the LUN; its low-level code is the node's open error or the ioctl's error.
PassThroughStatus CissPassThrough(const OsNode& node, const uint8_t lun[8],
                                  const Interface::SysMod::Command::SCSIRequest& request);

// A SCSI request of direction 1 or 3 to a controller address, sent as a controller message: its
// CDB, direction and timeout only.
PassThroughStatus CissMessagePassThrough(const OsNode& node, const uint8_t lun[8],
                                         const Interface::SysMod::Command::SCSIRequest& request);
