#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "identity/ControllerNameLookup.h"
#include "identity/PciControllerTable.h"

namespace IdentityTest {

// The identifiers as the callers write them: the 32-bit value's "%u" text.
inline std::string idText(std::uint32_t value)
{
    return std::to_string(value);
}

inline std::uint32_t boardOf(const PciControllerEntry& row)
{
    return (std::uint32_t(row.subsystemVendorId) << 16) | row.subsystemDeviceId;
}

inline std::uint32_t pciOf(const PciControllerEntry& row)
{
    return (std::uint32_t(row.vendorId) << 16) | row.deviceId;
}

// Rows before the end row, by index.
inline unsigned int pciRowCount()
{
    unsigned int count = 0;
    while (pciControllerTable()[count].subsystemVendorId != 0)
        ++count;
    return count;
}

inline std::set<std::string> boardTableNames()
{
    std::set<std::string> names;
    for (const auto& entry : boardIdControllerNameMap())
        names.insert(entry.second);
    return names;
}

inline std::set<std::string> pciTableNames()
{
    std::set<std::string> names;
    for (unsigned int index = 0; index < pciRowCount(); ++index)
        names.insert(pciControllerTable()[index].controllerName);
    return names;
}

} // namespace IdentityTest
