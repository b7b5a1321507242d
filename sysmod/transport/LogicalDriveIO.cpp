/*
 * Turns a logical-drive read or write into a CDB and sends it through SgioPassThrough. Controller
 * pass-through addresses go straight to the drive; aacraid drives go to their parent controller,
 * with the drive's number carried in the CDB. The entry taking device-address fields builds the
 * target from them and copies the low-level status back into the request.
 */
#include "sysmod/transport/ProtocolSteps.h"

#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/ScsiGenericPassThrough.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const uint32_t BLOCK_SIZE = 512;
const uint32_t TIMEOUT = 60;
const uint8_t READ_16 = 0x88;
const uint8_t WRITE_16 = 0x8A;
const uint8_t CONTROLLER_READ = 0x26;
const uint8_t CONTROLLER_WRITE = 0x27;
const uint8_t OPCODE_READ = 0x20;
const uint8_t OPCODE_WRITE = 0x30;

// LUN byte 0 and byte 1 of a CISS address, least significant first; 0 for other forms.
uint16_t logicalDriveNumber(const std::string& address)
{
    if (!AddressForm::Has(address, AddressForm::CISS))
        return 0;
    uint8_t lun[8] = {};
    Common::hexToBytes(address.substr(AddressForm::PREFIX_LENGTH), lun, sizeof lun);
    // For example, hex text decoding to 02 01 ... gives drive number 0x0102.
    return static_cast<uint16_t>(lun[0] | (lun[1] << 8));
}

} // namespace

bool BuildLogicalDriveCdb(const PassThroughTarget& target, const LogicalIORequest& request,
                          uint8_t cdb[LOGICAL_IO_CDB_LENGTH])
{
    std::memset(cdb, 0, LOGICAL_IO_CDB_LENGTH);
    // Partial blocks are dropped, so 1000 bytes gives 1 block; any direction but in builds a
    // write.
    const uint32_t blocks = request.dataLength / BLOCK_SIZE;
    const bool read = request.direction == DIRECTION_IN;
    if (target.accessCode == DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH) {
        cdb[0] = read ? READ_16 : WRITE_16;
        BlockBytes::putBig64(cdb + 2, request.lba);
        // LBA big-endian in bytes 2-9, block count in bytes 10-13, limited to 24 bits.
        BlockBytes::putBig32(cdb + 10, blocks & 0xFFFFFF);
        return true;
    }
    // The aacraid form splits each value across the CDB, with the drive number's low byte in byte
    // 1 and its high byte in byte 9. For example, lba 0x100000002 and 0x12345 blocks give bytes
    // 2-5 = 00 00 00 02, bytes 10-13 = 00 00 00 01, bytes 7-8 = 23 45 and byte 15 = 01.
    if (target.accessCode == DeviceAddress::ACCESS_AACRAID) {
        const uint16_t number = logicalDriveNumber(target.address);
        cdb[0] = read ? CONTROLLER_READ : CONTROLLER_WRITE;
        cdb[1] = static_cast<uint8_t>(number);
        BlockBytes::putBig32(cdb + 2, static_cast<uint32_t>(request.lba));
        cdb[6] = read ? OPCODE_READ : OPCODE_WRITE;
        BlockBytes::putBig16(cdb + 7, blocks);
        cdb[9] = static_cast<uint8_t>(number >> 8);
        BlockBytes::putBig32(cdb + 10, static_cast<uint32_t>(request.lba >> 32));
        cdb[15] = static_cast<uint8_t>(blocks >> 16);
        return true;
    }
    return false;
}

PassThroughStatus LogicalDriveBlockIO(const OsNode& node, const PassThroughTarget& target,
                                      const LogicalIORequest& request)
{
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    uint8_t cdb[LOGICAL_IO_CDB_LENGTH];
    if (!BuildLogicalDriveCdb(target, request, cdb))
        return PassThroughStatus();
    SCSIRequest carried = {};
    carried.direction = request.direction;
    carried.timeout = TIMEOUT;
    carried.cdb = cdb;
    carried.cdbLength = sizeof cdb;
    carried.data = request.data;
    carried.dataLength = request.dataLength;
    if (target.accessCode == DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH)
        return SgioPassThrough(node, target, carried);
    // The controller itself reads or writes the drive's blocks.
    PassThroughStatus status =
        SgioPassThrough(node, PassThroughTarget{target.accessCode, target.parentAddress, target.parentAddress}, carried);
    // For aacraid, a nonzero SCSI status also counts as not delivered, and a missing status counts
    // as 0.
    status.delivered = status.delivered && status.scsiStatus.value_or(0) == 0;
    return status;
}

bool SendLogicalIOOnNode(const OsNode& node, const DeviceAddressFields& fields, LogicalIORequest& request)
{
    const PassThroughTarget target{ToNumber<unsigned short>(fields[DeviceAddress::FIELD_ACCESS_CODE]),
                                   fields[DeviceAddress::FIELD_ADDRESS], fields[DeviceAddress::FIELD_PARENT_ADDRESS]};
    const PassThroughStatus status = LogicalDriveBlockIO(node, target, request);
    request.lowLevelStatus = status.lowLevel;
    return status.delivered;
}
