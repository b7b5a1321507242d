#pragma once

#include "commands/interfaces/Transports.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"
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
    DiscoverTapeDrive();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::DriveCage& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

Core::OperationReturn discoverTapeDrives(Core::Device& visited, BMICDevice& transport);

// The boot-recovery mode a tape drive's special inquiry reports.
const char* kbrtMode(const _PASS_THROUGH_SPECIAL_INQUIRY& inquiry);

} // namespace Operations
