#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/OperationReturn.h"

#include <string>

namespace Core {

class DeviceOperation;
class VisitorDevice;

typedef Common::list<Common::shared_ptr<DeviceOperation> > OperationList;

// Offers the operations available on a device and accepts visitors: each device kind's
// Accept casts the visitor to its own kind's visitor interface.
class OperationSource {
public:
    virtual OperationList::iterator OperationsBegin() = 0;
    virtual OperationList::iterator OperationsEnd() = 0;
    virtual bool HasOperation(const std::string& name) = 0;
    virtual Common::shared_ptr<DeviceOperation> GetOperation(const std::string& name) = 0;
    virtual ~OperationSource() {}
    virtual OperationReturn Accept(VisitorDevice& visitor) = 0;
};

} // namespace Core
