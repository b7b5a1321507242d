/*
 * Each call looks up the currently installed transport route anew and fails when none is
 * installed, so a device can be built before any route exists. The parsed address is made once per
 * constructor and is handed to the route by reference on every send.
 */
#include "schema/ConcreteTransports.h"

#include "commands/ATACommand.h"
#include "commands/BmicCommand.h"
#include "commands/LogicalIOCommand.h"
#include "commands/NVMECommand.h"
#include "commands/SMPCommand.h"
#include "commands/ScsiCommand.h"
#include "sysmod/requests/TransportRoute.h"

namespace Schema {

namespace {

// The address is made const so that every clone can share the one parse without copying it.
std::shared_ptr<const ParsedDeviceAddress> parsed(const std::string& address)
{
    return std::make_shared<const ParsedDeviceAddress>(address);
}

} // namespace

// The success rules: controller and SCSI commands must come back with a zero SCSI status (the
// command then reads why from its request), logical-drive I/O with no low-level code; the other
// families only need to be delivered.

ConcreteBMICDevice::ConcreteBMICDevice(const std::string& address,
                                       const unsigned short& maxLogicalDevices,
                                       const unsigned short& maxPhysicalDevices)
    : m_address(parsed(address)),
      m_maxLogicalDevices(maxLogicalDevices),
      m_maxPhysicalDevices(maxPhysicalDevices),
      m_transferSizes()
{
}

std::uint16_t ConcreteBMICDevice::getMaxLogicalDevices()
{
    return m_maxLogicalDevices;
}

std::uint16_t ConcreteBMICDevice::getMaxPhysicalDevices()
{
    return m_maxPhysicalDevices;
}

bool ConcreteBMICDevice::sendBMIC(BmicCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    // cacheModeOf folds the command's bypass-cache and no-cache-update flags into the one mode the
    // route takes.
    return route
        && route->sendBMIC(*m_address, command.getRequest(), cacheModeOf(command.getBypassCache(), command.getNoCacheUpdate()))
               .deliveredCleanly();
}

std::uint32_t ConcreteBMICDevice::getTransferSize(const unsigned char& opcode)
{
    return m_transferSizes[opcode];
}

void ConcreteBMICDevice::setTransferSize(const unsigned char& opcode, const std::uint32_t& size)
{
    // Overwrites any size stored earlier for the opcode.
    m_transferSizes[opcode] = size;
}

std::string ConcreteBMICDevice::getAddress() const
{
    return m_address->text();
}

ConcreteSCSIDevice::ConcreteSCSIDevice(const std::string& address) : m_address(parsed(address))
{
}

bool ConcreteSCSIDevice::sendSCSI(ScsiCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route
        && route->sendSCSI(*m_address, command.getRequest(), cacheModeOf(command.getBypassCache(), command.getNoCacheUpdate()))
               .deliveredCleanly();
}

bool ConcreteSCSIDevice::rescan()
{
    TransportRoute* route = TransportRoute::current();
    // Passes on the route's own answer; nothing is sent as a command.
    return route && route->rescan(*m_address);
}

bool ConcreteSCSIDevice::isExpander()
{
    // Reads fields of the parsed record only, so it needs no route. It uses the same test as
    // DeviceAddress::IsExpander.
    return m_address->accessCode() == DeviceAddress::ACCESS_AACRAID
        && m_address->field(DeviceAddress::FIELD_KIND) == DeviceAddress::KIND_EXPANDER;
}

bool ConcreteSCSIDevice::sendSMP(SMPCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    // An SMP frame only has to be delivered; no SCSI status is checked.
    return route && route->sendSMP(*m_address, command.getRequest()).delivered;
}

std::string ConcreteSCSIDevice::getAddress() const
{
    return m_address->text();
}

ConcreteATADevice::ConcreteATADevice(const std::string& address) : m_address(parsed(address))
{
}

bool ConcreteATADevice::sendATA(ATACommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route
        && route->sendATA(*m_address, *command.getRequest(), cacheModeOf(command.getBypassCache(), command.getNoCacheUpdate()))
               .delivered;
}

ConcreteCSMIDevice::ConcreteCSMIDevice(const std::string& address) : m_address(parsed(address))
{
}

bool ConcreteCSMIDevice::sendCSMI(const unsigned char& action)
{
    TransportRoute* route = TransportRoute::current();
    // Only the action byte reaches the route; there is no command object.
    return route && route->sendCSMI(*m_address, action);
}

ConcreteNVMEDevice::ConcreteNVMEDevice(const std::string& address) : m_address(parsed(address))
{
}

bool ConcreteNVMEDevice::sendNVMe(NVMECommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendNVMe(*m_address, *command.getRequest()).delivered;
}

ConcreteLogicalIODevice::ConcreteLogicalIODevice(const std::string& address) : m_address(parsed(address))
{
}

bool ConcreteLogicalIODevice::sendLogicalIO(LogicalIOCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    if (!route)
        return false;
    const Interface::SysMod::Command::CompletionStatus status = route->sendLogicalIO(*m_address, command.getRequest());
    // Both must hold: for example, a request that is delivered but carries low-level code 3 fails.
    return status.delivered && status.lowLevel == 0;
}

} // namespace Schema
