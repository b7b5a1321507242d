/*
 * Registers the base device kinds and their operation creators in one table-driven pass, then adds
 * two SCSI status mappings. Each REGISTRATIONS row carries a kind's type text, the registry list
 * of its schema class, a creator factory and a default-enabled flag. registerBaseOperations walks
 * the rows, registering the kind and then the row's creator. A kind has one row per operation, and
 * an operation class may be listed under several kinds. The whole pass sits behind a
 * once-per-process flag, so the rows and status mappings are added only on the first call.
 */
#include "operations/registration/StorageRegistrations.h"

#include "commands/SCSIStatus.h"
#include "core/OperationRegistrations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/control/AssociationArrayControllerPhysicalDrive.h"
#include "operations/control/AssociationArrayPhysicalDrive.h"
#include "operations/control/AssociationMirrorGroupPhysicalDrive.h"
#include "operations/control/AssociationParityGroupPhysicalDrive.h"
#include "operations/control/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/control/AssociationPortDevice.h"
#include "operations/control/AssociationRemoteVolumeExternalController.h"
#include "operations/control/AssociationStorageVolumeDevice.h"
#include "operations/control/ReadBMICCommand.h"
#include "operations/control/ReadDeviceLEDInfo.h"
#include "operations/control/ReadSCSICommand.h"
#include "operations/control/SendATACommand.h"
#include "operations/control/SendSMPCommand.h"
#include "operations/control/WriteAllowedControllerDiscovery.h"
#include "operations/control/WriteBMICCommand.h"
#include "operations/control/WriteBusRescanType.h"
#include "operations/control/WriteCacheSettings.h"
#include "operations/control/WriteDeviceBlink.h"
#include "operations/control/WriteSCSICommand.h"
#include "operations/control/WriteSetCapabilityMask.h"
#include "operations/control/WriteStorageReenumerate.h"
#include "operations/discovery/DiscoverArrayController.h"
#include "operations/discovery/DiscoverDiskExtent.h"
#include "operations/discovery/DiscoverDriveCage.h"
#include "operations/discovery/DiscoverExpander.h"
#include "operations/discovery/DiscoverExternalArrayController.h"
#include "operations/discovery/DiscoverHostBusAdapter.h"
#include "operations/discovery/DiscoverLicenseKey.h"
#include "operations/discovery/DiscoverLicensedFeature.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "operations/discovery/DiscoverParityGroup.h"
#include "operations/discovery/DiscoverPhy.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DiscoverPorts.h"
#include "operations/discovery/DiscoverRemoteVolumes.h"
#include "operations/discovery/DiscoverSEP.h"
#include "operations/discovery/DiscoverStorageEnclosure.h"
#include "operations/discovery/DiscoverStorageVolume.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "operations/info/DiscoverArray.h"
#include "operations/info/DiscoverMirrorGroup.h"
#include "operations/info/DiscoverNonVeltraPhysicalDrive.h"
#include "operations/info/ReadArrayControllerBootableStatus.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "operations/info/ReadArrayInfo.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadExtendedInfo.h"
#include "operations/info/ReadLogicalDriveInfo.h"
#include "operations/info/ReadPhysicalDriveInfo.h"

