/*
 * Builds the ATA PASS-THROUGH (16) CDB from an ATARequest and reads the device's ATA registers
 * back from the sense data the command returns. The CDB always asks for a check condition, so the
 * sense carries the registers, either in descriptor format (an ATA status return descriptor) or in
 * fixed format. AtaStatusOk judges success from that sense, and DecodeAtaRegisters fills the
 * request's returnedRegisters from it.
 */
#include "sysmod/transport/AtaPassThrough.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const uint8_t ATA_PASS_THROUGH_16 = 0x85;
const uint8_t PIO_IN_EXTEND = 0x09;
const uint8_t PIO_OUT_EXTEND = 0x0B;
const uint8_t NON_DATA_EXTEND = 0x07;
const uint8_t CHECK_CONDITION_FROM_DEVICE = 0x2E;
const uint8_t CHECK_CONDITION_TO_DEVICE = 0x26;
const uint8_t ERR = 0x01;

// The ATA status return descriptor of descriptor-format sense.
const unsigned DESCRIPTOR_TYPE = 8;
const unsigned DESCRIPTOR_LENGTH = 9;
const uint8_t ATA_RETURN = 0x09;
const uint8_t ATA_RETURN_LENGTH = 0x0C;
// The 11 register bytes start at sense byte 11, ERROR first and STATUS last at byte 21, in the
// same order as returnedRegisters.
const unsigned DESCRIPTOR_REGISTERS = 11; // error through status, 11 bytes
const unsigned DESCRIPTOR_STATUS = 21;

// Register slots of ATARequest::returnedRegisters.
enum Register {
    REGISTER_ERROR,
    REGISTER_COUNT_HIGH,
    REGISTER_COUNT,
    REGISTER_LBA_24,
    REGISTER_LBA_0,
    REGISTER_LBA_32,
    REGISTER_LBA_8,
    REGISTER_LBA_40,
    REGISTER_LBA_16,
    REGISTER_DEVICE,
    REGISTER_STATUS,
};

bool descriptorSense(const uint8_t* sense, uint32_t senseLength)
{
    // The sense must reach status byte 21, state a non-zero additional length, and start with an
    // ATA return descriptor of length 12.
    return senseLength > DESCRIPTOR_STATUS && (sense[0] == 0x72 || sense[0] == 0x73) && sense[7] != 0 &&
           sense[DESCRIPTOR_TYPE] == ATA_RETURN && sense[DESCRIPTOR_LENGTH] == ATA_RETURN_LENGTH;
}

bool fixedSense(const uint8_t* sense, uint32_t senseLength)
{
    return senseLength != 0 && (sense[0] == 0x70 || sense[0] == 0x71);
}

// The registers come back with NO SENSE or RECOVERED ERROR; any other key (ILLEGAL REQUEST
// when the translation refused the command, ABORTED COMMAND, ...) means it was not done.
bool keyCarriesRegisters(uint8_t key)
{
    return key == 0x00 || key == 0x01;
}

} // namespace

bool BuildAtaPassThroughCdb(const ATARequest& request, uint8_t* cdb, unsigned size)
{
    if (cdb == nullptr || size != ATA_PASS_THROUGH_CDB_LENGTH)
        return false;
    std::memset(cdb, 0, size);
    const bool in = request.direction == DIRECTION_IN;
    const bool out = request.direction == DIRECTION_OUT || request.direction == DIRECTION_BOTH;
    cdb[0] = ATA_PASS_THROUGH_16;
    cdb[1] = in ? PIO_IN_EXTEND : out ? PIO_OUT_EXTEND : NON_DATA_EXTEND;
    // A check condition is asked for in both cases, so the registers come back in the sense even
    // on success.
    cdb[2] = in ? CHECK_CONDITION_FROM_DEVICE : CHECK_CONDITION_TO_DEVICE;
    cdb[3] = request.featuresExt;
    cdb[4] = request.features;
    // A zero count is worked out from dataLength in 512-byte blocks. For example, 131072 bytes are
    // 256 blocks, so count becomes 0 (256 cut to 8 bits) and countExt becomes 1; 512 bytes give
    // count 1 and countExt 0.
    cdb[5] = request.countExt != 0 ? request.countExt : static_cast<uint8_t>(request.dataLength >> 17);
    cdb[6] = request.count != 0 ? request.count : static_cast<uint8_t>(request.dataLength >> 9);
    cdb[7] = request.lbaLowExt;
    cdb[8] = request.lbaLow;
    cdb[9] = request.lbaMidExt;
    cdb[10] = request.lbaMid;
    cdb[11] = request.lbaHighExt;
    cdb[12] = request.lbaHigh;
    cdb[13] = request.device;
    cdb[14] = request.command;
    return true;
}

bool AtaStatusOk(const uint8_t* sense, uint32_t senseLength)
{
    if (sense == nullptr || senseLength == 0)
        return false;
    // Descriptor-format sense without an ATA return descriptor falls through to the last line and
    // fails, because byte 0 is then 0x72 or 0x73.
    if (sense[0] == 0x72 || sense[0] == 0x73) {
        if (descriptorSense(sense, senseLength))
            return keyCarriesRegisters(sense[1] & 0x0F) && (sense[DESCRIPTOR_STATUS] & ERR) == 0;
    } else if (fixedSense(sense, senseLength)) {
        // Fixed format keeps the sense key in byte 2 and the ATA status in byte 4.
        return senseLength > 4 && keyCarriesRegisters(sense[2] & 0x0F) && (sense[4] & ERR) == 0;
    }
    // With any other response code, only a byte 0 of zero passes.
    return sense[0] == 0;
}

void DecodeAtaRegisters(const uint8_t* sense, uint32_t senseLength, ATARequest& request)
{
    // The registers are cleared first, so any slot the sense does not carry reads 0.
    std::memset(request.returnedRegisters, 0, sizeof request.returnedRegisters);
    request.senseResponseCode = senseLength != 0 ? sense[0] : 0;
    if (descriptorSense(sense, senseLength)) {
        std::memcpy(request.returnedRegisters, sense + DESCRIPTOR_REGISTERS, sizeof request.returnedRegisters);
    } else if (fixedSense(sense, senseLength) && senseLength > 11) {
        request.returnedRegisters[REGISTER_ERROR] = sense[3];
        request.returnedRegisters[REGISTER_STATUS] = sense[4];
        request.returnedRegisters[REGISTER_DEVICE] = sense[5];
        request.returnedRegisters[REGISTER_COUNT] = sense[6];
        // Bytes 8-11 are read only when the additional sense length in byte 7 covers them.
        if (sense[7] > 3) {
            request.returnedRegisters[REGISTER_LBA_40] = sense[8];
            request.returnedRegisters[REGISTER_LBA_16] = sense[9];
            request.returnedRegisters[REGISTER_LBA_8] = sense[10];
            request.returnedRegisters[REGISTER_LBA_0] = sense[11];
        }
    }
}
