#pragma once

#include "core/Device.h"
#include "structures/payloads/ControllerParameterPayloads.h"
#include "structures/payloads/SubsystemPayloads.h"

#include <string>

namespace Operations {

// The controller's answers and settings that describe its ports.
struct PortSources {
    const _SUBSYSTEM_PARAMETERS& subsystem;
    const _CONTROLLER_PARAMETERS& parameters;
    bool mixedMode;   // the controller supports mixed HBA mode
    bool longNames;   // the controller names its connectors at length
    bool cableFamily; // the controller's family reports managed cables
};

// One port to describe: its number across both groups and its index within its group.
struct PortPlace {
    unsigned char number;
    unsigned index;
    bool internal;
};

// The number of ports a group reports, bounded by the eight records a group holds.
unsigned internalPortCount(const _SUBSYSTEM_PARAMETERS& subsystem);
unsigned externalPortCount(const _SUBSYSTEM_PARAMETERS& subsystem);

// Publishes on a new port its number, name, location, SAS address, connection and, as the
// sources say, its port modes and its managed cable.
void describePort(Core::Device& port, const PortPlace& place, const PortSources& sources);

// The port mode value texts of a mode code, codes above 3 counting as 3 (unknown).
const char* portModeValue(unsigned char code);
const char* pendingPortModeValue(unsigned char code);

} // namespace Operations
