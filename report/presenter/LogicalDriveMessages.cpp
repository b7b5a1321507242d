/*
 * Collects the status sentences of one logical drive into the three severity lists.
 * addLogicalDriveMessages runs its steps in a fixed order: parity, status, state rules, hidden
 * drive, backup orphan, misalignment, then key rules. Within each severity list, sentences keep
 * that order. The status attribute is read once and passed to both the parity and the status
 * steps. Value tables stop at their first matching row, while rule tables test every row.
 */
#include "report/presenter/MessageRules.h"

#include "common/NumberParsing.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Volume = Interface::StorageMod::LogicalDrive;

// These rows are matched against the drive's status attribute, not against its parity
// initialization status.
const ValueMessage kRapidParityMessages[] = {
    {Volume::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, SEVERITY_WARNING,
     "Logical drive status: Offline rapid parity initialization is currently in progress on this logical drive. The "
     "logical drive will not be available to the operating system until the initialization process completes. Most "
     "operations on the logical drive will not be available while the initialization process is in progress."},
    {Volume::ATTR_VALUE_STATUS_RPI_QUEUED, SEVERITY_WARNING,
     "Logical drive status: Queued for offline parity initialization. The logical drive will not be available to the "
     "operating system until the initialization process completes. Most operations on the logical drive will not be "
     "available while the initialization is queued or in progress."},
};

// These rows are matched against the parity initialization status attribute.
const ValueMessage kBackgroundParityMessages[] = {
    {Volume::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS, SEVERITY_INFO,
     "Logical drive status: Background parity initialization is currently in progress on this logical drive. When "
     "background parity initialization completes, the performance of the logical drive will improve."},
    {Volume::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED, SEVERITY_INFO,
     "Logical drive status: Background parity initialization is currently queued on this logical drive. Background "
     "parity initialization will start when I/O is performed on the drive. When background parity initialization "
     "completes, the performance of the logical drive will improve."},
};

// Parity sentences come only from drives that carry a parity initialization status. A rapid parity
// status wins: a status of queued gives the queued sentence, and the background rows are then not
// consulted, even if the parity status reads in progress.
void addParityMessages(const Core::Device& drive, const std::string& status, MessageLists& lists)
{
    if (!drive.HasAttribute(Volume::ATTR_NAME_PARITY_INITIALIZATION_STATUS))
        return;
    if (!addFirstMatch(status, kRapidParityMessages, lists))
        addFirstMatch(drive.GetAttributeString(Volume::ATTR_NAME_PARITY_INITIALIZATION_STATUS),
                      kBackgroundParityMessages, lists);
}