namespace {

// One row of the table: the unit that registerBaseOperations registers in each loop step.
struct Registration {
    // The kind's type attribute text, passed to both registerDeviceType and registerOperation, so
    // the two calls always agree on the name.
    const char* typeName;
    // The registry's operation list for the kind's schema class, taken through listOf so that rows
    // of every kind hold the same pointer type.
    Core::OperationRegistry::OperationList* operations;
    // Factory for the creator, kept as a function pointer so the table can be built statically
    // without constructing any creator; it is called only inside registerBaseOperations, once per
    // row.
    Common::shared_ptr<DeviceOperationCreatorBase> (*makeCreator)();
    // Third argument to registerOperation; false registers the creator without enabling it by
    // default. Every write operation in the table and every raw SCSI, ATA, SMP and BMIC command
    // row is false, and ReportOperationLists enables operations by name later.
    bool enabledByDefault;
};

namespace SM = Interface::StorageMod;
namespace ZOLT = Interface::ZOLTMod;

// Variable template giving the address of DeviceOperationRegistry's static sm_operations for each
// schema class, a constant that can sit in the static table.
template <class Kind>
constexpr Core::OperationRegistry::OperationList* listOf = &DeviceOperationRegistry<Kind>::sm_operations;

// Named values for the table's last column, so each row reads as enabled or not enabled.
const bool ENABLED = true;
const bool NOT_ENABLED = false;

// In registration order: each kind's list receives its default operations in this order.
const Registration REGISTRATIONS[] = {
    { ZOLT::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>,
        &creatorOf<Operations::DiscoverArrayController>, ENABLED },
    { ZOLT::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>,
        &creatorOf<Operations::DiscoverHostBusAdapter>, ENABLED },
    { ZOLT::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>,
        &creatorOf<Operations::WriteAllowedControllerDiscovery>, NOT_ENABLED },
    { ZOLT::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>,
        &creatorOf<Operations::WriteBusRescanType>, NOT_ENABLED },
    { ZOLT::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>,
        &creatorOf<Operations::WriteSetCapabilityMask>, NOT_ENABLED },
    { ZOLT::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>,
        &creatorOf<Operations::WriteCacheSettings>, NOT_ENABLED },
    { SM::Array::ATTR_VALUE_TYPE_ARRAY, listOf<Schema::Array>, &creatorOf<Operations::ReadArrayInfo>,
        ENABLED },
    { SM::Array::ATTR_VALUE_TYPE_ARRAY, listOf<Schema::Array>, &creatorOf<Operations::DiscoverLogicalDrive>,
        ENABLED },
    { SM::Array::ATTR_VALUE_TYPE_ARRAY, listOf<Schema::Array>,
        &creatorOf<Operations::AssociationArrayPhysicalDrive>, ENABLED },
    { SM::Array::ATTR_VALUE_TYPE_ARRAY, listOf<Schema::Array>, &creatorOf<Operations::WriteDeviceBlink>,
        NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::ReadArrayControllerInfo>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::ReadArrayControllerBootableStatus>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverPorts>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverLicenseKey>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverLicensedFeature>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverArray>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverStorageEnclosure>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverExpander>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverSEP>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverPhysicalDrive>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverTapeDrive>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverExternalArrayController>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverRemoteVolumes>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::DiscoverStorageVolume>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::AssociationArrayControllerPhysicalDrive>, ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::ReadDeviceLEDInfo>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::ReadBMICCommand>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::WriteCacheSettings>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::ReadSCSICommand>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::WriteSCSICommand>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::WriteDeviceBlink>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::WriteBMICCommand>, NOT_ENABLED },
    { SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>,
        &creatorOf<Operations::WriteStorageReenumerate>, NOT_ENABLED },
    { SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, listOf<Schema::DriveCage>,
        &creatorOf<Operations::DiscoverPhysicalDrive>, ENABLED },
    { SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, listOf<Schema::DriveCage>,
        &creatorOf<Operations::DiscoverTapeDrive>, ENABLED },
    { SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, listOf<Schema::DriveCage>,
        &creatorOf<Operations::WriteDeviceBlink>, NOT_ENABLED },
    { SM::Expander::ATTR_VALUE_TYPE_EXPANDER, listOf<Schema::Expander>, &creatorOf<Operations::DiscoverPhy>,
        NOT_ENABLED },
    { SM::Expander::ATTR_VALUE_TYPE_EXPANDER, listOf<Schema::Expander>,
        &creatorOf<Operations::ReadSCSICommand>, NOT_ENABLED },
    { SM::Expander::ATTR_VALUE_TYPE_EXPANDER, listOf<Schema::Expander>,
        &creatorOf<Operations::WriteSCSICommand>, NOT_ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::ReadLogicalDriveInfo>, ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::ReadExpandRebuildInfo>, ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::DiscoverMirrorGroup>, ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::DiscoverParityGroup>, ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::ReadSCSICommand>, NOT_ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::WriteSCSICommand>, NOT_ENABLED },
    { SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>,
        &creatorOf<Operations::WriteDeviceBlink>, NOT_ENABLED },
    { SM::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, listOf<Schema::MirrorGroup>,
        &creatorOf<Operations::AssociationMirrorGroupPhysicalDrive>, ENABLED },
    { SM::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP, listOf<Schema::ParityGroup>,
        &creatorOf<Operations::AssociationParityGroupPhysicalDrive>, ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::ReadPhysicalDriveInfo>, ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::AssociationPhysicalDrivePhysicalDrive>, ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::DiscoverPhy>, NOT_ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::ReadExtendedInfo>, NOT_ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::WriteDeviceBlink>, NOT_ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::ReadSCSICommand>, NOT_ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::WriteSCSICommand>, NOT_ENABLED },
    { SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>,
        &creatorOf<Operations::SendATACommand>, NOT_ENABLED },
    { SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, listOf<Schema::TapeDrive>,
        &creatorOf<Operations::ReadSCSICommand>, NOT_ENABLED },
    { SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, listOf<Schema::TapeDrive>,
        &creatorOf<Operations::WriteSCSICommand>, NOT_ENABLED },
    { SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
        listOf<Schema::NonVeltraPhysicalDrive>, &creatorOf<Operations::ReadExtendedInfo>, ENABLED },
    { SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
        listOf<Schema::NonVeltraPhysicalDrive>, &creatorOf<Operations::SendATACommand>, NOT_ENABLED },
    { SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
        listOf<Schema::NonVeltraPhysicalDrive>, &creatorOf<Operations::ReadSCSICommand>, NOT_ENABLED },
    { SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
        listOf<Schema::NonVeltraPhysicalDrive>, &creatorOf<Operations::WriteSCSICommand>, NOT_ENABLED },
    { SM::Port::ATTR_VALUE_TYPE_PORT, listOf<Schema::Port>, &creatorOf<Operations::AssociationPortDevice>,
        ENABLED },
    { SM::SEP::ATTR_VALUE_TYPE_SEP, listOf<Schema::SEP>, &creatorOf<Operations::DiscoverPhy>, NOT_ENABLED },
    { SM::SEP::ATTR_VALUE_TYPE_SEP, listOf<Schema::SEP>, &creatorOf<Operations::ReadSCSICommand>,
        NOT_ENABLED },
    { SM::SEP::ATTR_VALUE_TYPE_SEP, listOf<Schema::SEP>, &creatorOf<Operations::WriteSCSICommand>,
        NOT_ENABLED },
    { SM::Expander::ATTR_VALUE_TYPE_EXPANDER, listOf<Schema::Expander>,
        &creatorOf<Operations::SendSMPCommand>, NOT_ENABLED },
    { SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>,
        &creatorOf<Operations::DiscoverDriveCage>, ENABLED },
    { SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>,
        &creatorOf<Operations::DiscoverNonVeltraPhysicalDrive>, ENABLED },
    { SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>,
        &creatorOf<Operations::DiscoverExpander>, NOT_ENABLED },
    { SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>,
        &creatorOf<Operations::DiscoverSEP>, NOT_ENABLED },
    { SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>,
        &creatorOf<Operations::WriteDeviceBlink>, NOT_ENABLED },
    { SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, listOf<Schema::HostBusAdapter>,
        &creatorOf<Operations::DiscoverStorageEnclosure>, ENABLED },
    { SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, listOf<Schema::HostBusAdapter>,
        &creatorOf<Operations::DiscoverNonVeltraPhysicalDrive>, ENABLED },
    { SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, listOf<Schema::HostBusAdapter>,
        &creatorOf<Operations::DiscoverStorageVolume>, ENABLED },
    { SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, listOf<Schema::StorageVolume>,
        &creatorOf<Operations::AssociationStorageVolumeDevice>, ENABLED },
    { SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, listOf<Schema::StorageVolume>,
        &creatorOf<Operations::DiscoverDiskExtent>, ENABLED },
    { SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, listOf<Schema::RemoteVolume>,
        &creatorOf<Operations::AssociationRemoteVolumeExternalController>, ENABLED },
};

// A command that fails with CHECK CONDITION, ILLEGAL REQUEST and one of these sense codes
// reads as its own status.
const unsigned short COMMAND_STATUS = 0x00FF;
// SCSI status byte CHECK CONDITION, as the SCSI standard defines it.
const unsigned char CHECK_CONDITION = 0x02;
// SCSI sense key ILLEGAL REQUEST.
const unsigned char ILLEGAL_REQUEST = 0x05;
// Additional sense code INVALID FIELD IN CDB.
const unsigned char INVALID_FIELD_IN_CDB = 0x24;
// Additional sense code INVALID FIELD IN PARAMETER LIST.
const unsigned char INVALID_FIELD_IN_PARAMETER_LIST = 0x26;
// Passed in the qualifier position of both mappings, so the two mappings differ only in their
// sense code and resulting status.
const unsigned char ANY_QUALIFIER = 0xFF;

} // namespace

