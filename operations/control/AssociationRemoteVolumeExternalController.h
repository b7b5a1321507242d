#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Links a remote volume and the external array controller that serves it, both ways, under
// "ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER": the controller whose remote enclosure box
// index equals the volume's (a volume without one matches a controller whose index is empty).
class AssociationRemoteVolumeExternalController : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationRemoteVolumeExternalController);
};

} // namespace Operations
