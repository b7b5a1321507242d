#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"

// The one-line names under which the reports show devices. Each is built from the device's
// published attributes alone (a SEP also looks at its parent's kind); nothing is sent or kept.

// Array controllers and failed array controllers: name, mode, slot and location.
std::string getControllerDisplayName(const Common::shared_ptr<Core::Device>& device);
std::string getStorageEnclosureDisplayName(const Common::shared_ptr<Core::Device>& device);
std::string getArrayDisplayName(const Common::shared_ptr<Core::Device>& device);
std::string getLogicalDriveDisplayName(const Common::shared_ptr<Core::Device>& device);
// Physical drives, 4K-native physical drives and tape drives: kind, size, interface and place.
std::string getDriveDisplayName(const Common::shared_ptr<Core::Device>& device);
std::string getSEPDisplayName(const Common::shared_ptr<Core::Device>& device);
