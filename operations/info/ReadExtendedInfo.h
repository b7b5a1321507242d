#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Asks a solid-state drive through its own logs how worn it is: the workload log of SAS and
// SATA drives, the health log of NVMe drives. Applies to solid-state drives only.
class ReadExtendedInfo : public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorNonVeltraPhysicalDrive,
                         public Core::DeviceOperation {
public:
    ReadExtendedInfo();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
    Core::OperationReturn visit(Schema::NonVeltraPhysicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
