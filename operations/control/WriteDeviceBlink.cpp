#include "operations/control/WriteDeviceBlink.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteDeviceBlink::WriteDeviceBlink() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::Array&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::DriveCage&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::LogicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::PhysicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageEnclosure&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteDeviceBlink::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_WRITE_DEVICE_BLINK;
}

int WriteDeviceBlink::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
