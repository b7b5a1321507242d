/*
 * Publishes the display names of enclosures and SEPs, looked up by their inquiry product
 * identification. A generic name is published when no identification is held.
 */
#include "operations/discovery/EnclosureMarketingName.h"

#include "identity/EnclosureProducts.h"
#include "operations/EnclosureProductId.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/SEPNames.h"

namespace Operations {

namespace {

const char* const GENERIC_ENCLOSURE_NAME = "Storage Enclosure";
const char* const GENERIC_SEP_NAME = "SEP";

} // namespace

void publishEnclosureMarketingName(Common::shared_ptr<Core::Device> enclosure)
{
    namespace Names = Interface::StorageMod::StorageEnclosure;
    // Without a product ID attribute no lookup runs, and this generic name is published.
    std::string name = GENERIC_ENCLOSURE_NAME;
    if (enclosure->HasAttribute(Names::ATTR_NAME_PRODUCT_ID)) {
        const std::string id = enclosure->GetAttributeString(Names::ATTR_NAME_PRODUCT_ID);
        // The raw identification is tried first. Only when it is unknown is the canonical product
        // identifier it resolves to tried.
        if (!enclosureMarketingName(id, name))
            enclosureMarketingName(getEnclosureProductId(enclosure), name);
    }
    // publishAlways writes the name even when it is the generic one.
    publishAlways(*enclosure, Names::ATTR_NAME_MARKETING_NAME, name);
}

void publishSEPMarketingName(Core::Device& sep)
{
    namespace Names = Interface::StorageMod::SEP;
    std::string name = GENERIC_SEP_NAME;
    if (sep.HasAttribute(Names::ATTR_NAME_PRODUCT_ID))
        sepMarketingName(sep.GetAttributeString(Names::ATTR_NAME_PRODUCT_ID), name);
    publishAlways(sep, Names::ATTR_NAME_MARKETING_NAME, name);
}

} // namespace Operations
