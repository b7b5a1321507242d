#include "operations/discovery/DiscoverPhy.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverPhy::DiscoverPhy() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverPhy::visit(Schema::Expander&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverPhy::visit(Schema::SEP&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverPhy::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_DISCOVER_PHYS;
}

int DiscoverPhy::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
