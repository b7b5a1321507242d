#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A disk reached without an array controller of the family: behind a host-bus adapter or in an
// enclosure attached to one. It takes SCSI, ATA, CSMI and NVMe commands, never controller ones.
class NonVeltraPhysicalDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      NonVeltraPhysicalDrive>,
      public ConcreteSCSIDevice,
      public ConcreteATADevice,
      public ConcreteCSMIDevice,
      public ConcreteNVMEDevice,
      public DeviceOperationRegistry<NonVeltraPhysicalDrive> {
public:
    // NVMe admin commands may reach the drive through another record (its adapter's) than
    // the other transports.
    NonVeltraPhysicalDrive(const std::string& address, const std::string& nvmeAddress);
    ~NonVeltraPhysicalDrive() override;

    // The same drive when the identifiers are equal byte for byte (two empty ones included).
    bool IsSameDevice(const Core::Device* other) override;
    // A rediscovered drive carries exactly what the new discovery published; its identifier
    // and records stay as first found.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    // Top level: the identifier alone, wherever the drive hangs.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    // The discovery names the drive before it hands it to the tree.
    void SetIdentifier(const std::string& identifier);
    std::string GetIdentifier() const;

private:
    std::string m_identifier;
};

} // namespace Schema
