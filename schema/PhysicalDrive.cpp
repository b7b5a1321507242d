/*
 * Gives an array controller's physical drive its device behaviour. The constructor publishes the
 * type, the device number and, when the role code has a row, the drive type. Matching and the
 * same-device identity go by the drive number, and the key joins the owning controller's key with
 * the published number. Rediscovery clears the attributes and takes the found drive's role code.
 * The 4K-native subclass publishes its own type text after the base constructor has published the
 * plain one.
 */
#include "schema/PhysicalDrive.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/CodeTexts.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

const char* const KEY_TAG = "PD";

// A code without a row publishes no drive type.
const CodeText DRIVE_TYPES[] = {
    {PhysicalDrive::DRIVE_TYPE_DATA, Names::ATTR_VALUE_DRIVE_TYPE_DATA},
    {PhysicalDrive::DRIVE_TYPE_SPARE, Names::ATTR_VALUE_DRIVE_TYPE_SPARE},
    {PhysicalDrive::DRIVE_TYPE_UNASSIGNED, Names::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {PhysicalDrive::DRIVE_TYPE_HBA_MODE, Names::ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
    {PhysicalDrive::DRIVE_TYPE_HBA_MODE_PENDING, Names::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
    {PhysicalDrive::DRIVE_TYPE_MARKED_DATA, Names::ATTR_VALUE_DRIVE_TYPE_DATA},
    {PhysicalDrive::DRIVE_TYPE_MARKED_SPARE, Names::ATTR_VALUE_DRIVE_TYPE_SPARE},
    {PhysicalDrive::DRIVE_TYPE_4KN, Names::ATTR_VALUE_DRIVE_TYPE_4KN},
};

} // namespace

PhysicalDrive::PhysicalDrive(const std::string& address, const unsigned short& driveNumber,
                             const int& driveType)
    : ConcreteSCSIDevice(address), ConcreteATADevice(address), m_driveNumber(driveNumber),
      m_driveType(driveType)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    publishText(*this, Names::ATTR_NAME_DEVICE_NUMBER, decimalText(m_driveNumber));
    // A negative code never reaches the table. A code without a row, such as 8, leaves the
    // drive-type attribute unpublished.
    const char* driveTypeText = m_driveType < 0 ? nullptr : findCodeText(DRIVE_TYPES, m_driveType);
    if (driveTypeText)
        publishText(*this, Names::ATTR_NAME_DRIVE_TYPE, driveTypeText);
}

PhysicalDrive::~PhysicalDrive() = default;

bool PhysicalDrive::IsSameDevice(const Core::Device* other)
{
    const PhysicalDrive* drive = sameKind<PhysicalDrive>(other);
    return drive && drive->m_driveNumber == m_driveNumber;
}

bool PhysicalDrive::GetSameDeviceIdentity(std::string& identity) const
{
    // Drive number 12 gives "PD:12".
    identity = "PD:" + decimalText(m_driveNumber); // short enough to need no allocation
    return true;
}

void PhysicalDrive::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    // BuildKey reads the device-number attribute rather than m_driveNumber, so after this clear
    // the key depends on that attribute being published again.
    ClearAttributes();
    const PhysicalDrive* drive = sameKind<PhysicalDrive>(found.get());
    // A found device of another kind leaves the role code as it was.
    if (drive)
        m_driveType = drive->m_driveType;
}

std::string PhysicalDrive::BuildKey()
{
    // The key reads the attribute, so it only matches m_driveNumber while the constructor's
    // published value is present.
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
