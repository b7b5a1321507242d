#pragma once

#include "sysmod/DeviceAddress.h"

#include <initializer_list>
#include <string>
#include <utility>

// A device address record with the given fields set and every other field empty.
inline std::string addressRecord(std::initializer_list<std::pair<unsigned, std::string>> set)
{
    DeviceAddressFields fields;
    for (const auto& entry : set)
        fields[entry.first] = entry.second;
    return JoinDeviceAddress(fields);
}
