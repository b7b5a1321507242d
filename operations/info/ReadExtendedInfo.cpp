/*
 * Reads wear data from a drive's own logs, choosing the log by the drive's interface attribute.
 * The filter admits only SAS SSD, SATA SSD and NVMe drives. The PhysicalDrive visit reads SCSI log
 * pages or ATA logs for the two solid-state interfaces. The NonVeltraPhysicalDrive visit also
 * covers plain SAS and SATA, and reads an NVMe drive's health log through both its NVMe and SCSI
 * views.
 */
#include "operations/info/ReadExtendedInfo.h"

#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/info/PhysicalDriveWorkloadLogs.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;

bool isInterface(const Core::Device& drive, const char* value)
{
    return drive.HasAttributeValue(Drive::ATTR_NAME_INTERFACE, value);
}

class ReadExtendedInfoFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        // A missing device, or one with any other interface, is reported not applicable.
        if (!device || !(isInterface(*device, Drive::ATTR_VALUE_INTERFACE_SAS_SSD) ||
                         isInterface(*device, Drive::ATTR_VALUE_INTERFACE_SATA_SSD) ||
                         isInterface(*device, Drive::ATTR_VALUE_INTERFACE_NVME)))
            result.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return result;
    }
};

Core::OperationReturn success()
{
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace

ReadExtendedInfo::ReadExtendedInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::PhysicalDrive& drive)
{
    // An NVMe drive passes the filter but gets no read in this visit. Both visits return success
    // whatever the log reads do, so a failed read never fails the operation.
    if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SAS_SSD))
        readScsiLogPages(drive, static_cast<SCSIDevice&>(drive));
    else if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SATA_SSD))
        readAtaLogs(drive, static_cast<ATADevice&>(drive));
    return success();
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::NonVeltraPhysicalDrive& drive)
{
    // SAS is checked before SATA and SATA before NVMe; the first matching interface picks the one
    // read performed.
    if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SAS) || isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SAS_SSD))
        readScsiLogPages(drive, static_cast<SCSIDevice&>(drive));
    else if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SATA) ||
             isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SATA_SSD))
        readAtaLogs(drive, static_cast<ATADevice&>(drive));
    else if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_NVME))
        readNvmeHealthLog(drive, static_cast<NVMEDevice&>(drive), static_cast<SCSIDevice&>(drive));
    return success();
}

std::string ReadExtendedInfo::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_READ_EXTENDED_INFO;
}

int ReadExtendedInfo::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> ReadExtendedInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadExtendedInfoFilter());
}

} // namespace Operations
