#pragma once

#include "sysmod/transport/OsNode.h"

#include <cstdint>
#include <string>

// One SCSI command to a node by the route of its access code: 0 the controller pass-through to
// a CISS address, 1 aacraid (an SRB to a "SCSI:" address, or a carrier to a CISS address behind
// the "SCSI:" parent), any other code SG_IO (version 4 on a bsg node, else version 3). lowLevel
// is the failure's error number: the node's open error, the ioctl's error, or, for an SG_IO
// the host or driver failed (a time-out included), ETIMEDOUT or EIO.
bool SgioPassThrough(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                     const std::string& parentAddress, const std::string& deviceType, uint32_t direction,
                     const uint8_t* cdb, uint8_t cdbLength, void* data, uint32_t& dataLength, uint32_t timeout,
                     void* sense, uint32_t& senseLength, uint8_t& scsiStatus);
