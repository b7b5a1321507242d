/*
 * Serves the named system records through an EFI variable. Only TVHRRAC on an EFI system is passed
 * through, as the RaidConfig variable. Both directions go through a zeroed local buffer of the
 * record's 40 bytes, and the caller's length only decides how many bytes are copied between it and
 * the caller's buffer.
 */
#include "sysmod/boot/BootRecordStore.h"

#include "sysmod/boot/EfiVariables.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const RAID_CONFIG_RECORD = "TVHRRAC";
const std::uint32_t RAID_CONFIG_ATTRIBUTES = 7; // non-volatile, boot-service and run-time access

EfiVariable RaidConfigVariable(std::uint8_t* data)
{
    // Builds the variable from its name, its GUID parts, the record's 40-byte length, the given
    // data buffer and the attributes.
    EfiVariable variable = {"RaidConfig", 0xE85B6529, 0x7F4B, 0x4691,
                            {0x98, 0x5B, 0x98, 0x0E, 0x87, 0xCD, 0x48, 0xD8},
                            Core::SysMod::RAID_CONFIG_RECORD_LENGTH, data, RAID_CONFIG_ATTRIBUTES};
    return variable;
}

bool IsServed(const std::string& name)
{
    return name == RAID_CONFIG_RECORD && Core::SysMod::IsEfiSystem();
}

// The caller's length, kept within the record.
std::size_t CopyLength(const std::int32_t* length)
{
    // A null or non-positive length copies nothing. Longer lengths are cut to the record size, so
    // a length of 64 copies 40 bytes.
    if (length == nullptr || *length <= 0)
        return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(*length), Core::SysMod::RAID_CONFIG_RECORD_LENGTH);
}

} // namespace

namespace Core {
namespace SysMod {

bool ReadBootRecord(const std::string& name, void* buffer, std::int32_t* length)
{
    if (!IsServed(name))
        return false;
    // The variable is read into a full-size local buffer, so a short caller buffer is written only
    // up to the copy length.
    std::uint8_t data[RAID_CONFIG_RECORD_LENGTH] = {};
    EfiVariable variable = RaidConfigVariable(data);
    if (ReadEfiVariable(&variable) != EFI_STATUS_SUCCESS)
        return false;
    const std::size_t count = CopyLength(length);
    if (count > 0)
        std::memcpy(buffer, data, count);
    return true;
}

bool WriteBootRecord(const std::string& name, const void* buffer, std::int32_t* length)
{
    if (!IsServed(name))
        return false;
    // The buffer starts zeroed, so a length of 8 writes the caller's 8 bytes followed by 32 zero
    // bytes.
    std::uint8_t data[RAID_CONFIG_RECORD_LENGTH] = {};
    const std::size_t count = CopyLength(length);
    if (count > 0)
        std::memcpy(data, buffer, count);
    EfiVariable variable = RaidConfigVariable(data);
    return WriteEfiVariable(&variable) == EFI_STATUS_SUCCESS;
}

} // namespace SysMod
} // namespace Core
