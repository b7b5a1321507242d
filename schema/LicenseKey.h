#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"

namespace Schema {

// One licence key installed on a controller, known by its key text. A rediscovered key keeps
// the attributes the new record no longer yields.
class LicenseKey
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      LicenseKey>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<LicenseKey> {
public:
    // The key text is published even when empty.
    explicit LicenseKey(const std::string& licenseKey);
    ~LicenseKey() override;

    // Tests the other device's published type and key text, not its class.
    bool IsSameDevice(const Core::Device* other) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
