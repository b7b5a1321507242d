#pragma once

#include "sysmod/transport/PassThrough.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <string>

// The command trace: one debug-log line before a request goes out and one with its outcome.
// It is on exactly when the debug log is active; callers ask isCommandTraceOn before each line,
// so a normal run builds no trace text.

bool isCommandTraceOn();

void traceBMICRequest(const Interface::SysMod::Command::BMICRequest& request);
void traceBMICResult(bool success, const Interface::SysMod::Command::BMICRequest& request);
void traceSCSIRequest(const Interface::SysMod::Command::SCSIRequest& request);
void traceSCSIResult(bool success, const Interface::SysMod::Command::SCSIRequest& request);
void traceSCSIPassThroughRequest(const Interface::SysMod::Command::SCSIRequest& request);
void traceSCSIPassThroughResult(const Interface::SysMod::Command::SCSIRequest& request,
                                const PassThroughStatus& status);
void traceCSMIPassThroughRequest(uint8_t portIdentifier, const uint8_t* sasAddress,
                                 const Interface::SysMod::Command::SCSIRequest& request);
// The data length is the bytes returned when the request was delivered, else the length asked for.
void traceCSMIPassThroughResult(const Interface::SysMod::Command::SCSIRequest& request,
                                const PassThroughStatus& status);

// Eight upper-case hexadecimal digits, most significant first, on any host.
std::string formatHex32(const uint32_t* value);
inline std::string formatHex32(const uint32_t& value)
{
    return formatHex32(&value);
}

// Debug-log categories of the trace families.
const int LOG_TRACE_BMIC = 0x10;
const int LOG_TRACE_SCSI = 0x20;
const int LOG_TRACE_CSMI = 0x40;
