#pragma once

#include "core/DeviceOperation.h"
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
    DiscoverNonVeltraPhysicalDrive();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::HostBusAdapter& device) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The storage-volume pass of an adapter: every block device behind it, by its bus type (every
// one as NVMe when forced).
Core::OperationReturn discoverVolumeDrives(Core::Device& adapter, const std::string& adapterAddress, bool forceNvme);
void discoverVolumeDrive(Core::Device& adapter, const std::string& volumeAddress, bool forceNvme,
                         const std::string& adapterAddress);

} // namespace Operations
