/*
 * Declares the interface a device offers for taking and giving up association objects, and the
 * list of shared association pointers that removal returns positions into.
 */
#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"

namespace Core {

class DeviceAssociation;

typedef Common::list<Common::shared_ptr<DeviceAssociation> > AssociationList;

// Receives the associations that association operations make.
class DeviceAssociationSubscriber {
public:
    virtual ~DeviceAssociationSubscriber() {}
    virtual bool AddAssociation(Common::shared_ptr<DeviceAssociation> association) = 0;
    virtual AssociationList::iterator RemoveAssociation(Common::shared_ptr<DeviceAssociation> association) = 0;
};

} // namespace Core
