#pragma once

#include "sysmod/transport/CsmiLayouts.h"
#include "sysmod/transport/OsNode.h"
#include "sysmod/transport/PassThrough.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <string>

// CSMI on the host-bus adapters' control node, and the SMP block carried to an aacraid
// controller. The node names its adapter by the controller number in its path.

// One CSMI request: fills the header (controller number, length, timeout 60; return code and
// direction as the caller left them) and issues it. Delivered when the ioctl ran, whatever
// return code the driver wrote into the block (the status holds it); not when the node is not
// open or the ioctl fails.
PassThroughStatus CsmiIoctl(const OsNode& node, uint32_t request, void* buffer, uint32_t bufferSize);

// A whole CSMI block together with the status of its last request.
template <size_t Size>
struct CsmiBuffer {
    PassThroughStatus status;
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

// An SSP pass-through of the request to the destination. Delivered only with a return code of
// 0; the bytes the device returned, never more than were asked, are the status's transferred
// count. A request whose block would not fit in 32 bits is refused with EOVERFLOW.
PassThroughStatus CsmiSspPassThrough(const OsNode& node, const CsmiDestination& destination,
                                     const Interface::SysMod::Command::SCSIRequest& request);

PassThroughStatus CsmiPauseResume(const OsNode& node, const CsmiDestination& destination, bool pause);

// The SMP step for expanders behind an aacraid controller (access code 1): the SMP block in a
// raw SRB to the controller's "SCSI:" address, the target's address. The low-level code is the
// node's or the raw SRB's error.
PassThroughStatus AacCsmiSmpPassThrough(const OsNode& node, const PassThroughTarget& target,
                                        Interface::SysMod::Command::SMPRequest& request);
