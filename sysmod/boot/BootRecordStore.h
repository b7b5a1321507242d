#pragma once

#include <cstdint>
#include <string>

// The named system records: TVHORD (boot-controller order), TVHIPL (boot-device order) and
// TVHRRAC (RAID configuration). Only TVHRRAC is kept, and only on an EFI system, as the
// 40-byte EFI variable RaidConfig; every other name fails at once without touching the
// caller's buffer or length.
namespace Core {
namespace SysMod {

const int RAID_CONFIG_RECORD_LENGTH = 40;

// Copies *length bytes of the record (at most the record's 40) into buffer; *length is kept.
bool ReadBootRecord(const std::string& name, void* buffer, std::int32_t* length);
// Writes the whole 40-byte record: *length bytes of buffer (at most 40), then zeros.
bool WriteBootRecord(const std::string& name, const void* buffer, std::int32_t* length);

} // namespace SysMod
} // namespace Core
