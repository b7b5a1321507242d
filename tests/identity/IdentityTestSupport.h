#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

// The rows of tests/fixtures/board_controller_names.tsv of one kind ("board" or "family"), as
// they are written: the board identifiers as the callers write them ("%u" text).
inline std::map<std::string, std::string> statedControllerNames(const std::string& kind)
{
    std::map<std::string, std::string> rows;
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/fixtures/board_controller_names.tsv");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string rowKind, key, value;
        if (line.empty() || line[0] == '#' || !(fields >> rowKind >> key >> value) || rowKind != kind)
            continue;
        rows[kind == "board" ? idText(static_cast<std::uint32_t>(std::stoul(key, nullptr, 16))) : key] = value;
    }
    return rows;
}

// The lookup's answer for each board identifier the fixture states, by "%u" text.
inline std::map<std::string, std::string> statedBoardNames()
{
    return statedControllerNames("board");
}

// The firmware family of each controller name the fixture states.
inline std::map<std::string, std::string> statedFamilies()
{
    return statedControllerNames("family");
}

// A table's entries in key order, for comparison with the stated rows.
inline std::map<std::string, std::string> entriesOf(const IdentificationTable& table)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : table)
        entries[entry.first] = entry.second;
    return entries;
}

} // namespace IdentityTest
