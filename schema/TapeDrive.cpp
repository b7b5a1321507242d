/*
 * Models a drive known by the controller's device number given at construction. The number is
 * published, compared for identity, and used in the drive's key under the owning controller.
 */
#include "schema/TapeDrive.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/TapeDriveNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::TapeDrive;

const char* const KEY_TAG = "TD";

} // namespace

TapeDrive::TapeDrive(const std::string& address, const unsigned short& deviceNumber)
    : ConcreteSCSIDevice(address), m_deviceNumber(deviceNumber)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_TAPE_DRIVE);
    publishText(*this, Names::ATTR_NAME_DEVICE_NUMBER, decimalText(m_deviceNumber));
}

TapeDrive::~TapeDrive() = default;

bool TapeDrive::IsSameDevice(const Core::Device* other)
{
    const TapeDrive* drive = sameKind<TapeDrive>(other);
    // Only the device numbers are compared, not the parents, so equal numbers under different
    // controllers also count as the same drive.
    return drive && drive->m_deviceNumber == m_deviceNumber;
}

std::string TapeDrive::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG, decimalText(m_deviceNumber));
}

Core::OperationReturn TapeDrive::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorTapeDrive>(visitor, *this);
}

unsigned short TapeDrive::GetDeviceNumber() const
{
    return m_deviceNumber;
}

} // namespace Schema
