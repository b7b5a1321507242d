#pragma once

#include "emulator/machine/JsonReader.h"
#include "emulator/machine/Model.h"

namespace Emu {

// Fills the four PCI identifiers of every controller that names its model ("KESTRIN_2" or the
// whole vocabulary name) from the product tables; fails on a name no table knows.
void resolveControllerIds(Model::Machine& machine, JsonReader& reader);

// Refuses what no real server could be: ids used twice, a drive in two arrays or in a bay that
// does not exist, more devices than the controller's limits, references to nothing, malformed
// PCI addresses, controllers that discovery would not report as controllers. Hostile machines
// skip it. Messages name the key path of the offending element.
void validateMachine(const Model::Machine& machine, JsonReader& reader);

// True for "DDDD:BB:DD.F" in lower-case or upper-case hex.
bool isPciAddress(const std::string& address);

// The drivers that make an adapter an array controller of the family, and aacraid.
bool isFamilyDriver(const std::string& driver);

} // namespace Emu
