#pragma once

#include "emulator/machine/Model.h"
#include "emulator/tree/GeneratedTree.h"

#include <string>

namespace Emu {

// Writes the machine's sysfs, procfs, /etc, EFI, PCI database, agent library and serial-output
// files under root (an existing, empty directory), and lists the device nodes the kernel must
// hold. Links are relative, as the kernel makes them.
GeneratedTree generateTree(const Model::Machine& machine, const std::string& root, const TreeOptions& options);

} // namespace Emu
