#pragma once

#include "sysmod/transport/ControllerPassThrough.h"
#include "sysmod/transport/CsmiLayouts.h"
#include "sysmod/transport/OsNode.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <string>

// CSMI on the host-bus adapters' control node, and the SMP block carried to an aacraid
// controller. The node names its adapter by the controller number in its path.

// One CSMI request: fills the header (controller number, length, timeout 60; return code and
// direction as the caller left them) and issues it. False when the node is not open or the
// ioctl fails; the return code comes back either way the ioctl ran.
bool CsmiIoctl(PassThroughContext& context, const OsNode& node, uint32_t request, void* buffer, uint32_t bufferSize,
               uint32_t& returnCode);

// A whole CSMI block together with the low-level status and return code of its last request.
template <size_t Size>
struct CsmiBuffer {
    PassThroughContext context;
    uint32_t returnCode = 0;
    uint8_t bytes[Size];
};

typedef CsmiBuffer<CsmiLayout::DriverInfo::SIZE> CsmiDriverInfoBuffer;
typedef CsmiBuffer<CsmiLayout::ControllerConfig::SIZE> CsmiControllerConfigBuffer;
typedef CsmiBuffer<CsmiLayout::ControllerStatus::SIZE> CsmiControllerStatusBuffer;
typedef CsmiBuffer<CsmiLayout::PhyInfo::SIZE> CsmiPhyInfoBuffer;

bool CsmiGetDriverInfo(CsmiDriverInfoBuffer& buffer, const OsNode& node);
bool CsmiGetControllerConfig(CsmiControllerConfigBuffer& buffer, const OsNode& node);
bool CsmiGetControllerStatus(CsmiControllerStatusBuffer& buffer, const OsNode& node);

// A device behind a CSMI adapter: the port (phy identifier) and the 8-byte SAS address.
struct CsmiDestination {
    uint8_t port = 0;
    uint8_t sasAddress[8] = {};
};

// Parses "CSMI:" port ":" SAS address; false without the colon after the port.
bool ParseCsmiAddress(const std::string& address, CsmiDestination& destination, std::string& portText);

// An SSP pass-through of a CDB to the destination. dataLength comes back as the bytes the
// device returned, never more than were asked. A request whose block would not fit in 32 bits
// is refused with EOVERFLOW.
bool CsmiSspPassThrough(PassThroughContext& context, const OsNode& node, uint32_t direction,
                        const CsmiDestination& destination, const uint8_t* cdb, uint8_t cdbLength, void* data,
                        uint32_t& dataLength, void* sense, uint32_t senseLength, uint8_t& scsiStatus);

bool CsmiPauseResume(PassThroughContext& context, const OsNode& node, const CsmiDestination& destination, bool pause);

// The SMP step for expanders behind an aacraid controller (access code 1): the SMP block in a
// raw SRB to the controller's "SCSI:" address (field 21 of the controller itself, else the
// parent address). lowLevel: the node's or the raw SRB's error.
bool AacCsmiSmpPassThrough(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                           const std::string& parentAddress, const std::string& deviceType,
                           Interface::SysMod::Command::SMPRequest& request);
