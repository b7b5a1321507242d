#pragma once

#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"
#include "structures/PayloadByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace Operations {

// What the sample tree is built from besides the converted reply.
struct PMSSampleScope {
    Core::AttributeMap controllerAssociation;
    std::set<std::string> logicalNumbers;  // ATTR_NAME_DRIVE_NUMBER texts of the tree's logical drives
    std::set<std::string> physicalNumbers; // ATTR_NAME_DEVICE_NUMBER texts of its physical drives
    std::uint16_t maxLogical = 0;
    std::uint16_t maxPhysical = 0;
};

// The ATTR_NAME_PMS_DATA composite of a converted sample: the controller's figures, then one
// child per logical and per physical drive of the scope whose record lies wholly inside the
// sample's length (the buffer, and the total length the sample states when it states one).
Common::shared_ptr<Core::AttributeComposite> pmsSampleTree(const std::uint8_t* sample, std::size_t length,
                                                           const PMSSampleLayout& layout, const PMSSampleScope& scope);

// Reads one performance-monitoring sample of a controller as an attribute tree.
class ReadPMSData : public Schema::VisitorArrayController,
                    public Core::DeviceOperation,
                    public Core::AttributeCompositePublisher,
                    public Core::CapabilityPublisher {
public:
    QV_OPERATION(ReadPMSData, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
