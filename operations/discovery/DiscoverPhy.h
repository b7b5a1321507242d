#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <string>

class BMICDevice;

namespace Operations {

class DiscoverPhy : public Schema::VisitorExpander,
                    public Schema::VisitorPhysicalDrive,
                    public Schema::VisitorSEP,
                    public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverPhy, Schema::Expander, Schema::PhysicalDrive, Schema::SEP);
};

// Identifies the device with that number through the transport and gives it one child per phy
// the reply lists. A failed identify is the result, and the device gets no phys.
Core::OperationReturn discoverPhys(Core::Device& device, BMICDevice& transport, unsigned short number);

// The phys of an identify reply: its phy count, bounded by the 256 entries of the per-phy
// tables.
unsigned phyCount(const _PHYSICAL_DRIVE_STATUS& reply);

// Adds one phy per listed phy to the device, with its status and, when something is attached,
// its link rates and what is attached.
void addPhys(Core::Device& device, const _PHYSICAL_DRIVE_STATUS& reply);

} // namespace Operations
