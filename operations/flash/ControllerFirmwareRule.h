#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

#include <cstddef>

// The lowest controller firmware under which an operation reaching an enclosure processor
// through the controller works, by controller name or firmware family.
namespace Operations {

struct ControllerFirmwareRow {
    enum Key { NAME, FAMILY };
    Key key;
    const char* value;
    float minimumVersion;
};

// Finds the array controller at or below the owning controller and passes when a row names
// its controller name or firmware family and its firmware version (single precision) reaches
// the row's minimum. A controller without a firmware version, or no array controller at all,
// fails.
bool passesControllerFirmwareRule(const Common::shared_ptr<Core::Device>& owningController,
                                  const ControllerFirmwareRow* rows, std::size_t count);

// The rule of the enclosure firmware download (eight rows) and the one of the enclosure
// processor reset (seventeen rows).
bool sesDownloadControllerFirmwareSupported(const Common::shared_ptr<Core::Device>& owningController);
bool sepResetControllerFirmwareSupported(const Common::shared_ptr<Core::Device>& owningController);

} // namespace Operations
