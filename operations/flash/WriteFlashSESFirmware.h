#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads firmware from the caller's memory into one enclosure processor with WRITE BUFFER in
// the mode the caller gives (1, 5, 7, 0x0E), activates it (0x0F), or both (0xEF). Pieces of the
// segmented modes go one at a time across the process, 50 ms apart.
class WriteFlashSESFirmware : public Schema::VisitorSEP, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashSESFirmware, Schema::SEP);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

// Where an enclosure processor may take a firmware download: behind a CSMI host-bus adapter, or
// behind an array controller whose status is good and whose firmware is recent enough.
Core::FilterReturn sesDownloadAvailability(const Common::shared_ptr<Core::Device>& sep);

} // namespace Operations
