#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A tape or optical drive behind an array controller, directly or in a drive cage, known by
// the controller's device number.
class TapeDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      TapeDrive>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<TapeDrive> {
public:
    TapeDrive(const std::string& address, const unsigned short& deviceNumber);
    ~TapeDrive() override;

    bool IsSameDevice(const Core::Device* other) override;
    // The owning controller's key and the device number; a cage adds nothing.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    unsigned short GetDeviceNumber() const;

private:
    unsigned short m_deviceNumber;
};

} // namespace Schema