// Matched by addFirstMatch, so a status adds at most one sentence from this table. A status not
// listed here adds none.
const ValueMessage kStatusMessages[] = {
    {Volume::ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT, SEVERITY_CRITICAL,
     "Logical drive status: The logical drive is disabled from a SCSI ID conflict."},
    {Volume::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED, SEVERITY_CRITICAL,
     "Logical drive status: A physical drive is improperly connected. To correct this problem, check the data and "
     "power connections to the physical drive."},
    {Volume::ATTR_VALUE_STATUS_EXPANDING, SEVERITY_WARNING,
     "Logical drive status: The current array controller is performing capacity expansion, extension, or migration "
     "on this logical drive."},
    {Volume::ATTR_VALUE_STATUS_FAILED, SEVERITY_CRITICAL,
     "Logical drive status: This logical drive has failed and cannot be used. All data on this logical drive has been "
     "lost."},
    {Volume::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER, SEVERITY_CRITICAL,
     "Logical drive status: This logical drive is unsupported on this controller. Host access to this volume is "
     "denied. Volume may still be deleted/reconfigured with data loss."},
    {Volume::ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED, SEVERITY_CRITICAL,
     "Logical drive status: A hardware device has overheated."},
    {Volume::ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING, SEVERITY_WARNING,
     "Logical drive status: A hardware device is overheating."},
    {Volume::ATTR_VALUE_STATUS_INTERIM_RECOVERY, SEVERITY_WARNING,
     "Logical drive status: The current array controller has a bad or missing drive. This logical drive is operating "
     "in interim recovery mode with reduced performance and a further physical drive failure may result in data loss "
     "depending on the fault tolerance."},
    {Volume::ATTR_VALUE_STATUS_NOT_CONFIGURED, SEVERITY_WARNING,
     "Logical drive status: The logical drive is not configured."},
    {Volume::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE, SEVERITY_WARNING,
     "Logical drive status: The logical drive is not yet available."},
    {Volume::ATTR_VALUE_STATUS_EJECTED, SEVERITY_WARNING,
     "Logical drive status: The logical drive is offline from being ejected."},
    {Volume::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, SEVERITY_WARNING,
     "Logical drive status: The logial drive is queued for expansion"},
    {Volume::ATTR_VALUE_STATUS_READY_FOR_RECOVERY, SEVERITY_WARNING,
     "Logical drive status: The logical drive is queued for rebuilding"},
    {Volume::ATTR_VALUE_STATUS_RECOVERING, SEVERITY_WARNING,
     "Logical drive status: The array controller is rebuilding this logical drive"},
    {Volume::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED, SEVERITY_CRITICAL,
     "Logical drive status: A physical drive has been incorrectly replaced. Return the original drive to its slot and "
     "replace the drive that failed."},
    {Volume::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF, SEVERITY_CRITICAL,
     "Logical drive status: This logical drive is offline. Encryption is turned off for the encrypted volume."},
    {Volume::ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE, SEVERITY_CRITICAL,
     "Logical drive status: Plaintext logical drive rejected in encryption mode."},
    {Volume::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION, SEVERITY_INFO,
     "Logical drive status: Performing encryption migration from plaintext to encrypted text."},
    {Volume::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, SEVERITY_INFO,
     "Logical drive status: Performing encryption rekey."},
    {Volume::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED, SEVERITY_INFO,
     "Logical drive status: Converting plaintext to encrypted text requested."},
    {Volume::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED, SEVERITY_INFO,
     "Logical drive status: Encryption rekey requested."},
    {Volume::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY, SEVERITY_INFO,
     "Logical drive status: Offline because it is encrypted and has no key."},
};

// There are three cases. A drive without an erase status gets the offline sentence. A drive whose
// erase status is queued gets the queued sentence. Any other erase status gets the sentence with
// the erase operation title.
void addEraseMessages(const Core::Device& drive, MessageLists& lists)
{
    if (!drive.HasAttribute(Volume::ATTR_NAME_ERASE_STATUS))
        lists.add(SEVERITY_WARNING,
                  "Logical drive status: The logical drive is offline from having an erase in progress.");
    else if (drive.GetAttributeString(Volume::ATTR_NAME_ERASE_STATUS) ==
             Volume::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE)
        lists.add(SEVERITY_WARNING, "Logical drive status: The logical drive is queued for erase.");
    else
        lists.add(
            SEVERITY_WARNING,
            "Drive Offline due to Erase Operation: The logical drive is offline from having an erase in progress.");
}

void addStatusMessages(const Core::Device& drive, const std::string& status, MessageLists& lists)
{
    // An erase in progress is handled only by addEraseMessages, so kStatusMessages is not searched
    // for it.
    if (status == Volume::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)
        addEraseMessages(drive, lists);
    else
        addFirstMatch(status, kStatusMessages, lists);
}

// Both state rows share one condition: a drive in that state gets both sentences.
const MessageRule kStateRules[] = {
    {Volume::ATTR_NAME_STATE, Volume::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP, SEVERITY_WARNING,
     "Logical drive status: This logical drive has a high physical drive count as well as a high strip size value "
     "such that a controller lock up could occur. It is recommended that the stripe size be migrated to a lower "
     "value."},
    {Volume::ATTR_NAME_MULTI_DOMAIN_STATUS, Volume::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, SEVERITY_WARNING,
     "Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path."},
    {Volume::ATTR_NAME_STATE, Volume::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP, SEVERITY_WARNING,
     "This logical drive has a high physical drive count as well as a high strip size value such that a controller "
     "lock up could occur. It is recommended that the stripe size be migrated to a lower value."},
};

