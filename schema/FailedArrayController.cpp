/*
 * Represents a failed controller known only by its stored identifier. The constructor publishes
 * just the type, and identity compares identifiers between devices of this class. The key is
 * top-level, so the device's place in the tree never changes its key.
 */
#include "schema/FailedArrayController.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"

namespace Schema {

namespace {

const char* const KEY_TAG = "FAC";

} // namespace

FailedArrayController::FailedArrayController(const std::string& identifier)
    : m_identifier(identifier)
{
    publishType(*this, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

FailedArrayController::~FailedArrayController() = default;

bool FailedArrayController::IsSameDevice(const Core::Device* other)
{
    const FailedArrayController* controller = sameKind<FailedArrayController>(other);
    return controller && controller->m_identifier == m_identifier;
}

std::string FailedArrayController::BuildKey()
{
    // Identifier "7" gives "FAC:7"; no parent or reference device is consulted.
    return topLevelKey(KEY_TAG, m_identifier);
}

Core::OperationReturn FailedArrayController::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorFailedArrayController>(visitor, *this);
}

} // namespace Schema
