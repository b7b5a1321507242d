#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "operations/flash/SEPFlashProducts.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Flashes enclosure processors with the parameters of their product: one processor on the
// caller's thread, or every selected processor behind an array controller or a host-bus adapter,
// one after the other or in parallel batches, with the resets, waits and searches that their
// product needs and a list of those that failed.
class WriteFlashSEPFirmware : public Schema::VisitorArrayController,
                              public Schema::VisitorSEP,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashSEPFirmware, Schema::ArrayController, Schema::SEP, Schema::HostBusAdapter);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;

    // The driver: selection, the controller's pause, the workers, resets and searches, the
    // resume. No BMIC transport behind a host-bus adapter.
    Core::OperationReturn flashSEPs(Core::Device& device, BMICDevice* bmic, SCSIDevice& scsi);

private:
    Core::OperationReturn flashOneSEP(Schema::SEP& sep);
};

// Whether a run's processors are reset after their downloads: always for a mode-0xEF product
// whose downloads succeeded; after failures only when the product resets after a flash error
// and every failure was one.
bool shouldResetSEP(const FlashProductInfo& info, const Core::OperationReturn& result);

} // namespace Operations
