#pragma once

#include "sysmod/requests/DeviceAddress.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

// A device address record with the given fields set and every other field empty.
template <typename Fields>
std::string addressRecordOf(const Fields& set)
{
    DeviceAddressFields fields;
    for (const auto& entry : set)
        fields[entry.first] = entry.second;
    return JoinDeviceAddress(fields);
}

inline std::string addressRecord(std::initializer_list<std::pair<unsigned, std::string>> set)
{
    return addressRecordOf(set);
}

// Fields a test builds up before it makes the record.
typedef std::map<unsigned, std::string> AddressFields;

inline std::string addressRecord(const AddressFields& set)
{
    return addressRecordOf(set);
}
