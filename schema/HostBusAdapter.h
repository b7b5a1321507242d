#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A storage adapter outside the controller family. It has no identifier of its own: its key
// is built from the first identification attribute it publishes, and identity compares keys.
class HostBusAdapter
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      HostBusAdapter>,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<HostBusAdapter> {
public:
    explicit HostBusAdapter(const std::string& address);
    ~HostBusAdapter() override;

    bool IsSameDevice(const Core::Device* other) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

private:
    std::string Identification() const;
    std::string PciLocation() const;
};

} // namespace Schema
