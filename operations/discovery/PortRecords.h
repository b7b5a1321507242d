#pragma once

#include "core/Device.h"
#include "structures/payloads/ControllerParameterPayloads.h"
#include "structures/payloads/SubsystemPayloads.h"

#include <string>
#include <vector>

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

// The ports the controller reports: internal ports first, numbered from 0, then external ports
// numbered on from there (modulo 256). Each group holds eight records: a larger count is read
// as eight.
std::vector<PortPlace> portPlaces(const _SUBSYSTEM_PARAMETERS& subsystem);

// Publishes on a new port its number, name, location, SAS address, connection and, as the
// sources say, its port modes and its managed cable.
void describePort(Core::Device& port, const PortPlace& place, const PortSources& sources);

} // namespace Operations
