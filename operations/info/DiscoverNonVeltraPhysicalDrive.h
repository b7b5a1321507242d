#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Puts into the tree the drives no array controller of the family manages: those behind a
// host-bus adapter (its CSMI devices or its block devices) and those in a storage enclosure
// reached through one. A drive that identifies joins the visited device; one that does not is
// left out without a word.
class DiscoverNonVeltraPhysicalDrive : public Schema::VisitorHostBusAdapter,
                                       public Schema::VisitorStorageEnclosure,
                                       public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverNonVeltraPhysicalDrive, Schema::HostBusAdapter, Schema::StorageEnclosure);

    QV_OPERATION_FILTER;
};

// The storage-volume pass of an adapter: every block device behind it, by its bus type (every
// one as NVMe when forced).
Core::OperationReturn discoverVolumeDrives(Core::Device& adapter, const std::string& adapterAddress, bool forceNvme);
void discoverVolumeDrive(Core::Device& adapter, const std::string& volumeAddress, bool forceNvme,
                         const std::string& adapterAddress);

} // namespace Operations
