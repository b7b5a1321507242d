#pragma once

#include "commands/Designators.h"
#include "common/List.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <string>

namespace Operations {

class DiscoverExternalArrayController : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverExternalArrayController, Schema::ArrayController);
};

// Publishes on a new external controller what the local controller's identify data tells:
// vendor, product, firmware, the local port and the active path, the world-wide identifier.
void describeExternalIdentity(Core::Device& external, const _PHYSICAL_DRIVE_STATUS& identify);

// Publishes the enclosure address and the dotted address of the external controller's device
// identification page.
void describeExternalDesignators(Core::Device& external, Common::list<DesignationDescriptor>::const_iterator first,
                                 Common::list<DesignationDescriptor>::const_iterator last);

} // namespace Operations
