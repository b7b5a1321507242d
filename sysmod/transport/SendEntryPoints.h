#pragma once

#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/requests/Requests.h"

#include <string>

// The send entry points of the operating-system layer. Each opens the node of the device's
// address record, carries the request by the record's access code and address, and closes the
// node. True means only that the request reached the device; the status fields of the request
// tell how it ended. The record comes parsed from the device's transport; a caller that holds
// only its text (discovery's own scans) uses the second form, which parses it for the request.
namespace Interface {
namespace SysMod {

bool SendBMICCommand(const ParsedDeviceAddress& address, Command::BMICRequest& request);
bool SendBMICCommand(const std::string& address, Command::BMICRequest& request);
bool SendSCSICommand(const ParsedDeviceAddress& address, Command::SCSIRequest& request);
bool SendSCSICommand(const std::string& address, Command::SCSIRequest& request);
bool SendATACommand(const ParsedDeviceAddress& address, Command::ATARequest& request);
bool SendATACommand(const std::string& address, Command::ATARequest& request);
bool SendSMPCommand(const ParsedDeviceAddress& address, Command::SMPRequest& request);
bool SendSMPCommand(const std::string& address, Command::SMPRequest& request);
bool SendNVMeCommand(const ParsedDeviceAddress& address, Command::NVMERequest& request);
bool SendNVMeCommand(const std::string& address, Command::NVMERequest& request);
bool SendLogicalIOCommand(const ParsedDeviceAddress& address, Command::LogicalIORequest& request);
bool SendLogicalIOCommand(const std::string& address, Command::LogicalIORequest& request);
// A non-zero action pauses the device's background activity, zero resumes it.
bool SendCSMICommand(const ParsedDeviceAddress& address, const unsigned char& action);
bool SendCSMICommand(const std::string& address, const unsigned char& action);
bool RescanDevice(const ParsedDeviceAddress& address);
bool RescanDevice(const std::string& address);

} // namespace SysMod
} // namespace Interface
