#include "schema/PhysicalDrive.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

const char* const KEY_TAG = "PD";

// Indexed by drive-type code; a code beyond the table publishes no drive type.
const char* const DRIVE_TYPES[] = {
    Names::ATTR_VALUE_DRIVE_TYPE_DATA,
    Names::ATTR_VALUE_DRIVE_TYPE_SPARE,
    Names::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
    Names::ATTR_VALUE_DRIVE_TYPE_HBA_MODE,
    Names::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING,
    Names::ATTR_VALUE_DRIVE_TYPE_DATA,
    Names::ATTR_VALUE_DRIVE_TYPE_SPARE,
    Names::ATTR_VALUE_DRIVE_TYPE_4KN,
};

const int DRIVE_TYPE_COUNT = static_cast<int>(sizeof(DRIVE_TYPES) / sizeof(DRIVE_TYPES[0]));

} // namespace

PhysicalDrive::PhysicalDrive(const std::string& address, const unsigned short& driveNumber,
                             const int& driveType)
    : ConcreteSCSIDevice(address), ConcreteATADevice(address), m_driveNumber(driveNumber),
      m_driveType(driveType)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    publishText(*this, Names::ATTR_NAME_DEVICE_NUMBER, decimalText(m_driveNumber));
    if (m_driveType >= 0 && m_driveType < DRIVE_TYPE_COUNT)
        publishText(*this, Names::ATTR_NAME_DRIVE_TYPE, DRIVE_TYPES[m_driveType]);
}

PhysicalDrive::~PhysicalDrive() = default;

bool PhysicalDrive::IsSameDevice(const Core::Device* other)
{
    const PhysicalDrive* drive = sameKind<PhysicalDrive>(other);
    return drive && drive->m_driveNumber == m_driveNumber;
}

void PhysicalDrive::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    ClearAttributes();
    const PhysicalDrive* drive = sameKind<PhysicalDrive>(found.get());
    if (drive)
        m_driveType = drive->m_driveType;
}

std::string PhysicalDrive::BuildKey()
{
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG,
                    GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
}

Core::OperationReturn PhysicalDrive::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorPhysicalDrive>(visitor, *this);
}

unsigned short PhysicalDrive::GetDriveNumber() const
{
    return m_driveNumber;
}

int PhysicalDrive::GetDriveType() const
{
    return m_driveType;
}

PhysicalDrive4KN::PhysicalDrive4KN(const std::string& address,
                                   const unsigned short& driveNumber, const int& driveType)
    : PhysicalDrive(address, driveNumber, driveType)
{
    publishType(*this, Interface::StorageMod::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN);
}

PhysicalDrive4KN::~PhysicalDrive4KN() = default;

} // namespace Schema
