#pragma once

#include "common/Containers.h"

#include <map>
#include <string>

// The physical devices behind a controller or adapter as address records, by the scan's
// device-type code (0 physical drive, 1 tape drive, 5 expander, 6 SEP, 7 external array
// controller). Filled once when built, through the reply cache; kept on the stack of one
// discover operation.
class UnmaskedDeviceMap {
public:
    typedef Common::list<std::string> AddressList;
    typedef AddressList::iterator iterator;

    explicit UnmaskedDeviceMap(const std::string& adapterAddress);

    // One type's records in scan order; asking for an absent type adds an empty list for it.
    iterator begin(unsigned char type);
    iterator end(unsigned char type);
    // 0 for an absent type, which is not added.
    unsigned count(unsigned char type) const;

    // Every record, types in ascending order; begin builds the list, so take it before end.
    iterator begin();
    iterator end();

    // The record whose device number (field 19) is the number (the last such in type order);
    // empty when none has it.
    std::string addressOf(unsigned short number);

    // Adds the controller-access record of a device the scan did not report (only an array
    // controller's record yields one) and returns the record found for the number afterwards.
    std::string addDevice(const std::string& controllerAddress, unsigned short number, unsigned char type);

private:
    void flatten();

    Common::map<unsigned short, AddressList> m_byType;
    AddressList m_all;
    std::map<unsigned short, std::string> m_byNumber;
};
