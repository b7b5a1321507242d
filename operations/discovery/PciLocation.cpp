/*
 * Splits a ten-character PCI location field at fixed offsets into domain, bus, device and function
 * texts. Each part is published as the decimal form of its hexadecimal digits, unless it still
 * equals its all-F "not known" text.
 */
#include "operations/discovery/PciLocation.h"

#include "common/NumberParsing.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Skips a part that equals its "not known" text; otherwise converts the hexadecimal text and
// publishes it in decimal, so "1A" is published as "26".
void publishPart(Core::AttributeSource& device, const char* name, const std::string& text, const char* unknown)
{
    if (text == unknown)
        return;
    unsigned int value = 0;
    HexToUInt32(text, value);
    publish(device, name, std::to_string(value));
}

} // namespace

PciLocation splitPciLocation(const std::string& field)
{
    PciLocation location;
    // publishPciLocation never reads `valid`. A field of the wrong length keeps the default all-F
    // texts, and those match the unknown texts, so nothing is published. "0000030100" splits into
    // "0000", "03", "01", "00" and publishes 0, 3, 1, 0.
    if (field.size() != 10)
        return location;
    location.domain = field.substr(0, 4);
    location.bus = field.substr(4, 2);
    location.device = field.substr(6, 2);
    location.function = field.substr(8, 2);
    location.valid = true;
    return location;
}

void publishPciLocation(Core::AttributeSource& device, const PciLocation& location)
{
    publishPart(device, Names::ATTR_NAME_PCI_DOMAIN, location.domain, "FFFF");
    publishPart(device, Names::ATTR_NAME_PCI_BUS, location.bus, "FF");
    publishPart(device, Names::ATTR_NAME_PCI_DEVICE, location.device, "FF");
    publishPart(device, Names::ATTR_NAME_PCI_FUNCTION, location.function, "FF");
}

} // namespace Operations
