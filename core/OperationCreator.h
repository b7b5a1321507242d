#pragma once

#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"

// Builds operations of one class. A creator caches nothing: building an operation is
// the only way to learn its name.
class DeviceOperationCreatorBase {
public:
    virtual ~DeviceOperationCreatorBase() = default;
    virtual Common::shared_ptr<Core::DeviceOperation> create() = 0;
};

template <class Op>
class DeviceOperationCreator : public DeviceOperationCreatorBase {
public:
    Common::shared_ptr<Core::DeviceOperation> create() override
    {
        return Common::shared_ptr<Core::DeviceOperation>(new Op());
    }
};

template <class Op>
Common::shared_ptr<DeviceOperationCreatorBase> creatorOf()
{
    return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<Op>());
}
