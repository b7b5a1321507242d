/*
 * Maps a host-bus adapter's published subsystem identifier to a display name and a code name. Both
 * tables are built lazily from one list of rows, each taking one text column of the rows through a
 * pointer-to-member. Lookups go through a read-only helper. getHBAMarketingName falls back to a
 * default name, while publishHBAName publishes nothing when the identifier is absent or unknown.
 */
#include "operations/discovery/HostBusAdapterModels.h"

#include "operations/discovery/DiscoveryPublish.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::HostBusAdapter;

struct ModelRow {
    const char* subsystemId;
    const char* marketingName;
    const char* codeName;
};

// Subsystem vendor 0xFA56 with devices 0x3020, 0x3021, 0x3040, 0x3110 and 0x3120.
const ModelRow MODELS[] = {
    {"4199952416", "Seldrin 2-Port SAS Host Bus Adapter", Names::ATTR_VALUE_HBA_NAME_SELDRIN_2},
    {"4199952417", "Seldrin 4-Port SAS Host Bus Adapter", Names::ATTR_VALUE_HBA_NAME_SELDRIN_4},
    {"4199952448", "Seldrin 4-Port Plus SAS Host Bus Adapter", Names::ATTR_VALUE_HBA_NAME_SELDRIN_4_PLUS},
    {"4199952656", "Orvette 2-Port External SAS Host Bus Adapter", Names::ATTR_VALUE_HBA_NAME_ORVETTE_2},
    {"4199952672", "Orvette 8-Port External SAS Host Bus Adapter", Names::ATTR_VALUE_HBA_NAME_ORVETTE_8},
};

// column selects which text becomes the value; for example, &ModelRow::codeName maps each
// subsystem identifier to its code name.
HbaModelTable buildTable(const char* ModelRow::*column)
{
    HbaModelTable table;
    for (const ModelRow& row : MODELS)
        table.insert(Common::pair<std::string, std::string>(row.subsystemId, row.*column));
    return table;
}

// Read without the map's own find, which writes the cache of the last entry found.
std::string lookup(const HbaModelTable& table, const std::string& key, bool& found)
{
    const HbaModelTable::const_iterator row = table.lookup(key);
    found = row != table.end();
    // A missing key yields an empty string with found false, so callers tell an unknown key from
    // an empty name by found, not by the text.
    return found ? row->second : std::string();
}

} // namespace

const char* const DEFAULT_HBA_MARKETING_NAME = "Host Bus Adapter";

const HbaModelTable& hbaMarketingNames()
{
    // A function-local static is built on the first call only; C++11 makes that initialization run
    // once even across threads.
    static const HbaModelTable table = buildTable(&ModelRow::marketingName);
    return table;
}

const HbaModelTable& hbaCodeNames()
{
    static const HbaModelTable table = buildTable(&ModelRow::codeName);
    return table;
}

std::string getHBAMarketingName(const Core::Device& adapter)
{
    bool found = false;
    std::string name;
    if (adapter.HasAttribute(Names::ATTR_NAME_SUBSYSTEM_ID))
        name = lookup(hbaMarketingNames(), adapter.GetAttributeString(Names::ATTR_NAME_SUBSYSTEM_ID), found);
    // found stays false when the adapter has no subsystem identifier, so the default name is
    // returned then as well.
    return found ? name : DEFAULT_HBA_MARKETING_NAME;
}

void publishHBAName(Core::Device& adapter)
{
    if (!adapter.HasAttribute(Names::ATTR_NAME_SUBSYSTEM_ID))
        return;
    bool found = false;
    const std::string code = lookup(hbaCodeNames(), adapter.GetAttributeString(Names::ATTR_NAME_SUBSYSTEM_ID), found);
    // For an unknown identifier nothing is written.
    if (found)
        publish(adapter, Names::ATTR_NAME_HBA_NAME, code);
}

} // namespace Operations
