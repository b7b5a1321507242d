#pragma once

#include "core/Filter.h"

// Makes an operation unavailable below a controller that runs, or will run after its next
// start, as a host-bus adapter, and below a controller of mixed port modes one of whose drives
// sits on a port of the wrong mode.
class FilterControllerStatusHBAMode : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override;
};
