#pragma once

#include "emulator/kernel/Target.h"
#include "emulator/machine/Model.h"
#include "emulator/tree/TreeGenerator.h"

#include <memory>

// Stand-in answers, from the machine model, to what the operating-system layer's discovery asks
// of devices: the controller probe, the serial and supported-page inquiries, the legacy
// driver's information requests, the physical and logical LUN reports, the aacraid adapter
// information, the CSMI configuration, driver and phy information, SMP REPORT GENERAL and
// DISCOVER, the SSP inquiry of end devices and the ATA identity of plain disks. Anything else
// is left unhandled, so strict mode shows it. The device models answer all of this and more;
// the discovery goldens use these answers so that they depend on the model alone.
namespace DiscoveryAnswers {

std::shared_ptr<Emu::Target> targetFor(const Emu::NodeSpec& node, const Emu::Model::Machine& machine);

} // namespace DiscoveryAnswers
