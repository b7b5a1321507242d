#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"

namespace Schema {

// A logical unit of an external array that an array controller reaches. Its creator publishes
// its identity before adding it; its box index ties it to the external controller behind it.
class RemoteVolume
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, RemoteVolume>,
      public DeviceOperationRegistry<RemoteVolume> {
public:
    RemoteVolume();
    ~RemoteVolume() override;

    // Equal keys: wherever they sit, two remote volumes with the same identity are one.
    bool IsSameDevice(const Core::Device* other) override;
    // A top-level key wherever the volume sits: "RV:", the unique identifier when published,
    // then ",V:" and the volume number when published.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
