#pragma once

#include "common/SharedPtr.h"
#include "core/FilterReturn.h"

namespace Core {

class Device;

// Tells whether an operation applies to a device. Operations make a fresh filter each
// time they are asked, so a filter may keep state for one decision.
class Filter {
public:
    virtual ~Filter() {}
    virtual FilterReturn apply(const Common::shared_ptr<Device>& device) = 0;
};

// Accepts every device; the default filter of every operation.
class NullFilter : public Filter {
public:
    FilterReturn apply(const Common::shared_ptr<Device>& device) override;
};

} // namespace Core
