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
const char* const LOGICAL_DRIVE = "LOGICAL_DRIVE";

// LUN byte 0 and byte 1 of a CISS address, least significant first; 0 for other forms.
uint16_t logicalDriveNumber(const std::string& address)
{
    if (!AddressForm::Has(address, AddressForm::CISS))
        return 0;
    uint8_t lun[8] = {};
    Common::hexToBytes(address.substr(AddressForm::PREFIX_LENGTH), lun, sizeof lun);
    return static_cast<uint16_t>(lun[0] | (lun[1] << 8));
}

} // namespace

bool BuildLogicalDriveCdb(uint16_t accessCode, const std::string& address, uint32_t direction, uint64_t lba,
                          uint32_t dataLength, uint8_t cdb[LOGICAL_IO_CDB_LENGTH])
{
    std::memset(cdb, 0, LOGICAL_IO_CDB_LENGTH);
    const uint32_t blocks = dataLength / BLOCK_SIZE;
    const bool read = direction == DIRECTION_IN;
    if (accessCode == DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH) {
        cdb[0] = read ? READ_16 : WRITE_16;
        BlockBytes::putBig64(cdb + 2, lba);
        BlockBytes::putBig32(cdb + 10, blocks & 0xFFFFFF);
        return true;
    }
    if (accessCode == DeviceAddress::ACCESS_AACRAID) {
        const uint16_t number = logicalDriveNumber(address);
        cdb[0] = read ? CONTROLLER_READ : CONTROLLER_WRITE;
        cdb[1] = static_cast<uint8_t>(number);
        BlockBytes::putBig32(cdb + 2, static_cast<uint32_t>(lba));
        cdb[6] = read ? OPCODE_READ : OPCODE_WRITE;
        BlockBytes::putBig16(cdb + 7, blocks);
        cdb[9] = static_cast<uint8_t>(number >> 8);
        BlockBytes::putBig32(cdb + 10, static_cast<uint32_t>(lba >> 32));
        cdb[15] = static_cast<uint8_t>(blocks >> 16);
        return true;
    }
    return false;
}

bool LogicalDriveBlockIO(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                         const std::string& parentAddress, uint32_t direction, uint64_t lba, void* data,
                         uint32_t& dataLength)
{
    if (!node.IsOpen()) {
        lowLevel = static_cast<uint32_t>(node.error);
        return false;
    }
    uint8_t cdb[LOGICAL_IO_CDB_LENGTH];
    if (!BuildLogicalDriveCdb(accessCode, address, direction, lba, dataLength, cdb))
        return false;
    uint32_t senseLength = 0;
    uint8_t scsiStatus = 0;
    if (accessCode == DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH)
        return SgioPassThrough(lowLevel, node, accessCode, address, parentAddress, LOGICAL_DRIVE, direction, cdb,
                               sizeof cdb, data, dataLength, TIMEOUT, nullptr, senseLength, scsiStatus);
    const bool sent = SgioPassThrough(lowLevel, node, accessCode, parentAddress, parentAddress,
                                      DeviceAddress::KIND_ARRAY_CONTROLLER, direction, cdb, sizeof cdb, data,
                                      dataLength, TIMEOUT, nullptr, senseLength, scsiStatus);
    return sent && scsiStatus == 0;
}

bool SendLogicalIOOnNode(const OsNode& node, const DeviceAddressFields& fields, LogicalIORequest& request)
{
    uint32_t lowLevel = 0;
    const bool sent = LogicalDriveBlockIO(
        lowLevel, node, ToNumber<unsigned short>(fields[DeviceAddress::FIELD_ACCESS_CODE]),
        fields[DeviceAddress::FIELD_ADDRESS], fields[DeviceAddress::FIELD_PARENT_ADDRESS], request.direction,
        request.lba, request.data, request.dataLength);
    request.lowLevelStatus = lowLevel;
    return sent;
}
