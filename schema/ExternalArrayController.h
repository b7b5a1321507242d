#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// The controller of an external storage array that an array controller reaches as one of its
// devices. Its only state is its address record, kept by its SCSI transport part.
class ExternalArrayController
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      ExternalArrayController>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<ExternalArrayController> {
public:
    explicit ExternalArrayController(const std::string& address);
    ~ExternalArrayController() override;

    // The same device when both address records name the same sysfs path and address, even
    // with different device numbers.
    bool IsSameDevice(const Core::Device* other) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // The controller's index of this device, read from the address record on every call.
    unsigned short GetDeviceNumber() const;
};

} // namespace Schema
