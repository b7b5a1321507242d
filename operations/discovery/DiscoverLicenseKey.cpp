#include "operations/discovery/DiscoverLicenseKey.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverLicenseKey::DiscoverLicenseKey() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverLicenseKey::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverLicenseKey::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_LICENSE_KEYS;
}

int DiscoverLicenseKey::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
