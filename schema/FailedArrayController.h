#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"

namespace Schema {

// A controller of the family that the operating system lists as not working. It keeps the
// identifier a working controller would have, has no transport, and offers no operation.
class FailedArrayController
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      FailedArrayController>,
      public DeviceOperationRegistry<FailedArrayController> {
public:
    explicit FailedArrayController(const std::string& identifier);
    ~FailedArrayController() override;

    bool IsSameDevice(const Core::Device* other) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

private:
    std::string m_identifier;
};

} // namespace Schema
