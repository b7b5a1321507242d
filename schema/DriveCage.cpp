/*
 * Models a drive cage whose identity lives in private fields rather than attributes. The
 * constructor stores the two identifier bytes, the port and the drive map, but publishes only the
 * type and port. Identity and the key both draw on the bytes and the port. Rediscovery copies all
 * four fields from the found cage, so the drive map follows the latest discovery.
 */
#include "schema/DriveCage.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/EnclosureNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::DriveCage;

const char* const KEY_TAG = "DC";

} // namespace

DriveCage::DriveCage(unsigned char identifier1, unsigned char identifier2,
                     const std::string& port, const PhysicalDriveMap& driveMap)
    : m_identifier1(identifier1), m_identifier2(identifier2), m_port(port), m_driveMap(driveMap)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_DRIVE_CAGE);
    publishText(*this, Names::ATTR_NAME_PORT, m_port);
}

DriveCage::~DriveCage() = default;

bool DriveCage::IsSameDevice(const Core::Device* other)
{
    const DriveCage* cage = sameKind<DriveCage>(other);
    // A null device, or one of another class, is rejected by sameKind before any field is
    // compared.
    return cage && cage->m_identifier1 == m_identifier1 && cage->m_identifier2 == m_identifier2
        && cage->m_port == m_port;
}

void DriveCage::UpdateFrom(Common::shared_ptr<Core::Device> found)
{
    const DriveCage* cage = sameKind<DriveCage>(found.get());
    // A null or foreign found device leaves every field, the drive map included, unchanged.
    if (!cage)
        return;
    m_identifier1 = cage->m_identifier1;
    m_identifier2 = cage->m_identifier2;
    m_port = cage->m_port;
    m_driveMap = cage->m_driveMap;
}

std::string DriveCage::BuildKey()
{
    // Each byte is widened and written in decimal with nothing between the parts: bytes 1 and 12
    // with port "P1" give the identifier "112P1".
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG,
                    decimalText(m_identifier1) + decimalText(m_identifier2) + m_port);
}

Core::OperationReturn DriveCage::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorDriveCage>(visitor, *this);
}

unsigned char DriveCage::GetIdentifier1() const
{
    return m_identifier1;
}

unsigned char DriveCage::GetIdentifier2() const
{
    return m_identifier2;
}

const PhysicalDriveMap& DriveCage::GetDriveMap() const
{
    return m_driveMap;
}

} // namespace Schema
