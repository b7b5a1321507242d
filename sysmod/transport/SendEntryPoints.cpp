/*
 * Each send entry point is one call of a shared helper that opens the record's node read-write,
 * runs the step for the request family and closes the node. The string overloads parse the text
 * into a temporary record and forward to the parsed form, so both forms take the same path.
 */
#include "sysmod/transport/SendEntryPoints.h"

#include "sysmod/transport/ProtocolSteps.h"

// Every entry point opens the record's node for this one request, runs its protocol step and
// closes the node again, whatever the step did.
namespace {

// The request arguments pass by reference, so the step's writes to the request reach the caller.
// Arguments is deduced from both the step and the arguments, so their types must match exactly;
// for CSMI it is const unsigned char.
template <typename... Arguments>
bool sendOnRecord(const ParsedDeviceAddress& address,
                  bool (*step)(const OsNode&, const DeviceAddressFields&, Arguments&...), Arguments&... arguments)
{
    OsNode node;
    // The open's result is not checked here. A failed node keeps its error number and IsOpen false
    // for the step to see.
    node.Open(address.fields(), false);
    const bool result = step(node, address.fields(), arguments...);
    // The destructor would close the node too, but Close leaves fd -1, so the second call does
    // nothing.
    node.Close();
    return result;
}

} // namespace

namespace Interface {
namespace SysMod {

bool SendBMICCommand(const ParsedDeviceAddress& address, Command::BMICRequest& request)
{
    return sendOnRecord(address, SendBMICOnNode, request);
}

bool SendBMICCommand(const std::string& address, Command::BMICRequest& request)
{
    // The parsed record is a temporary that lasts until the send returns.
    return SendBMICCommand(ParsedDeviceAddress(address), request);
}

bool SendSCSICommand(const ParsedDeviceAddress& address, Command::SCSIRequest& request)
{
    return sendOnRecord(address, SendSCSIOnNode, request);
}

bool SendSCSICommand(const std::string& address, Command::SCSIRequest& request)
{
    return SendSCSICommand(ParsedDeviceAddress(address), request);
}

bool SendATACommand(const ParsedDeviceAddress& address, Command::ATARequest& request)
{
    return sendOnRecord(address, SendATAOnNode, request);
}

bool SendATACommand(const std::string& address, Command::ATARequest& request)
{
    return SendATACommand(ParsedDeviceAddress(address), request);
}

bool SendSMPCommand(const ParsedDeviceAddress& address, Command::SMPRequest& request)
{
    return sendOnRecord(address, SendSMPOnNode, request);
}

bool SendSMPCommand(const std::string& address, Command::SMPRequest& request)
{
    return SendSMPCommand(ParsedDeviceAddress(address), request);
}

bool SendNVMeCommand(const ParsedDeviceAddress& address, Command::NVMERequest& request)
{
    return sendOnRecord(address, SendNVMeOnNode, request);
}

bool SendNVMeCommand(const std::string& address, Command::NVMERequest& request)
{
    return SendNVMeCommand(ParsedDeviceAddress(address), request);
}

bool SendLogicalIOCommand(const ParsedDeviceAddress& address, Command::LogicalIORequest& request)
{
    return sendOnRecord(address, SendLogicalIOOnNode, request);
}

bool SendLogicalIOCommand(const std::string& address, Command::LogicalIORequest& request)
{
    return SendLogicalIOCommand(ParsedDeviceAddress(address), request);
}

bool SendCSMICommand(const ParsedDeviceAddress& address, const unsigned char& action)
{
    return sendOnRecord(address, SendCSMIOnNode, action);
}

bool SendCSMICommand(const std::string& address, const unsigned char& action)
{
    return SendCSMICommand(ParsedDeviceAddress(address), action);
}

bool RescanDevice(const ParsedDeviceAddress& address)
{
    // With an empty argument pack, the step receives only the node and the fields.
    return sendOnRecord(address, RescanOnNode);
}

bool RescanDevice(const std::string& address)
{
    return RescanDevice(ParsedDeviceAddress(address));
}

} // namespace SysMod
} // namespace Interface
