#include "sysmod/transport/SendEntryPoints.h"

#include "sysmod/transport/ProtocolSteps.h"

// Every entry point splits the record, opens its node for this one request, runs its
// protocol step and closes the node again, whatever the step did.
namespace {

template <typename... Arguments>
bool sendOnRecord(const std::string& address,
                  bool (*step)(const OsNode&, const DeviceAddressFields&, Arguments&...), Arguments&... arguments)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(address, fields);
    OsNode node;
    node.Open(fields, false);
    const bool result = step(node, fields, arguments...);
    node.Close();
    return result;
}

} // namespace

namespace Interface {
namespace SysMod {

bool SendBMICCommand(const std::string& address, Command::BMICRequest& request)
{
    return sendOnRecord(address, SendBMICOnNode, request);
}

bool SendSCSICommand(const std::string& address, Command::SCSIRequest& request)
{
    return sendOnRecord(address, SendSCSIOnNode, request);
}

bool SendATACommand(const std::string& address, Command::ATARequest& request)
{
    return sendOnRecord(address, SendATAOnNode, request);
}

bool SendSMPCommand(const std::string& address, Command::SMPRequest& request)
{
    return sendOnRecord(address, SendSMPOnNode, request);
}

bool SendNVMeCommand(const std::string& address, Command::NVMERequest& request)
{
    return sendOnRecord(address, SendNVMeOnNode, request);
}

bool SendLogicalIOCommand(const std::string& address, Command::LogicalIORequest& request)
{
    return sendOnRecord(address, SendLogicalIOOnNode, request);
}

bool SendCSMICommand(const std::string& address, const unsigned char& action)
{
    return sendOnRecord(address, SendCSMIOnNode, action);
}

bool RescanDevice(const std::string& address)
{
    return sendOnRecord(address, RescanOnNode);
}

} // namespace SysMod
} // namespace Interface
