#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "structures/DriveMap.h"

namespace Schema {

// One box of a storage enclosure as one bus of the controller sees it: the bays behind one
// physical port and the drives in them. Its two identifier bytes are the low and the high
// byte of the bus selector of the controller's bus-parameter command.
class DriveCage
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      DriveCage>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<DriveCage> {
public:
    DriveCage(unsigned char identifier1, unsigned char identifier2, const std::string& port,
              const PhysicalDriveMap& driveMap);
    ~DriveCage() override;

    // The same cage when both identifier bytes and the port are equal; the maps are not
    // compared.
    bool IsSameDevice(const Core::Device* other) override;
    // Takes the new discovery's bytes, port and drive map.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    // The owning controller's key, then both bytes and the port without separators; the
    // enclosure adds nothing.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    unsigned char GetIdentifier1() const;
    unsigned char GetIdentifier2() const;
    // The drives in the cage: drive n is bit n mod 8 of byte n / 8.
    const PhysicalDriveMap& GetDriveMap() const;

private:
    unsigned char m_identifier1;
    unsigned char m_identifier2;
    std::string m_port;
    PhysicalDriveMap m_driveMap;
};

} // namespace Schema
