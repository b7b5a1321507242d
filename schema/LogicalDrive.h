#pragma once

#include <cstdint>
#include <string>

#include "common/Cloneable.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/BMICForwardDevice.h"
#include "schema/ConcreteTransports.h"

namespace Schema {

// A volume that an array controller presents to the host, below its array. Its number lives
// only in its drive-number attribute; logical-drive commands carry it in the command itself,
// and controller commands climb through the array to the controller.
class LogicalDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      LogicalDrive>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public ConcreteLogicalIODevice,
      public DeviceOperationRegistry<LogicalDrive> {
public:
    // Size limits of a configuration (see LogicalDriveRules.h).
    // 65535 cylinders x 255 heads x 32 sectors.
    static const std::uint64_t MAX_BOOT_BOUNDARY_32;
    // 65535 cylinders x 255 heads x 63 sectors.
    static const std::uint64_t MAX_BOOT_BOUNDARY_63;
    // The largest cylinder count of a drive parameter table.
    static const std::uint16_t MAX_CYLINDERS;
    // The largest block count a 32-bit field holds.
    static const std::uint64_t MAX_LOGICAL_DRIVE_BOUNDARY;

    LogicalDrive(const unsigned short& number, const std::string& address);
    ~LogicalDrive() override;

    // Reads attributes only: the other device must be a logical drive by its type attribute
    // and carry the same drive-number text.
    bool IsSameDevice(const Core::Device* other) override;
    // The owning controller's key: the array between them does not appear.
    std::string BuildKey() override;
    Core::OperationReturn Accept(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
