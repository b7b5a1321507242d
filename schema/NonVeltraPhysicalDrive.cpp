/*
 * Gives a disk that sits outside the controller family its device behaviour, as a top-level
 * device. It is built with its transport addresses, named afterwards through SetIdentifier, and
 * matched and keyed by that identifier alone. Rediscovery only clears its attributes.
 */
#include "schema/NonVeltraPhysicalDrive.h"

#include "core/vocabulary/StorageMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::NonVeltraPhysicalDrive;

const char* const KEY_TAG = "NONVTPD";

} // namespace

NonVeltraPhysicalDrive::NonVeltraPhysicalDrive(const std::string& address,
                                               const std::string& nvmeAddress)
    : ConcreteSCSIDevice(address), ConcreteATADevice(address), ConcreteCSMIDevice(address),
      ConcreteNVMEDevice(nvmeAddress), m_identifier()
{
    publishType(*this, Names::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
}

NonVeltraPhysicalDrive::~NonVeltraPhysicalDrive() = default;

bool NonVeltraPhysicalDrive::IsSameDevice(const Core::Device* other)
{
    const NonVeltraPhysicalDrive* drive = sameKind<NonVeltraPhysicalDrive>(other);
    // Only the identifier is compared; the addresses play no part, so two drives with equal
    // identifiers match even when their records differ.
    return drive && drive->m_identifier == m_identifier;
}

void NonVeltraPhysicalDrive::UpdateFrom(Common::shared_ptr<Core::Device>)
{
    // The found device is never read here, so its identifier and addresses are never copied.
    ClearAttributes();
}

std::string NonVeltraPhysicalDrive::BuildKey()
{
    // The key uses the identifier held at the time of the call, so SetIdentifier has to run before
    // the key is built.
    return topLevelKey(KEY_TAG, m_identifier);
}

Core::OperationReturn NonVeltraPhysicalDrive::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorNonVeltraPhysicalDrive>(visitor, *this);
}

void NonVeltraPhysicalDrive::SetIdentifier(const std::string& identifier)
{
    m_identifier = identifier;
}

std::string NonVeltraPhysicalDrive::GetIdentifier() const
{
    return m_identifier;
}

} // namespace Schema
