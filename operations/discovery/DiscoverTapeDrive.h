#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"
#include "schema/DriveCage.h"
#include "structures/DriveMap.h"
#include "structures/payloads/IdentifyControllerPayload.h"
#include "structures/payloads/InquiryPayloads.h"

#include <string>

namespace Operations {

// The non-disk devices of an array controller that answer as tape or optical drives, and the
// 4K-native disks among them, under the drive cage whose scope holds their number or, outside
// every enclosure bus, under the controller.
class DiscoverTapeDrive : public Schema::VisitorArrayController,
                          public Schema::VisitorDriveCage,
                          public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverTapeDrive, Schema::ArrayController, Schema::DriveCage);

    QV_OPERATION_FILTER;
};

Core::OperationReturn discoverTapeDrives(Core::Device& visited, BMICDevice& transport);

// The drive numbers whose non-disk devices belong to a drive cage: the 16 numbers of its bus
// when the controller numbers its devices by bus, else the cage's drive map.
PhysicalDriveMap cageScope(Schema::DriveCage& cage, BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify);

// The boot-recovery mode a tape drive's special inquiry reports.
const char* kbrtMode(const _PASS_THROUGH_SPECIAL_INQUIRY& inquiry);

} // namespace Operations
