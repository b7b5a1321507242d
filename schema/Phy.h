#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"

namespace Schema {

// One SAS link of an expander, a physical drive or an enclosure processor, known by its index
// within that parent.
class Phy
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Phy>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<Phy> {
public:
    explicit Phy(const unsigned short& phyNumber);
    ~Phy() override;

    // Compared among the children of one parent, so the number alone identifies.
    bool IsSameDevice(const Core::Device* other) override;
    // The parent's key itself, not the owning controller's.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    unsigned short GetPhyNumber() const;

private:
    unsigned short m_phyNumber;
};

} // namespace Schema
