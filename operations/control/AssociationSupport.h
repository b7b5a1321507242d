#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

#include <string>

// What the association rules share: how a drive's controller number is read, and the devices
// of a kind below a controller, which a rule may ask for once per candidate.
namespace Operations {

// The drive's ATTR_NAME_DEVICE_NUMBER read whole as a 16-bit number, so that controllers with
// more than 255 drives associate the right ones; false when the attribute is absent or its
// decimal value does not fit 16 bits.
bool readDeviceNumber(const Core::Device& drive, unsigned short& number);

// The present devices of the kind at and below the root, in tree order. Inside an association
// phase they come from the phase's index; the list stays valid until the phase ends.
class DevicesBelow {
public:
    DevicesBelow(const Common::shared_ptr<Core::Device>& root, const std::string& kind);
    DevicesBelow(const DevicesBelow&) = delete;
    DevicesBelow& operator=(const DevicesBelow&) = delete;
    Core::DeviceList::const_iterator begin() const { return m_devices->begin(); }
    Core::DeviceList::const_iterator end() const { return m_devices->end(); }

private:
    Core::DeviceList m_found;
    const Core::DeviceList* m_devices;
};

// The text of the device's ATTR_NAME_TYPE; empty when it has none.
std::string kindOf(const Core::Device& device);

} // namespace Operations
