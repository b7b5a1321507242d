#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A SAS expander that an array controller reaches, directly or inside an enclosure. Its one
// piece of state is its address record, kept by its SCSI transport part, which also carries
// its SMP frames.
class Expander
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      Expander>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<Expander> {
public:
    explicit Expander(const std::string& address);
    ~Expander() override;

    // The same expander when both records name the same sysfs path and address, even with
    // different device numbers.
    bool IsSameDevice(const Core::Device* other) override;
    // The owning controller's key and the device number; an enclosure adds nothing.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // The controller's index of the expander, read from the address record on every call.
    unsigned short GetDeviceNumber() const;
};

} // namespace Schema
