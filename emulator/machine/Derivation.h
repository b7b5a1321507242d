#pragma once

#include "emulator/machine/JsonReader.h"
#include "emulator/machine/Model.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Numbers, addresses and names that follow from a machine's shape, worked out in one place so
// that the tree, the kernel nodes and the device models agree on them.
namespace Emu {
namespace Derive {

typedef std::array<uint8_t, 8> Lun;

// Device types of a physical LUN entry (entry byte 16) and its tape flag (byte 17 bit 0).
const uint8_t LUN_TYPE_SATA_DRIVE = 1;
const uint8_t LUN_TYPE_SAS_DRIVE = 2;
const uint8_t LUN_TYPE_EXPANDER = 5;
const uint8_t LUN_TYPE_SEP = 6;
const uint8_t LUN_TYPE_EXTERNAL_CONTROLLER = 7;
const uint8_t LUN_FLAG_TAPE = 0x01;

// A physical device n behind a controller: byte 6 = (n+256) & 0xFF, byte 7 = ((n+256) >> 8)
// & 0x3F, every other byte 0 (so the low six bits of byte 3 are clear).
Lun physicalLun(unsigned number);
// An external array controller n: byte 0 = n.
Lun externalControllerLun(unsigned number);
// A logical drive n: n low, n high, 0, 0x40; byte 4 = 1 for a volume of an external controller.
Lun logicalLun(unsigned number, bool external);
// The device number a physical LUN names, as the discovery reads it back.
unsigned physicalNumber(const Lun& lun);

// "sda", ..., "sdz", "sdaa", ...
std::string scsiDiskName(unsigned index);
// The bytes of a log or file content ("gen:N", "hex:...", or text).
std::vector<uint8_t> contentBytes(const Model::Content& content);
// The 16 upper-case hex digits of an address, most significant first.
std::string hex64(uint64_t value);

// First world wide name of the machine's devices: NAA 3 (locally assigned), so no maker's
// prefix is used. Device k of the machine gets FIRST_WWN + 16 k.
const uint64_t FIRST_WWN = 0x3A5E000000000000ull;

// What the controller keeps at the end of each drive: its reserved-information area and the
// gap of 2048 blocks before it, in the drive's blocks.
const uint32_t RIS_BLOCKS = 320;
const uint32_t RESERVED_TAIL_BLOCKS = RIS_BLOCKS + 2048;

// Members of an array of `drives` that hold data at a RAID level ("0", "1", "5", "1adm" ...):
// the rest hold parity or copies. RAID 50 and 60 are taken in two parity groups.
unsigned dataDrives(const std::string& raid, size_t drives);

// Whether the host sees the logical drive as a disk: a solid-state cache volume and the hidden
// half of a split mirror it does not.
bool presentedToHost(const Model::LogicalDrive& ld);

} // namespace Derive

// A logical drive's capacity in 512-byte units: as the file gives it, else its share of what the
// array's RAID level leaves of the smallest member before the reserved tail, in whole MiB per
// drive.
uint64_t logicalBlocks(const Model::Controller& c, const Model::Array& a, const Model::LogicalDrive& ld);

// Fills every derived member of the machine: device numbers in bay order, LUNs, world wide names
// and SAS addresses, SCSI host, sg, block and NVMe names in order, controller nodes. Fails (in
// reader) when two devices end up with one number or one block name.
void deriveMachine(Model::Machine& machine, JsonReader& reader);

} // namespace Emu
