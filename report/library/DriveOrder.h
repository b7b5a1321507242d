#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

// The report's order of the devices under a controller: by port, then box, then bay.
namespace YLMSDL_PRIVATE {

typedef Common::list<Common::shared_ptr<Core::Device> > DeviceOrderList;
typedef bool (*DeviceOrderPredicate)(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b);

// True when a may stay in front of b.
bool PhysicalDriveSortPredicate(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b);

// Passes of neighbour exchanges from first up to last, exchanging the devices two nodes hold
// (the nodes are never relinked) wherever before answers false.
void SortDeviceList(DeviceOrderList::iterator first, DeviceOrderList::iterator last, DeviceOrderPredicate before);

} // namespace YLMSDL_PRIVATE
