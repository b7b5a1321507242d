#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class WriteDeviceBlink : public Schema::VisitorArrayController,
                         public Schema::VisitorArray,
                         public Schema::VisitorDriveCage,
                         public Schema::VisitorLogicalDrive,
                         public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    WriteDeviceBlink();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::Array& device) override;
    Core::OperationReturn visit(Schema::DriveCage& device) override;
    Core::OperationReturn visit(Schema::LogicalDrive& device) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
