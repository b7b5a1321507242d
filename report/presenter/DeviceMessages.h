#pragma once

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

#include <string>

namespace YLMSDL_PRIVATE {

// A status sentence and its severity: "Critical", "Warning" or "Info". Kept in ascending
// order of the sentence, which is the order the report shows a device's messages in.
typedef Common::map<std::string, std::string> DeviceMessageMap;

// Adds the status sentences that the device's conditions call for. Entries already in the
// map stay; a sentence already there takes the new severity.
void getDeviceMessages(Common::shared_ptr<Core::Device> device, DeviceMessageMap& messages);

} // namespace YLMSDL_PRIVATE
