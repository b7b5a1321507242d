/*
 * Models an external array controller whose state is the address record in its SCSI transport
 * part. The device number is read from that record on demand, published once at construction and
 * placed in the key under the owning controller. Identity asks the address helper to compare the
 * records themselves.
 */
#include "schema/ExternalArrayController.h"

#include "sysmod/requests/DeviceAddress.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::ExternalArrayController;

const char* const KEY_TAG = "EAC";

} // namespace

ExternalArrayController::ExternalArrayController(const std::string& address)
    : ConcreteSCSIDevice(address)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    // The attribute keeps the number from construction time, while GetDeviceNumber rereads the
    // record on every call.
    publishText(*this, Names::ATTR_NAME_DEVICE_NUMBER, decimalText(GetDeviceNumber()));
}

ExternalArrayController::~ExternalArrayController() = default;

bool ExternalArrayController::IsSameDevice(const Core::Device* other)
{
    const ExternalArrayController* controller = sameKind<ExternalArrayController>(other);
    return controller && DeviceAddress::IsSameDevice(getAddress(), controller->getAddress());
}

std::string ExternalArrayController::BuildKey()
{
    // Device number 5 under an owning controller keyed K yields "K,EAC:5".
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, decimalText(GetDeviceNumber()));
}

Core::OperationReturn ExternalArrayController::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorExternalArrayController>(visitor, *this);
}

unsigned short ExternalArrayController::GetDeviceNumber() const
{
    return DeviceAddress::GetDeviceNumber(getAddress());
}

} // namespace Schema
