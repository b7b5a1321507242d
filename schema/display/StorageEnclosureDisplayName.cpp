/*
 * Names a storage enclosure by a base name and whichever of port and box it reports, for example
 * "Base at Port 1E : Box 2", "Base at Box 2" or the base alone.
 */
#include "schema/display/DisplayNames.h"

#include "schema/vocabulary/EnclosureNames.h"

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;

const char* const GENERIC_NAME = "Storage Enclosure";

// An internal enclosure keeps a name of its own only when it also reports a serial number.
std::string baseName(const Core::Device& enclosure)
{
    std::string base = GENERIC_NAME;
    std::string marketing;
    bool named = false;
    if (enclosure.HasAttribute(Names::ATTR_NAME_MARKETING_NAME)) {
        marketing = enclosure.GetAttributeString(Names::ATTR_NAME_MARKETING_NAME);
        // A marketing name equal to the generic one counts as absent, so the product identifier
        // can still replace it.
        if (marketing != GENERIC_NAME) {
            base = marketing;
            named = true;
        } else {
            marketing.clear();
        }
    }
    if (marketing.empty() && enclosure.HasAttribute(Names::ATTR_NAME_PRODUCT_ID))
        base = enclosure.GetAttributeString(Names::ATTR_NAME_PRODUCT_ID);
    const bool serialNumberSet = !enclosure.GetAttributeString(Names::ATTR_NAME_SERIAL_NUMBER).empty();
    // An internal enclosure becomes "Internal Drive Cage" unless it has both a distinct marketing
    // name and a non-empty serial number. A product identifier alone does not keep its own name.
    if (enclosure.HasAttributeValue(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_INTERNAL) &&
        (!named || !serialNumberSet))
        base = "Internal Drive Cage";
    return base;
}

} // namespace

std::string getStorageEnclosureDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    const Core::Device& enclosure = *device;
    const std::string base = baseName(enclosure);
    const std::string port = enclosure.GetAttributeString(Names::ATTR_NAME_PORT);
    const std::string box = enclosure.GetAttributeString(Names::ATTR_NAME_BOX);
    if (!port.empty() && !box.empty())
        return base + " at Port " + port + " : Box " + box;
    if (!port.empty())
        return base + " at Port " + port;
    if (!box.empty())
        return base + " at Box " + box;
    return base;
}
