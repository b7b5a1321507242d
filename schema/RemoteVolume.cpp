/*
 * Identifies an external-array volume only by attributes its creator has published. The string
 * built from the unique identifier and an optional volume number serves both as the device key and
 * as the equality test, so the volume's place in the tree never matters.
 */
#include "schema/RemoteVolume.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/Visitors.h"
#include "schema/vocabulary/RemoteVolumeNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::RemoteVolume;

const char* const KEY_TAG = "RV";
const char* const VOLUME_NUMBER_PART = ",V:";

std::string keyOf(const Core::Device& volume)
{
    std::string key = topLevelKey(KEY_TAG, volume.GetAttributeString(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER));
    // Without a published volume number the key ends after the identifier, so two volumes that
    // differ only in whether the number is published never match.
    if (volume.HasAttribute(Names::ATTR_NAME_VOLUME_NUMBER))
        key += VOLUME_NUMBER_PART + volume.GetAttributeString(Names::ATTR_NAME_VOLUME_NUMBER);
    return key;
}

} // namespace

RemoteVolume::RemoteVolume()
{
    publishType(*this, Names::ATTR_VALUE_TYPE_REMOTE_VOLUME);
}

RemoteVolume::~RemoteVolume() = default;

bool RemoteVolume::IsSameDevice(const Core::Device* other)
{
    const RemoteVolume* volume = sameKind<RemoteVolume>(other);
    return volume && keyOf(*volume) == keyOf(*this);
}

std::string RemoteVolume::BuildKey()
{
    return keyOf(*this);
}

Core::OperationReturn RemoteVolume::Accept(Core::VisitorDevice& visitor)
{
    return acceptVisitor<VisitorRemoteVolume>(visitor, *this);
}

} // namespace Schema
