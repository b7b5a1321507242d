#include "operations/control/WriteBusRescanType.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteBusRescanType::WriteBusRescanType() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteBusRescanType::visit(Schema::ModRoot&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteBusRescanType::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE;
}

int WriteBusRescanType::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
