#pragma once

#include <cstdint>
#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"

namespace Schema {

// One partition of a storage volume, or the whole volume (number 0) when it is mounted
// itself. Everything it knows lives in its attributes.
class DiskExtent
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, DiskExtent>,
      public DeviceOperationRegistry<DiskExtent> {
public:
    // Mount points are joined by ","; none publishes "Offline".
    DiskExtent(const std::uint32_t& number, const std::uint64_t& offset, const std::uint64_t& size,
               const std::string& mountPoints);
    ~DiskExtent() override;

    // Judged by the type and number attributes alone.
    bool IsSameDevice(const Core::Device* other) override;
    // The key of the storage volume above, not of a controller.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
