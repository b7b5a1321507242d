#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Operations {

// The controller a device belongs to: the device itself or the nearest such ancestor. Kinds
// are tried in order before nearness: an array controller anywhere above wins over a nearer
// failed array controller. The walk stops at a device marked deleted, which is not matched
// either. Empty when nothing is found.
Common::shared_ptr<Core::Device> getOwningArrayController(Common::shared_ptr<Core::Device> device);

// The same, a host-bus adapter counting too: array controller, host-bus adapter, then failed
// array controller.
Common::shared_ptr<Core::Device> getOwningController(Common::shared_ptr<Core::Device> device);

} // namespace Operations
