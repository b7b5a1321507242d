/*
 * Models an installed licence key that has no private fields. Both identity and key come from the
 * published key-text attribute. Identity goes through the attribute test, so any device publishing
 * the licence-key type with the same text matches, whatever its class.
 */
#include "schema/LicenseKey.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/LicenseNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::LicenseKey;

const char* const KEY_TAG = "LK";

} // namespace

LicenseKey::LicenseKey(const std::string& licenseKey)
{
    publishType(*this, Names::ATTR_VALUE_TYPE_LICENSE_KEY);
    publishText(*this, Names::ATTR_NAME_LICENSE_KEY, licenseKey);
}

LicenseKey::~LicenseKey() = default;

bool LicenseKey::IsSameDevice(const Core::Device* other)
{
    return sameByAttribute(*this, other, Names::ATTR_VALUE_TYPE_LICENSE_KEY, Names::ATTR_NAME_LICENSE_KEY);
}

std::string LicenseKey::BuildKey()
{
    // Key text "ABC" under an owning controller keyed K gives "K,LK:ABC"; an empty text still
    // yields a trailing ",LK:".
    return childKey(*this, REFERENCE_OWNING_CONTROLLER, KEY_TAG,
                    GetAttributeString(Names::ATTR_NAME_LICENSE_KEY));
}

Core::OperationReturn LicenseKey::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorLicenseKey>(visitor, *this);
}

} // namespace Schema
