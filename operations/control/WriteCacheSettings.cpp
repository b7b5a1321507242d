#include "operations/control/WriteCacheSettings.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteCacheSettings::WriteCacheSettings() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteCacheSettings::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteCacheSettings::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_CACHE_SETTINGS;
}

int WriteCacheSettings::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
