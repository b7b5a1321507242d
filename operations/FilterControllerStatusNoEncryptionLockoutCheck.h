#pragma once

#include "core/Filter.h"

// Makes an operation unavailable on a device whose array controller (or, failing one, failed
// array controller) does not report the status OK. A device with neither above it is refused
// the same way: no controller has told it is OK.
class FilterControllerStatusNoEncryptionLockoutCheck : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override;
};
