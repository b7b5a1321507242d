#include "schema/BMICForwardDevice.h"

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Schema {

BMICDevice* BMICForwardDevice::parentTransport()
{
    Core::Device* device = dynamic_cast<Core::Device*>(this);
    if (!device || !device->HasParent())
        return nullptr;
    // The tree keeps the parent alive after this pointer is released.
    Common::shared_ptr<Core::Device> parent = device->GetParent();
    return parent ? dynamic_cast<BMICDevice*>(parent.get()) : nullptr;
}

std::uint16_t BMICForwardDevice::getMaxLogicalDevices()
{
    BMICDevice* parent = parentTransport();
    return parent ? parent->getMaxLogicalDevices() : 0;
}

std::uint16_t BMICForwardDevice::getMaxPhysicalDevices()
{
    BMICDevice* parent = parentTransport();
    return parent ? parent->getMaxPhysicalDevices() : 0;
}

bool BMICForwardDevice::sendBMIC(BmicCommand& command)
{
    BMICDevice* parent = parentTransport();
    return parent && parent->sendBMIC(command);
}

std::uint32_t BMICForwardDevice::getTransferSize(const unsigned char& opcode)
{
    BMICDevice* parent = parentTransport();
    return parent ? parent->getTransferSize(opcode) : 0;
}

void BMICForwardDevice::setTransferSize(const unsigned char& opcode, const std::uint32_t& size)
{
    BMICDevice* parent = parentTransport();
    if (parent)
        parent->setTransferSize(opcode, size);
}

} // namespace Schema
