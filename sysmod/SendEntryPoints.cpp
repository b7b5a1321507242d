/*
 * Entry points that send one request of each kind (BMIC, SCSI, ATA, SMP, NVMe, logical I/O, CSMI,
 * rescan) to the device named by an address string. Each one hands sendOnRecord a lambda that
 * forwards to the matching protocol step. The node exists only for the length of that one call, so
 * nothing is shared between calls.
 */
#include "sysmod/SendEntryPoints.h"

#include "sysmod/ProtocolSteps.h"

// Every entry point splits the record, opens its node for this one request, runs its
// protocol step and closes the node again, whatever the step did.
namespace {

template <typename Step>
bool sendOnRecord(const std::string& address, Step step)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(address, fields);
    OsNode node;
    // What Open reports is not checked here; the step receives the node whatever state Open left
    // it in.
    node.Open(fields, false);
    const bool result = step(node, fields);
    node.Close();
    return result;
}

} // namespace

namespace Interface {
namespace SysMod {

bool SendBMICCommand(const std::string& address, Command::BMICRequest& request)
{
    // The lambda captures request by reference, so anything the step writes into it reaches the
    // caller's request.
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendBMICOnNode(node, fields, request);
    });
}

bool SendSCSICommand(const std::string& address, Command::SCSIRequest& request)
{
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendSCSIOnNode(node, fields, request);
    });
}

bool SendATACommand(const std::string& address, Command::ATARequest& request)
{
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendATAOnNode(node, fields, request);
    });
}

bool SendSMPCommand(const std::string& address, Command::SMPRequest& request)
{
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendSMPOnNode(node, fields, request);
    });
}

bool SendNVMeCommand(const std::string& address, Command::NVMERequest& request)
{
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendNVMeOnNode(node, fields, request);
    });
}

bool SendLogicalIOCommand(const std::string& address, Command::LogicalIORequest& request)
{
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendLogicalIOOnNode(node, fields, request);
    });
}

bool SendCSMICommand(const std::string& address, const unsigned char& action)
{
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) {
        return SendCSMIOnNode(node, fields, action);
    });
}

bool RescanDevice(const std::string& address)
{
    // A rescan carries no request; only the split address is handed to the step.
    return sendOnRecord(address, [&](OsNode& node, DeviceAddressFields& fields) { return RescanOnNode(node, fields); });
}

} // namespace SysMod
} // namespace Interface
