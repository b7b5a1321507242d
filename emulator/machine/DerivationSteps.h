#pragma once

#include "emulator/machine/JsonReader.h"
#include "emulator/machine/Model.h"

// Steps of the derivation that live in files of their own.
namespace Emu {

// SCSI hosts, SCSI devices with their sg numbers, block names and controller nodes, in order.
void layOutHosts(Model::Machine& machine, JsonReader& reader);

} // namespace Emu
