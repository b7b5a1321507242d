#pragma once

#include "core/DeviceSubscriber.h"

#include <string>

namespace Core {

// A named link from a device to other devices, held strongly.
class DeviceAssociation : public DeviceSubscriber {
public:
    explicit DeviceAssociation(const std::string& name);
    ~DeviceAssociation() override;

    std::string GetName() const;

    // Appends, without looking for duplicates; always true.
    bool AddDevice(Common::shared_ptr<Device> device) override;
    // Removes the first entry holding that very device; the end position when none does.
    DeviceList::iterator RemoveDevice(Common::shared_ptr<Device> device) override;

    DeviceList::iterator DevicesBegin();
    DeviceList::iterator DevicesEnd();
    int DeviceCount() const;

private:
    std::string m_name;
    DeviceList m_devices;
};

} // namespace Core
