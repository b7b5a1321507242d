#pragma once

#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// One disk behind an array controller, directly or in a drive cage, known by the controller's
// drive number: drive-level controller commands carry it and drive maps are indexed by it.
class PhysicalDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      PhysicalDrive>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public ConcreteATADevice,
      public DeviceOperationRegistry<PhysicalDrive> {
public:
    // The role the discovery found for the drive. Codes 5 and 6 publish the texts of 0 and 1
    // but stay distinct: the drive-information read tells them apart.
    enum DriveTypeCode {
        DRIVE_TYPE_DATA = 0,
        DRIVE_TYPE_SPARE = 1,
        DRIVE_TYPE_UNASSIGNED = 2,
        DRIVE_TYPE_HBA_MODE = 3,
        DRIVE_TYPE_HBA_MODE_PENDING = 4,
        DRIVE_TYPE_MARKED_DATA = 5,
        DRIVE_TYPE_MARKED_SPARE = 6,
        DRIVE_TYPE_4KN = 7,
    };

    PhysicalDrive(const std::string& address, const unsigned short& driveNumber,
                  const int& driveType);
    ~PhysicalDrive() override;

    // Any physical drive, a 4K-native one included, with the same drive number.
    bool IsSameDevice(const Core::Device* other) override;
    // The drive number, which is all IsSameDevice compares.
    bool GetSameDeviceIdentity(std::string& identity) const override;
    // A rediscovered drive carries exactly what the new discovery published, and its role.
    void UpdateFrom(Common::shared_ptr<Core::Device> found) override;
    // The owning controller's key and the published device number; a cage adds nothing.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;

    unsigned short GetDriveNumber() const;
    int GetDriveType() const;

private:
    unsigned short m_driveNumber;
    int m_driveType;
};

// A 4K-native disk: a physical drive in all but its type. It shares the physical drive's
// operations and visitor, and a clone of it is a plain physical drive carrying its attributes.
class PhysicalDrive4KN : public PhysicalDrive {
public:
    PhysicalDrive4KN(const std::string& address, const unsigned short& driveNumber,
                     const int& driveType);
    ~PhysicalDrive4KN() override;
};

} // namespace Schema
