#pragma once

#include "core/Device.h"

namespace Core {

// A device that holds children: the base of the module root and of every device kind.
// The child operations take no lock; their callers hold the tree mutex.
class DeviceComposite : public Device {
public:
    DeviceComposite();
    // A copy never has children.
    DeviceComposite(const DeviceComposite& other);
    // Drops the associations of the whole subtree first, so that associations between
    // devices of the tree release them.
    ~DeviceComposite() override;

    DeviceList::iterator ChildrenBegin() override;
    DeviceList::iterator ChildrenEnd() override;
    // Appends, without looking for duplicates; true.
    bool AddChild(Common::shared_ptr<Device> child) override;
    // Erases the first entry holding that very device; the position after it.
    DeviceList::iterator RemoveChild(Common::shared_ptr<Device> child) override;

private:
    DeviceList m_children;
};

} // namespace Core
