#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"

namespace Schema {

// One internal or external connector of an array controller. Ports are numbered per
// controller, internal ports first.
class Port
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Port>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<Port> {
public:
    // The controller's address record is neither used nor kept.
    Port(const std::string& controllerAddress, const unsigned short& portNumber);
    ~Port() override;

    // Compares keys: a port not yet in the tree is "xxx" and matches no port of the tree, so
    // each discovery adds its ports anew and the earlier ones go with the deleted devices.
    bool IsSameDevice(const Core::Device* other) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

private:
    unsigned short m_portNumber;
};

} // namespace Schema
