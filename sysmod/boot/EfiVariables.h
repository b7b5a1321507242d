#pragma once

#include <cstdint>
#include <string>

// One EFI variable as a file of the kernel's EFI variable file system: the 4-byte attribute
// word (host order) followed by the data.
struct EfiVariable {
    const char* name;
    std::uint32_t guidData1;
    std::uint16_t guidData2;
    std::uint16_t guidData3;
    std::uint8_t guidData4[8];
    // On a read: the room in data on entry, the bytes copied on return. On a write: the bytes
    // of data to write.
    std::int32_t dataLength;
    std::uint8_t* data;
    std::uint32_t attributes;
};

// UEFI status codes of the variable operations.
const std::uint32_t EFI_STATUS_SUCCESS = 0;
const std::uint32_t EFI_STATUS_INVALID_PARAMETER = 0x80000002;
const std::uint32_t EFI_STATUS_NOT_FOUND = 0x8000000E;
const std::uint32_t EFI_STATUS_ACCESS_DENIED = 0x8000000F;

const char* const EFI_VARIABLES_DIRECTORY = "/sys/firmware/efi/efivars";

// The variable's file name (name, "-" and the GUID in lower-case hex); its length, or -1 and
// nothing written when the variable has no name.
int EfiVariableFileName(const EfiVariable& variable, std::string& fileName);

// A file shorter than the attribute word is refused, and never more than the room the
// variable's data buffer offers is copied.
std::uint32_t ReadEfiVariable(EfiVariable* variable);
// Writes an existing variable only: a missing file is never created.
std::uint32_t WriteEfiVariable(EfiVariable* variable);
std::uint32_t DeleteEfiVariable(EfiVariable* variable);

namespace Core {
namespace SysMod {

bool IsEfiSystem();

} // namespace SysMod
} // namespace Core
