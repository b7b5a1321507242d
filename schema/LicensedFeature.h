#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"

namespace Schema {

// One licensable feature of a controller with its licence state, known by its licence-pack
// code. The code is never published; the key is its only outward trace.
class LicensedFeature
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      LicensedFeature>,
      public DeviceOperationRegistry<LicensedFeature> {
public:
    explicit LicensedFeature(const std::string& featureIdentifier);
    ~LicensedFeature() override;

    bool IsSameDevice(const Core::Device* other) override;
    // A rediscovered feature carries exactly what the new discovery published.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    // The parent's key itself, not the owning controller's.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

private:
    std::string m_featureIdentifier;
};

} // namespace Schema
