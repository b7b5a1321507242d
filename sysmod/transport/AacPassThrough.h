#pragma once

#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/transport/OsNode.h"
#include "sysmod/transport/PassThrough.h"
#include "sysmod/requests/Requests.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The aacraid driver's raw SRB and what travels in it: SCSI commands to an aacraid SCSI
// address, and CSMI blocks carried as the data of a controller command 0x68.

const uint32_t FSACTL_SEND_RAW_SRB = 0x4204C;
const uint32_t FSACTL_MINIPORT_REV_CHECK = 0x420EC;

// The SRB as a 64-bit program lays it out: the scatter entry's address is pointer-sized, and
// the count field (the block's own size) tells the driver which layout it holds.
struct AacSrbBlock {
    uint32_t function;
    uint32_t channel;
    uint32_t id;
    uint32_t lun;
    uint32_t timeout;
    uint32_t flags;
    uint32_t count;
    uint32_t retryLimit;
    uint32_t cdbSize;
    uint8_t cdb[16];
    uint32_t entryCount;
    struct Entry {
        uint64_t address;
        uint32_t length;
    } entry;
};

// The driver's reply, right after the block (at its count).
struct AacSrbReply {
    uint32_t status;      // 0: the firmware ran the command
    uint32_t srbStatus;
    uint32_t scsiStatus;
    uint32_t dataTransferLength;
    uint32_t senseDataSize;
    uint8_t sense[32];
};

static_assert(offsetof(AacSrbBlock, entryCount) == 52, "scatter count of the SRB");
static_assert(offsetof(AacSrbBlock, entry) == 56, "scatter entry of the SRB");
static_assert(sizeof(AacSrbReply) == 52, "SRB reply");

const uint32_t AAC_SRB_WITHOUT_DATA = offsetof(AacSrbBlock, entry);
const uint32_t AAC_SRB_WITH_DATA = sizeof(AacSrbBlock);

// A device on an aacraid adapter's bus.
struct ScsiBusAddress {
    uint8_t bus = 0;
    uint8_t target = 0;
    uint8_t lun = 0;
};

// The parts of a "SCSI:" address (the prefix may be left out): nothing is set without a colon
// after the bus, only the bus without one after the target.
ScsiBusAddress ParseScsiAddress(const std::string& address);

// One raw SRB of the request to the device. The low-level code is the ioctl's error number, EIO
// when the firmware did not run the command, EINVAL for a request that cannot be sent; the
// status tells the bytes the device moved and the sense bytes copied.
PassThroughStatus AacRawSrb(const OsNode& node, const ScsiBusAddress& device,
                            const Interface::SysMod::Command::SCSIRequest& request);

// A SCSI request to a CISS-addressed device behind an aacraid controller, carried as a CSMI
// SSP block in a controller write; the controller is the target's "SCSI:" parent address.
PassThroughStatus AacSspCarrier(const OsNode& node, const PassThroughTarget& target,
                                const Interface::SysMod::Command::SCSIRequest& request);

// The carrier's header and size rule, shared by the SSP and SMP carriers.
const uint32_t CARRIER_HEADER_LENGTH = 28;
const uint32_t AAC_SSP_CARRIER_OVERHEAD = 372;
const uint32_t AAC_CARRIER_MAX = 0xFFFF; // the controller command's 16-bit length
void FillCarrierHeader(uint8_t* block, uint32_t controlCode, uint32_t total);
// A carrier block, its header filled, to the aacraid controller: a raw SRB of a controller write
// (opcode 0x68) to the carrier's target, the block going out and its answer coming back in its
// place. The SRB's own sense is not kept.
PassThroughStatus SendCarrier(const OsNode& node, const ScsiBusAddress& controller, uint32_t carrierTarget,
                              uint8_t* block, uint32_t total);

// Completes an aacraid controller's record from its adapter: fields 21 and 24 (its "SCSI:"
// address) and 13 (the driver's revision).
bool ReadAacAdapterInfo(DeviceAddressFields& fields);
