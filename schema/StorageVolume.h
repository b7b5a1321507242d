#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A block device the operating system presents for a controller: a logical drive as the host
// sees it, a disk behind a host-bus adapter, an NVMe namespace. Its disk extents are its
// children.
class StorageVolume
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      StorageVolume>,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<StorageVolume> {
public:
    // The identifier, model and serial number are published as given, empty ones included.
    // Without an identifier the volume derives one for its key and identity: "VSN_" and the
    // trimmed serial number, or, without a serial number, "CHK_" and the CRC-32 of the
    // address record in decimal. The derived identifier is never published.
    StorageVolume(const std::string& address, const std::string& uniqueIdentifier,
                  const std::string& model, const std::string& serialNumber);
    ~StorageVolume() override;

    // Compares the identifiers exactly; neither parent nor attributes take part.
    bool IsSameDevice(const Core::Device* other) override;
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // The identifier given, or the one derived when none was.
    const std::string& GetUniqueIdentifier() const;

private:
    std::string m_uniqueIdentifier;
    std::string m_model;
    std::string m_serialNumber;
};

} // namespace Schema
