/*
 * Names a SEP by its marketing name when that differs from the plain "SEP". Otherwise the name is
 * "SEP", or "Enclosure SEP" when the parent is a storage enclosure, followed by the trimmed vendor
 * and product identifiers in brackets.
 */
#include "schema/display/DisplayNames.h"

#include "common/StringUtils.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/SEPNames.h"

namespace {

namespace Names = Interface::StorageMod::SEP;

const char* const PLAIN_NAME = "SEP";

bool underEnclosure(Core::Device& processor)
{
    if (!processor.HasParent())
        return false;
    return processor.GetParent()->HasAttributeValue(
        Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
        Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
}

} // namespace

std::string getSEPDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    Core::Device& processor = *device;
    std::string name = PLAIN_NAME;
    if (processor.HasAttribute(Names::ATTR_NAME_MARKETING_NAME))
        name = processor.GetAttributeString(Names::ATTR_NAME_MARKETING_NAME);
    if (name != PLAIN_NAME)
        return name;
    if (underEnclosure(processor))
        name = "Enclosure SEP";
    std::string vendor;
    if (processor.HasAttribute(Names::ATTR_NAME_VENDOR_ID))
        vendor = Trim(processor.GetAttributeString(Names::ATTR_NAME_VENDOR_ID)) + " ";
    return name + " (" + vendor + Trim(processor.GetAttributeString(Names::ATTR_NAME_PRODUCT_ID)) + ")";
}
