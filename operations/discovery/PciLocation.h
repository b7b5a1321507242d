#pragma once

#include "core/AttributeSource.h"

#include <string>

namespace Operations {

// The PCI location field of an adapter record: domain (4 hexadecimal digits), bus, device and
// function (2 each), ten characters in all. Any other length leaves the "not known" texts.
struct PciLocation {
    std::string domain = "FFFF", bus = "FF", device = "FF", function = "FF";
    bool valid = false;
};

PciLocation splitPciLocation(const std::string& field);

// Publishes each part that is known, as the decimal text of its hexadecimal digits.
void publishPciLocation(Core::AttributeSource& device, const PciLocation& location);

} // namespace Operations
