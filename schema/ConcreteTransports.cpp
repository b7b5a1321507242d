#include "schema/ConcreteTransports.h"

#include "core/transports/TransportRoute.h"
#include "sysmod/transport/DeviceAddress.h"

namespace Schema {

ConcreteBMICDevice::ConcreteBMICDevice(const std::string& address,
                                       const unsigned short& maxLogicalDevices,
                                       const unsigned short& maxPhysicalDevices)
    : m_address(address),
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
    return route && route->sendBMIC(m_address.text(), command);
}

std::uint32_t ConcreteBMICDevice::getTransferSize(const unsigned char& opcode)
{
    return m_transferSizes[opcode];
}

void ConcreteBMICDevice::setTransferSize(const unsigned char& opcode, const std::uint32_t& size)
{
    m_transferSizes[opcode] = size;
}

std::string ConcreteBMICDevice::getAddress() const
{
    return m_address.text();
}

ConcreteSCSIDevice::ConcreteSCSIDevice(const std::string& address) : m_address(address)
{
}

bool ConcreteSCSIDevice::sendSCSI(ScsiCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendSCSI(m_address.text(), command);
}

bool ConcreteSCSIDevice::rescan()
{
    TransportRoute* route = TransportRoute::current();
    return route && route->rescan(m_address.text());
}

bool ConcreteSCSIDevice::isExpander()
{
    return DeviceAddress::IsExpander(m_address.text());
}

bool ConcreteSCSIDevice::sendSMP(SMPCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendSMP(m_address.text(), command);
}

std::string ConcreteSCSIDevice::getAddress() const
{
    return m_address.text();
}

ConcreteATADevice::ConcreteATADevice(const std::string& address) : m_address(address)
{
}

bool ConcreteATADevice::sendATA(ATACommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendATA(m_address.text(), command);
}

ConcreteCSMIDevice::ConcreteCSMIDevice(const std::string& address) : m_address(address)
{
}

bool ConcreteCSMIDevice::sendCSMI(const unsigned char& action)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendCSMI(m_address.text(), action);
}

ConcreteNVMEDevice::ConcreteNVMEDevice(const std::string& address) : m_address(address)
{
}

bool ConcreteNVMEDevice::sendNVMe(NVMECommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendNVMe(m_address.text(), command);
}

ConcreteLogicalIODevice::ConcreteLogicalIODevice(const std::string& address)
    : m_address(address)
{
}

bool ConcreteLogicalIODevice::sendLogicalIO(LogicalIOCommand& command)
{
    TransportRoute* route = TransportRoute::current();
    return route && route->sendLogicalIO(m_address.text(), command);
}

} // namespace Schema
