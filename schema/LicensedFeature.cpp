/*
 * Models a licensable feature that is identified and keyed by a private identifier. The
 * constructor adds only the type attribute. Identity compares identifiers between devices of this
 * class, and the key hangs directly under the parent device.
 */
#include "schema/LicensedFeature.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/LicenseNames.h"

namespace Schema {

namespace {

const char* const KEY_TAG = "LF";

} // namespace

LicensedFeature::LicensedFeature(const std::string& featureIdentifier)
    : m_featureIdentifier(featureIdentifier)
{
    publishType(*this, Interface::StorageMod::LicensedFeature::ATTR_VALUE_TYPE_LICENSED_FEATURE);
}

LicensedFeature::~LicensedFeature() = default;

bool LicensedFeature::IsSameDevice(const Core::Device* other)
{
    const LicensedFeature* feature = sameKind<LicensedFeature>(other);
    return feature && feature->m_featureIdentifier == m_featureIdentifier;
}

void LicensedFeature::UpdateFrom(Common::shared_ptr<Core::Device>)
{
    // The found device is not read, and the identifier is kept, since identity already matched on
    // it; only the attributes are dropped.
    ClearAttributes();
}

std::string LicensedFeature::BuildKey()
{
    // Identifier "F1" under a parent keyed P gives "P,LF:F1".
    return childKey(*this, REFERENCE_PARENT, KEY_TAG, m_featureIdentifier);
}

Core::OperationReturn LicensedFeature::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorLicensedFeature>(visitor, *this);
}

} // namespace Schema
