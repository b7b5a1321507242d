#pragma once

#include "core/Device.h"

#include <cstddef>

// The manufacturing and log records an enclosure keeps for a sub-component (an I/O module, a
// backplane) in its processor's memory: a list of tagged items in one 256-byte area.
namespace Operations {

// The attribute names of one area, in the order of their suffixes.
struct NvramNames {
    const char* boardSerialNumber;
    const char* serialNumber;
    const char* partNumber;
    const char* sparePartNumber;
    const char* systemSku;
    const char* logServiceInformation;
    const char* logPostInformation;
    const char* logRuntimeInformation;
    const char* logDiagnosticFailureCode;
    const char* logDiagnosticFailureDescription;
};

// Publishes the records of the list that starts at `start`. Returns the offset of a second
// list when the list names one, else `length`. An item that reaches past the area ends the
// pass; nothing is read outside the `length` bytes.
std::size_t parseSEPNVRAMRecords(const unsigned char* area, std::size_t length, std::size_t start, Core::Device& sep,
                                 const NvramNames& names);

} // namespace Operations
