#pragma once

#include "sysmod/requests/Requests.h"

#include <string>

// The send entry points of the operating-system layer. Each splits the device's address
// record, opens its node, carries the request by the record's access code and address, and
// closes the node. True means only that the request reached the device; the status fields of
// the request tell how it ended.
namespace Interface {
namespace SysMod {

bool SendBMICCommand(const std::string& address, Command::BMICRequest& request);
bool SendSCSICommand(const std::string& address, Command::SCSIRequest& request);
bool SendATACommand(const std::string& address, Command::ATARequest& request);
bool SendSMPCommand(const std::string& address, Command::SMPRequest& request);
bool SendNVMeCommand(const std::string& address, Command::NVMERequest& request);
bool SendLogicalIOCommand(const std::string& address, Command::LogicalIORequest& request);
// A non-zero action pauses the device's background activity, zero resumes it.
bool SendCSMICommand(const std::string& address, const unsigned char& action);
bool RescanDevice(const std::string& address);

} // namespace SysMod
} // namespace Interface