void registerBaseOperations()
{
    // A separate flag from the entry points in ReportOperationLists, so a second call from any
    // caller registers no row twice and adds no second copy of the status mappings.
    if (!OperationRegistrations::process().firstRun("registerBaseOperations"))
        return;

    // Rows are handled strictly in table order, which is also the order within each kind's list
    // even where a kind's rows are split. For example, the expander gets its SMP command after its
    // discover-phys and SCSI read and write, because that row sits after the SEP rows.
    for (const Registration& row : REGISTRATIONS) {
        // Runs for every row, not once per kind, so a kind listed many times, such as the array
        // controller, is passed again with the same name and list on each of its rows.
        registerDeviceType(row.typeName, row.operations);
        // The factory is called here, so a class listed under several kinds, such as
        // ReadSCSICommand under seven kinds, has its creator fetched once for each row.
        registerOperation(row.typeName, row.makeCreator(), row.enabledByDefault);
    }

    // Maps the standard CHECK CONDITION, ILLEGAL REQUEST and INVALID FIELD IN CDB combination,
    // with ANY_QUALIFIER in the qualifier place, to the storage module's status of the same name.
    // This runs after the loop, inside the same once-only guard.
    SCSIStatus::addStatusMessage(COMMAND_STATUS, CHECK_CONDITION, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB,
        ANY_QUALIFIER, SM::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB);
    // The same mapping for INVALID FIELD IN PARAMETER LIST, yielding its own storage status, so
    // callers can tell a bad command block from a bad parameter list.
    SCSIStatus::addStatusMessage(COMMAND_STATUS, CHECK_CONDITION, ILLEGAL_REQUEST,
        INVALID_FIELD_IN_PARAMETER_LIST, ANY_QUALIFIER,
        SM::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST);
}