// Fires only for the orphaned split-mirror backup type; any other drive type adds nothing.
const MessageRule kBackupRules[] = {
    {Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
     SEVERITY_WARNING,
     "This logical drive is a backup drive whose primary drive cannot be matched. This may happen after settings are "
     "changed on the primary drive."},
};

// Tested with addEachMatch, so a drive that waits for a key and also uses a volatile key gets both
// warnings.
const MessageRule kKeyRules[] = {
    {Volume::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, Volume::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE,
     SEVERITY_WARNING, "The controller is waiting for an encryption key to unlock this encrypted logical drive."},
    {Volume::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE,
     Volume::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE, SEVERITY_WARNING,
     "This logical drive is using a volatile key."},
};

bool isHiddenDataDrive(const Core::Device& drive)
{
    // A hidden cache drive gets no hidden sentence; only hidden drives of other types do.
    return drive.GetAttributeString(Volume::ATTR_NAME_IS_VOLUME_HIDDEN) == Volume::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE &&
           drive.GetAttributeString(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE) !=
               Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
}

// The data offset is not a multiple of the array's alignment, counted in 512-byte blocks.
bool isMisaligned(Core::Device& drive)
{
    // A drive without a parent array cannot be measured and counts as aligned.
    if (!drive.HasParent())
        return false;
    const Common::shared_ptr<Core::Device> array = drive.GetParent();
    if (!array || !array->HasAttribute(Interface::StorageMod::Array::ATTR_NAME_ALIGNMENT_SIZE) ||
        !drive.HasAttribute(Volume::ATTR_NAME_DATA_OFFSET))
        return false;
    // The array's alignment size is turned into 512-byte blocks. For example, 262144 divided by
    // 512 gives 512. A data offset of 2048 is then aligned, while an offset of 2000 leaves a
    // remainder of 464 and is misaligned.
    const unsigned long long alignment = ToNumber<unsigned long long>(array->GetAttributeString(
                                             Interface::StorageMod::Array::ATTR_NAME_ALIGNMENT_SIZE)) /
                                         512;
    const unsigned long long offset =
        ToNumber<unsigned long long>(drive.GetAttributeString(Volume::ATTR_NAME_DATA_OFFSET));
    // An alignment under 512 becomes 0 blocks and counts as aligned, which also keeps the modulo
    // away from zero.
    return alignment != 0 && offset % alignment != 0;
}

} // namespace

// Takes the drive non-const because isMisaligned takes it that way in order to reach its parent.
void addLogicalDriveMessages(Core::Device& drive, MessageLists& lists)
{
    // Read once: the parity step and the status step both test this same text.
    const std::string status = drive.GetAttributeString(Volume::ATTR_NAME_STATUS);
    addParityMessages(drive, status, lists);
    addStatusMessages(drive, status, lists);
    // Every state row is tested, so a drive in the potential lock-up state adds both of its
    // warning sentences.
    addEachMatch(drive, kStateRules, lists);
    if (isHiddenDataDrive(drive))
        lists.add(SEVERITY_INFO, "This logical drive is hidden and not accessible from the operating system.");
    addEachMatch(drive, kBackupRules, lists);
    // The misalignment warning follows the hidden and backup sentences and comes before the key
    // warnings in the warning list.
    if (isMisaligned(drive))
        lists.add(
            SEVERITY_WARNING,
            "Logical drive status: This logical drive is not aligned to the array's optimal physical drive block "
            "size. Performance of this logical drive will be degraded until it is re-aligned using the QVX Orbisk "
            "Administrator.");
    addEachMatch(drive, kKeyRules, lists);
}

} // namespace YLMSDL_PRIVATE
