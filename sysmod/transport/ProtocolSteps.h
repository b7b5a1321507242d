#pragma once

#include "sysmod/transport/DeviceAddress.h"
#include "sysmod/transport/OsNode.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <string>

// The protocol steps of the send entry points: each runs one request on a node the entry
// point opened, with the record's split fields, and picks the kernel interface from the
// record's access code and address.
namespace Interface {
namespace SysMod {

// The BMIC CDB sent by the access code's transport; lowLevel and the status fields of the
// request as the path writes them.
bool SendBMICRequest(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                     Command::BMICRequest& request);

} // namespace SysMod
} // namespace Interface

bool SendBMICOnNode(const OsNode& node, const DeviceAddressFields& fields,
                    Interface::SysMod::Command::BMICRequest& request);
bool SendSCSIOnNode(const OsNode& node, const DeviceAddressFields& fields,
                    Interface::SysMod::Command::SCSIRequest& request);
bool SendATAOnNode(const OsNode& node, const DeviceAddressFields& fields,
                   Interface::SysMod::Command::ATARequest& request);
bool SendSMPOnNode(const OsNode& node, const DeviceAddressFields& fields,
                   Interface::SysMod::Command::SMPRequest& request);
bool SendNVMeOnNode(const OsNode& node, const DeviceAddressFields& fields,
                    Interface::SysMod::Command::NVMERequest& request);
bool SendLogicalIOOnNode(const OsNode& node, const DeviceAddressFields& fields,
                         Interface::SysMod::Command::LogicalIORequest& request);
bool SendCSMIOnNode(const OsNode& node, const DeviceAddressFields& fields, const unsigned char& action);
bool RescanOnNode(const OsNode& node, const DeviceAddressFields& fields);

// The NVMe admin pass-through of a 72-byte command block; true only for a completion of 0.
bool NvmeAdminIoctl(uint32_t& lowLevel, const OsNode& node, uint8_t* command);

// A block read (direction 0) or write of a logical drive: READ(16)/WRITE(16) to its CISS LUN
// through the controller pass-through (code 0), or a 16-byte controller read or write through
// aacraid (code 1). dataLength / 512 blocks.
bool LogicalDriveBlockIO(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                         const std::string& parentAddress, uint32_t direction, uint64_t lba, void* data,
                         uint32_t& dataLength);

const unsigned LOGICAL_IO_CDB_LENGTH = 16;
// The CDB LogicalDriveBlockIO sends; false for an access code it has no CDB for.
bool BuildLogicalDriveCdb(uint16_t accessCode, const std::string& address, uint32_t direction, uint64_t lba,
                          uint32_t dataLength, uint8_t cdb[LOGICAL_IO_CDB_LENGTH]);
