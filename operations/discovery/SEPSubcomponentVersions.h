#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Operations {

// Publishes on a new SEP the firmware versions of its enclosure's sub-components, read by the
// command set its product uses: the version buffer for three enclosure products, the
// configuration and element descriptor pages for one. Other products, and commands that fail,
// publish nothing.
void readSEPSubcomponentVersions(Common::shared_ptr<Core::Device> sep);

} // namespace Operations
