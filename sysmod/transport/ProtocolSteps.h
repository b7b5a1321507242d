#pragma once

#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/transport/OsNode.h"
#include "sysmod/transport/PassThrough.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <string>

// The protocol steps of the send entry points: each runs one request on a node the entry
// point opened, with the record's split fields, and picks the kernel interface from the
// record's access code and address.
namespace Interface {
namespace SysMod {

// The BMIC CDB sent by the target's transport.
PassThroughStatus SendBMICRequest(const OsNode& node, const PassThroughTarget& target,
                                  const Command::BMICRequest& request);

} // namespace SysMod
} // namespace Interface

// The SCSI request that carries another family's request as the CDB given, with its direction,
// timeout, data and sense buffers.
template <typename Request>
Interface::SysMod::Command::SCSIRequest CarriedAsScsi(const Request& request, const uint8_t* cdb, uint8_t cdbLength)
{
    Interface::SysMod::Command::SCSIRequest carried = {};
    carried.direction = request.direction;
    carried.timeout = request.timeout;
    carried.cdb = cdb;
    carried.cdbLength = cdbLength;
    carried.data = request.data;
    carried.dataLength = request.dataLength;
    carried.sense = request.sense;
    carried.senseLength = request.senseLength;
    return carried;
}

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

// The NVMe admin pass-through of a 72-byte command block; delivered only for a completion of 0
// (a positive result is the completion's NVMe status: the command reached the controller and
// failed there).
PassThroughStatus NvmeAdminIoctl(const OsNode& node, uint8_t* command);

// A block read (direction 0) or write of a logical drive: READ(16)/WRITE(16) to its CISS LUN
// through the controller pass-through (code 0), or a 16-byte controller read or write through
// aacraid (code 1) to the controller, the target's parent. dataLength / 512 blocks.
PassThroughStatus LogicalDriveBlockIO(const OsNode& node, const PassThroughTarget& target,
                                      const Interface::SysMod::Command::LogicalIORequest& request);

const unsigned LOGICAL_IO_CDB_LENGTH = 16;
// The CDB LogicalDriveBlockIO sends; false for an access code it has no CDB for.
bool BuildLogicalDriveCdb(const PassThroughTarget& target, const Interface::SysMod::Command::LogicalIORequest& request,
                          uint8_t cdb[LOGICAL_IO_CDB_LENGTH]);
