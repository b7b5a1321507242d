#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "report/presenter/DeviceMessageMap.h"

#include <string>

namespace YLMSDL_PRIVATE {

// Adds the status sentences that the device's conditions call for. Entries already in the
// map stay; a sentence already there takes the new severity.
void getDeviceMessages(Common::shared_ptr<Core::Device> device, DeviceMessageMap& messages);

} // namespace YLMSDL_PRIVATE
