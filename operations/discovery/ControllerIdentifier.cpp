/*
 * Builds a controller identifier that stays the same across runs: the address fields are joined
 * into text, and the text becomes a decimal CRC-32.
 */
#include "operations/discovery/ControllerIdentifier.h"

#include "common/StringUtils.h"

#include <zlib.h>

#include <cstring>

namespace Operations {

std::string controllerIdentityText(const DeviceAddressFields& fields)
{
    return Trim(fields[DeviceAddress::FIELD_SERIAL_NUMBER]) + ":" + fields[DeviceAddress::FIELD_LOCATION] + ":" +
           fields[DeviceAddress::FIELD_PCI_LOCATION] + ":" + fields[DeviceAddress::FIELD_SYSFS_PATH];
}

std::string controllerIdentifier(const std::string& identityText)
{
    unsigned char buffer[256] = {};
    // Copying at most 255 bytes keeps the last buffer byte zero; the CRC always covers all 256
    // bytes.
    std::memcpy(buffer, identityText.data(), identityText.size() < 255 ? identityText.size() : 255);
    const uLong crc = crc32(0L, buffer, sizeof buffer);
    return std::to_string(static_cast<unsigned long>(crc & 0xFFFFFFFFul));
}

} // namespace Operations
