/*
 * Orders adapter record strings by the location field that DeviceAddress extracts, using a
 * fixed-pass exchange sort over a copy of the list.
 */
#include "operations/discovery/AdapterOrder.h"

#include "sysmod/requests/DeviceAddress.h"

#include <utility>
#include <vector>

namespace Operations {

bool slotSortPredicate(std::string a, std::string b)
{
    return DeviceAddress::GetField(a, DeviceAddress::FIELD_LOCATION) <
           DeviceAddress::GetField(b, DeviceAddress::FIELD_LOCATION);
}

void sortList(Common::list<std::string>& list, bool (*before)(std::string, std::string))
{
    // The list is copied into a vector for indexed exchanges and then rebuilt in the new order.
    std::vector<std::string> entries(list.begin(), list.end());
    const std::size_t n = entries.size();
    // No pass ends the sort early, even once the entries are already in order.
    for (std::size_t pass = 1; pass < n; ++pass)
        for (std::size_t i = 0; i + pass < n; ++i)
            if (!before(entries[i], entries[i + 1]))
                std::swap(entries[i], entries[i + 1]);
    list.clear();
    for (const std::string& entry : entries)
        list.push_back(entry);
}

} // namespace Operations
