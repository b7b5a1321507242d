#pragma once

#include "core/Filter.h"

// Passes when the first array controller at or below the device supports extended drive
// maps; the surface-status dump adds its extended members only then.
class FilterExtendedDrivemapController : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override;
};
