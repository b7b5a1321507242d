#pragma once

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/Vocabulary.h"

// The association names that link devices across the tree, and the arguments of the
// pass-through, identify-LED and re-enumeration operations. Like-named constants of different
// classes are one text, so each names one association wherever it is read.
namespace Interface {
namespace StorageMod {

namespace Array {
QV_VOCABULARY(ASSOCIATION_DATA_DRIVE);
QV_VOCABULARY(ASSOCIATION_SPARE_DRIVE);
QV_VOCABULARY(ASSOCIATION_TRANSIENT_DATA_DRIVE);
} // namespace Array

namespace MirrorGroup {
QV_VOCABULARY(ASSOCIATION_DATA_DRIVE);
} // namespace MirrorGroup

namespace ParityGroup {
QV_VOCABULARY(ASSOCIATION_DATA_DRIVE);
} // namespace ParityGroup

namespace PhysicalDrive {
QV_VOCABULARY(ASSOCIATION_DATA_DRIVE);
QV_VOCABULARY(ASSOCIATION_ACTIVE_SPARE);
// The drive's world wide name, which the storage-volume association compares with a volume's
// unique identifier.
QV_VOCABULARY(ATTR_NAME_WWID);
} // namespace PhysicalDrive

namespace RemoteVolume {
QV_VOCABULARY(ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER);
} // namespace RemoteVolume

namespace StorageVolume {
QV_VOCABULARY(ASSOCIATION_STORAGE_VOLUME_DEVICE);
} // namespace StorageVolume

namespace Port {
QV_VOCABULARY(ASSOCIATION_PORT_DEVICE);
} // namespace Port

namespace ArrayController {
// What the active-spare association asks of a controller before it reads logical drives.
QV_VOCABULARY(ATTR_NAME_LOGICAL_DRIVE_COUNT);
// The identify-LED blink: seconds to blink (0 stops it), and whether the drives join a blink
// already running.
QV_VOCABULARY(ATTR_NAME_BLINK_INTERVAL);
QV_VOCABULARY(ATTR_NAME_CONCATENATE);
QV_VOCABULARY(ATTR_VALUE_CONCATENATE_TRUE);
QV_VOCABULARY(ATTR_VALUE_CONCATENATE_FALSE);
} // namespace ArrayController

namespace Device {
// Pass-through arguments: pointers to the caller's command objects and request records.
QV_VOCABULARY(ATTR_NAME_BMIC_COMMAND);
QV_VOCABULARY(ATTR_NAME_BMIC_REQUEST);
QV_VOCABULARY(ATTR_NAME_SCSI_COMMAND);
QV_VOCABULARY(ATTR_NAME_SCSI_REQUEST);
QV_VOCABULARY(ATTR_NAME_ATA_COMMAND);
QV_VOCABULARY(ATTR_NAME_ATA_REQUEST);
QV_VOCABULARY(ATTR_NAME_SMP_COMMAND);
QV_VOCABULARY(ATTR_NAME_SMP_REQUEST);

QV_VOCABULARY(ATTR_NAME_REENUMERATE_TYPE);
QV_VOCABULARY(ATTR_VALUE_REENUMERATE_TYPE_DEFAULT);
QV_VOCABULARY(ATTR_VALUE_REENUMERATE_TYPE_LOGICAL);
QV_VOCABULARY(ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL);
} // namespace Device

} // namespace StorageMod
} // namespace Interface
