#pragma once

#include "common/CopyPtr.h"
#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"
#include "structures/payloads/LogicalDrivePayloads.h"
#include "structures/payloads/SurfaceStatusPayloads.h"

#include <string>

namespace Schema {
class LogicalDrive;
}

namespace Operations {

// The read of a logical drive: in the top-down pass its configuration, geometry, caching,
// status, progress, erase and surface analysis; in the bottom-up pass, once every logical drive
// of the controller was read, its type. A failed configuration or status read is reported.
class ReadLogicalDriveInfo : public Schema::VisitorLogicalDrive,
                             public Core::DeviceOperation {
public:
    typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> ConfigReply;
    typedef Common::copy_ptr<_LOGICAL_DRIVE_STATUS> StatusReply;
    typedef Common::copy_ptr<_SURFACE_STATUS> SurfaceReply;

    QV_OPERATION(ReadLogicalDriveInfo, Schema::LogicalDrive);

    // The builders of the visit, each on its own. They publish on the logical drive (the status
    // builder also marks the physical drives being rebuilt) and never change the result.
    static void readIdentityAndConfiguration(Schema::LogicalDrive& drive, const ConfigReply& config);
    static void publishGeometry(Schema::LogicalDrive& drive, const ConfigReply& config);
    static void publishCaching(Schema::LogicalDrive& drive, const ConfigReply& config);
    static void publishFullStripeSize(Schema::LogicalDrive& drive, const ConfigReply& config);
    static void publishStatusAndProgress(Schema::LogicalDrive& drive, const StatusReply& status);
    static void publishVolumeSpareStatus(Schema::LogicalDrive& drive, const StatusReply& status);
    static void publishParityAndSurfaceStatus(Schema::LogicalDrive& drive, const SurfaceReply& surface);
    static void publishLogicalDriveType(Schema::LogicalDrive& drive);

    // The logical drive under the same controller whose signature the drive names as its
    // counterpart's; null when it has none.
    static Common::shared_ptr<Core::Device> findSplitMirrorPartner(const Common::shared_ptr<Core::Device>& drive);
};

} // namespace Operations
