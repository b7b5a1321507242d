/*
 * Keeps a named list of shared device pointers: devices are appended without a duplicate check,
 * removed by pointer identity, and counted as an int.
 */
#include "core/DeviceAssociation.h"

#include "core/Device.h"

namespace Core {

DeviceAssociation::DeviceAssociation(const std::string& name) : m_name(name) {}

DeviceAssociation::~DeviceAssociation() {}

std::string DeviceAssociation::GetName() const { return m_name; }

bool DeviceAssociation::AddDevice(Common::shared_ptr<Device> device)
{
    m_devices.push_back(device);
    return true;
}

// Erases only the first entry at the same address and returns the position after it, or end when
// the device is not listed.
DeviceList::iterator DeviceAssociation::RemoveDevice(Common::shared_ptr<Device> device)
{
    for (DeviceList::iterator it = m_devices.begin(); it != m_devices.end(); ++it) {
        if (it->get() == device.get())
            return m_devices.erase(it);
    }
    return m_devices.end();
}

DeviceList::iterator DeviceAssociation::DevicesBegin() { return m_devices.begin(); }

DeviceList::iterator DeviceAssociation::DevicesEnd() { return m_devices.end(); }

int DeviceAssociation::DeviceCount() const { return static_cast<int>(m_devices.size()); }

} // namespace Core
