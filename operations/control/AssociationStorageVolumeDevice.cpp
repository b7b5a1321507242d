/*
 * Links an operating-system volume to the devices it is built from. visit builds one predicate
 * holding the volume's unique identifier, model and serial. It then calls Associate once per
 * candidate kind, picking the kinds from the owning controller's type and mode. The predicate
 * dispatches on each candidate's kind: logical drives and remote volumes match by identifier,
 * physical drives by trimmed model and serial or else by WWID. The count that Associate returns
 * decides whether remote volumes are tried last.
 */
#include "operations/control/AssociationStorageVolumeDevice.h"

#include "common/StringUtils.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/OwningController.h"
#include "operations/control/AssociationSupport.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControlNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/StorageVolumeNames.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace Volume = Interface::StorageMod::StorageVolume;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

class StorageVolumeLogicalDrivePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    explicit StorageVolumeLogicalDrivePredicate(const Core::Device& volume)
        : AssociationPredicate(Volume::ASSOCIATION_STORAGE_VOLUME_DEVICE, RECORD_ON_DEVICE | RECORD_ON_CANDIDATE),
          m_identifier(volume.GetAttributeString(Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)),
          m_model(volume.GetAttributeString(Volume::ATTR_NAME_VOLUME_MODEL)),
          m_serial(volume.GetAttributeString(Volume::ATTR_NAME_VOLUME_SERIAL_NUMBER))
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate) override
    {
        const std::string kind = kindOf(*candidate);
        if (kind == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE || kind == SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME)
            return candidate->HasAttributeValue(Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, m_identifier);
        if (kind == Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE || kind == SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE)
            return isTheDrive(*candidate);
        // Any other kind of candidate never matches, even when its identifier attributes happen to
        // agree.
        return false;
    }

private:
    // Only the drive's texts are trimmed; the volume's are compared as they stand.
    bool isTheDrive(const Core::Device& drive) const
    {
        // Model and serial are used only when both are set on the volume and the drive has a
        // model. For example, a drive model "  ABC  " trims to "ABC" and matches a volume model
        // "ABC", but a padded volume model would not match.
        if (!m_model.empty() && !m_serial.empty() && drive.HasAttribute(Drive::ATTR_NAME_DRIVE_MODEL)
            && Trim(drive.GetAttributeString(Drive::ATTR_NAME_DRIVE_MODEL)) == m_model
            && Trim(drive.GetAttributeString(Drive::ATTR_NAME_SERIAL_NUMBER)) == m_serial)
            return true;
        // The WWID fallback refuses an empty identifier, so a volume without one links to no drive
        // through this test.
        return !m_identifier.empty() && drive.HasAttributeValue(Drive::ATTR_NAME_WWID, m_identifier);
    }

    std::string m_identifier;
    std::string m_model;
    std::string m_serial;
};

} // namespace

AssociationStorageVolumeDevice::AssociationStorageVolumeDevice() : Core::DeviceAssociationOperation("") {}

Core::OperationReturn AssociationStorageVolumeDevice::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    StorageVolumeLogicalDrivePredicate madeOf(device);
    const Common::shared_ptr<Core::Device> controller = getOwningController(self);
    // With no owning controller, or one that is not an array controller, only non-Veltra physical
    // drives are searched, and remote volumes are never tried.
    if (!controller || kindOf(*controller) != Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        Associate(self, madeOf, SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, controller);
        return Core::OperationReturn();
    }
    // The controller's mode attribute, when it has one, alone decides.
    bool hba = controller->HasAttributeValue(Controller::ATTR_NAME_HBA_MODE_ENABLED,
                                             Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    bool mixed = false;
    // When a mode attribute exists, the enabled flag read above is discarded. Mode HBA sets hba,
    // mode MIXED sets mixed, and any other value leaves both false, which selects logical drives
    // only.
    if (controller->HasAttribute(Controller::ATTR_NAME_CONTROLLER_MODE)) {
        hba = controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA);
        mixed = controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_MODE,
                                              Controller::ATTR_VALUE_CONTROLLER_MODE_MIXED);
    }
    // matches keeps only the count from the last Associate call. In mixed mode the logical-drive
    // count overwrites the physical-drive count, so remote volumes are still tried when physical
    // drives matched but no logical drive did.
    int matches = 0;
    // hba alone searches physical drives; neither flag searches logical drives; mixed searches
    // both, physical drives first.
    if (hba || mixed)
        matches = Associate(self, madeOf, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, controller);
    if (!hba || mixed)
        matches = Associate(self, madeOf, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, controller);
    // For example, RAID mode with no matching logical drive leaves matches at 0, so the volume is
    // then matched against remote volumes by identifier.
    if (matches == 0)
        Associate(self, madeOf, SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, controller);
    return Core::OperationReturn();
}

std::string AssociationStorageVolumeDevice::pNameImpl() const
{
    return Volume::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE;
}

} // namespace Operations
