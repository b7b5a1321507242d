#ifndef TESTS_CORE_FRAMEWORK_TESTOPERATIONS_H
#define TESTS_CORE_FRAMEWORK_TESTOPERATIONS_H

#include "core/DeviceOperation.h"
#include "core/OperationCreator.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"

#include <string>

namespace FrameworkTest {

// An operation that serves every device and only has a name.
template <const char* Name>
class NamedOperation : public Core::DeviceOperation {
public:
    NamedOperation() : Core::DeviceOperation(7) { ++sm_built; }

    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }

    static int sm_built;

protected:
    std::string pNameImpl() const override { return Name; }
    int pTypeImpl() const override { return 0; }
};

template <const char* Name>
int NamedOperation<Name>::sm_built = 0;

template <class Op>
Common::shared_ptr<DeviceOperationCreatorBase> creatorOf()
{
    return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<Op>());
}

} // namespace FrameworkTest

#endif
