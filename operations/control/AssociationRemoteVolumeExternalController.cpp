/*
 * Links each visited remote volume to the external array controller that serves it. visit reads
 * the volume's remote enclosure box index and captures it in a predicate. It then hands the
 * predicate to Associate with the external-array-controller kind, searching below the volume's
 * owning controller. The predicate accepts a candidate whose own box index attribute holds that
 * same text, and the link is recorded on both the volume and the controller.
 */
#include "operations/control/AssociationRemoteVolumeExternalController.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/ControlNames.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/RemoteVolumeNames.h"

namespace Operations {

namespace {

namespace Volume = Interface::StorageMod::RemoteVolume;

class RemoteVolumeExternalControllerPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    explicit RemoteVolumeExternalControllerPredicate(const std::string& boxIndex)
        : AssociationPredicate(Volume::ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER,
                               RECORD_ON_DEVICE | RECORD_ON_CANDIDATE),
          m_boxIndex(boxIndex)
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate) override
    {
        // The first argument, the volume, is ignored because its index was already captured at
        // construction; only the candidate's attribute is compared with it.
        return candidate->HasAttributeValue(Volume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX, m_boxIndex);
    }

private:
    std::string m_boxIndex;
};

} // namespace

AssociationRemoteVolumeExternalController::AssociationRemoteVolumeExternalController()
    : Core::DeviceAssociationOperation("")
{
}

Core::OperationReturn AssociationRemoteVolumeExternalController::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    // The index text is copied into the predicate, which lives on the stack for this one call.
    RemoteVolumeExternalControllerPredicate server(device.GetAttributeString(Volume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX));
    // The search is bounded to devices below the volume's owning controller, passed exactly as
    // getOwningController returns it.
    Associate(self, server, Interface::StorageMod::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
              getOwningController(self));
    return Core::OperationReturn();
}

std::string AssociationRemoteVolumeExternalController::pNameImpl() const
{
    return Volume::OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER;
}

} // namespace Operations
