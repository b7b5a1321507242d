/*
 * Gives a SAS phy its device behaviour. At construction it publishes its type and number, it
 * matches siblings by number, and it builds its key under its parent's key from the number in
 * decimal.
 */
#include "schema/Phy.h"

#include "core/Attribute.h"
#include "core/AttributeValue.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/PhyNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Phy;

const char* const KEY_TAG = "PY";

} // namespace

Phy::Phy(const unsigned short& phyNumber) : m_phyNumber(phyNumber)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_PHY);
    // The number is kept both as a member and as an attribute. Matching and the key read the
    // member.
    SetAttribute(Core::Attribute(Names::ATTR_NAME_PHY_NUMBER, Core::AttributeValue(m_phyNumber)));
}

Phy::~Phy() = default;

bool Phy::IsSameDevice(const Core::Device* other)
{
    const Phy* phy = sameKind<Phy>(other);
    return phy && phy->m_phyNumber == m_phyNumber;
}

std::string Phy::BuildKey()
{
    // Phy 3 under a given parent gets tag PY and the text 3 appended to that parent's key.
    return childKey(*this, REFERENCE_PARENT, KEY_TAG, decimalText(m_phyNumber));
}

Core::OperationReturn Phy::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorPhy>(visitor, *this);
}

unsigned short Phy::GetPhyNumber() const
{
    return m_phyNumber;
}

} // namespace Schema
