/*
 * Helpers shared by the association rules: parsing a drive's device number, listing the devices of
 * a kind below a root, and reading a device's type text.
 */
#include "operations/control/AssociationSupport.h"

#include "core/AssociationPass.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cctype>

namespace Operations {

bool readDeviceNumber(const Core::Device& drive, unsigned short& number)
{
    const char* name = Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER;
    if (!drive.HasAttribute(name))
        return false;
    const std::string text = drive.GetAttributeString(name);
    std::size_t at = 0;
    // Leading whitespace and a single '+' are skipped; a minus sign fails, and any text after the
    // digits is ignored.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    unsigned long value = 0;
    const std::size_t first = at;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + static_cast<unsigned long>(text[at] - '0');
        // Checked after every digit, so a long digit string stops before the accumulator can grow
        // further. For example, "65535" yields 65535, while "65536" returns false.
        if (value > 0xFFFF)
            return false;
    }
    // No digit after the optional sign, as in "" or " +x", is a failure; number is written only on
    // success.
    if (at == first)
        return false;
    number = static_cast<unsigned short>(value);
    return true;
}

// m_found is declared before m_devices, so it is constructed first and can be filled by
// devicesOfKind. m_devices may point into this object's own m_found, which is why copying is
// deleted.
DevicesBelow::DevicesBelow(const Common::shared_ptr<Core::Device>& root, const std::string& kind)
    : m_found(), m_devices(&Core::devicesOfKind(root, kind, m_found))
{
}

std::string kindOf(const Core::Device& device)
{
    return device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
}

} // namespace Operations
