#pragma once

#include "emulator/machine/JsonReader.h"
#include "emulator/machine/Model.h"

// Steps of the derivation that live in files of their own.
namespace Emu {

// Capacity of a logical drive the file left at 0, in 512-byte units: its share of what the
// array's RAID level leaves of the smallest member.
uint64_t logicalBlocks(const Model::Controller& c, const Model::Array& a, const Model::LogicalDrive& ld);

// SCSI hosts, SCSI devices with their sg numbers, block names and controller nodes, in order.
void layOutHosts(Model::Machine& machine, JsonReader& reader);

} // namespace Emu
