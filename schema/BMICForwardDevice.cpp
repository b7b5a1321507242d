/*
 * Forwards every controller-command call to the parent device. On each call it finds the parent
 * and casts it to a BMICDevice. When that parent is itself a forwarder, the call repeats one level
 * up.
 */
#include "schema/BMICForwardDevice.h"

#include "core/Device.h"

namespace Schema {

Common::shared_ptr<Core::Device> BMICForwardDevice::parentDevice()
{
    // This is a cross-cast from the BMICDevice side to the Device side of the same object. An
    // object that is not also a Device has no parent to forward to.
    Core::Device* device = dynamic_cast<Core::Device*>(this);
    if (!device || !device->HasParent())
        return Common::shared_ptr<Core::Device>();
    return device->GetParent();
}

BMICDevice* BMICForwardDevice::transportOf(const Common::shared_ptr<Core::Device>& device)
{
    // Gives null both for no parent and for a parent that is not a BMICDevice.
    return device ? dynamic_cast<BMICDevice*>(device.get()) : nullptr;
}

std::uint16_t BMICForwardDevice::getMaxLogicalDevices()
{
    const Common::shared_ptr<Core::Device> parent = parentDevice();
    BMICDevice* transport = transportOf(parent);
    // The parent may itself forward, so the limit comes from the first ancestor that holds its
    // own.
    return transport ? transport->getMaxLogicalDevices() : 0;
}

std::uint16_t BMICForwardDevice::getMaxPhysicalDevices()
{
    const Common::shared_ptr<Core::Device> parent = parentDevice();
    BMICDevice* transport = transportOf(parent);
    return transport ? transport->getMaxPhysicalDevices() : 0;
}

bool BMICForwardDevice::sendBMIC(BmicCommand& command)
{
    const Common::shared_ptr<Core::Device> parent = parentDevice();
    BMICDevice* transport = transportOf(parent);
    // Without a transport nothing is sent and the call fails.
    return transport && transport->sendBMIC(command);
}

std::uint32_t BMICForwardDevice::getTransferSize(const unsigned char& opcode)
{
    const Common::shared_ptr<Core::Device> parent = parentDevice();
    BMICDevice* transport = transportOf(parent);
    return transport ? transport->getTransferSize(opcode) : 0;
}

void BMICForwardDevice::setTransferSize(const unsigned char& opcode, const std::uint32_t& size)
{
    const Common::shared_ptr<Core::Device> parent = parentDevice();
    BMICDevice* transport = transportOf(parent);
    if (transport)
        transport->setTransferSize(opcode, size);
}

} // namespace Schema
