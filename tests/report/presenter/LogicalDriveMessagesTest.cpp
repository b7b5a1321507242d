/*
 * Checks the status messages produced for a logical drive from its report attributes, each message
 * a text paired with a severity of Info, Warning or Critical. The case table is run through
 * expectMessages together with the logical-drive type value. The alignment test builds a small
 * device tree by hand, an array parent with a logical-drive child, because that message depends on
 * attributes of both devices. Messages that several cases expect are kept as named constants, and
 * one attribute set can yield more than one message.
 */
#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace PresenterTest;

namespace {

// Chosen by the RPI_QUEUED status itself: the case queued parity with a lock-up risk has parity
// status IN_PROGRESS and still expects this text, not the in-progress one.
const Message kRapidParityInitialisationQueued = {
    "Logical drive status: Queued for offline parity initialization. The logical drive will not be "
    "available to the operating system until the initialization process completes. Most operations on "
    "the logical drive will not be available while the initialization is queued or in progress.",
    "Warning"};
// Expected for a FAILED status both on its own and together with a key wait, where it is listed
// before kWaitingForAKey.
const Message kStatusFailed = {
    "Logical drive status: This logical drive has failed and cannot be used. All data on this logical "
    "drive has been lost.",
    "Critical"};
// Erase in progress gives this heading when the erase status is ERASING or present but empty; with
// no erase-status attribute at all, the same sentence comes under the Logical drive status heading
// instead, and QUEUED_FOR_ERASE gives its own text.
const Message kOfflineForErase = {
    "Drive Offline due to Erase Operation: The logical drive is offline from having an erase in progress.", "Warning"};
// The lock-up state yields two messages: this one under the status heading, and kLockUpRisk below
// with the same sentence and no heading.
const Message kLockUpRiskStatus = {
    "Logical drive status: This logical drive has a high physical drive count as well as a high strip "
    "size value such that a controller lock up could occur. It is recommended that the stripe size be "
    "migrated to a lower value.",
    "Warning"};
const Message kLockUpRisk = {
    "This logical drive has a high physical drive count as well as a high strip size value such that a "
    "controller lock up could occur. It is recommended that the stripe size be migrated to a lower value.",
    "Warning"};
// A hidden drive gets this Info message when its type is DATA or absent; a hidden CACHE drive and
// a visible drive get none.
const Message kHiddenDataDrive = {"This logical drive is hidden and not accessible from the operating system.", "Info"};
// Also expected after kStatusFailed when a failed drive waits for a key.
const Message kWaitingForAKey = {
    "The controller is waiting for an encryption key to unlock this encrypted logical drive.", "Warning"};

// Each case gives a label, the drive's attributes as name and value pairs, and the expected
// messages, where an empty list means the drive must yield nothing. The empty cases count as much
// as the others: an OK status, an unlisted status such as UNKNOWN, RPI_IN_PROGRESS without a
// parity status, completed parity, and a data offset with no parent array all expect nothing,
// while a NOT_STARTED parity status with no status attribute still gives the background-queued
// message.
const MessageCase kLogicalDriveCases[] = {
    {"ok", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {}},
    {"rapid parity initialisation",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"},
      {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
     {{"Logical drive status: Offline rapid parity initialization is currently in progress on this logical "
       "drive. The logical drive will not be available to the operating system until the initialization "
       "process completes. Most operations on the logical drive will not be available while the "
       "initialization process is in progress.",
       "Warning"}}},
    {"rapid parity initialisation without parity state",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}},
     {}},
    {"rapid parity initialisation queued",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_QUEUED"},
      {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED"}},
     {kRapidParityInitialisationQueued}},
    {"background parity initialisation",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
      {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
     {{"Logical drive status: Background parity initialization is currently in progress on this logical "
       "drive. When background parity initialization completes, the performance of the logical drive will "
       "improve.",
       "Info"}}},
    {"background parity initialisation queued",
     {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED"}},
     {{"Logical drive status: Background parity initialization is currently queued on this logical drive. "
       "Background parity initialization will start when I/O is performed on the drive. When background "
       "parity initialization completes, the performance of the logical drive will improve.",
       "Info"}}},
    {"parity initialised",
     {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED"}},
     {}},
    {"status disabled from scsi id conflict",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT"}},
     {{"Logical drive status: The logical drive is disabled from a SCSI ID conflict.", "Critical"}}},
    {"status drive improperly connected",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED"}},
     {{"Logical drive status: A physical drive is improperly connected. To correct this problem, check the "
       "data and power connections to the physical drive.",
       "Critical"}}},
    {"status expanding",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}},
     {{"Logical drive status: The current array controller is performing capacity expansion, extension, or "
       "migration on this logical drive.",
       "Warning"}}},
    {"status failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {kStatusFailed}},
    {"status unsupported on this controller",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER"}},
     {{"Logical drive status: This logical drive is unsupported on this controller. Host access to this "
       "volume is denied. Volume may still be deleted/reconfigured with data loss.",
       "Critical"}}},
    {"status hardware has overheated",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED"}},
     {{"Logical drive status: A hardware device has overheated.", "Critical"}}},
    {"status hardware is overheating",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING"}},
     {{"Logical drive status: A hardware device is overheating.", "Warning"}}},
    {"status interim recovery",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_INTERIM_RECOVERY"}},
     {{"Logical drive status: The current array controller has a bad or missing drive. This logical drive "
       "is operating in interim recovery mode with reduced performance and a further physical drive failure "
       "may result in data loss depending on the fault tolerance.",
       "Warning"}}},
    {"status not configured",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}},
     {{"Logical drive status: The logical drive is not configured.", "Warning"}}},
    {"status not yet available",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE"}},
     {{"Logical drive status: The logical drive is not yet available.", "Warning"}}},
    {"status ejected",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EJECTED"}},
     {{"Logical drive status: The logical drive is offline from being ejected.", "Warning"}}},
    {"status queued for expansion",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION"}},
     {{"Logical drive status: The logial drive is queued for expansion", "Warning"}}},
    {"status ready for recovery",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_READY_FOR_RECOVERY"}},
     {{"Logical drive status: The logical drive is queued for rebuilding", "Warning"}}},
    {"status recovering",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"}},
     {{"Logical drive status: The array controller is rebuilding this logical drive", "Warning"}}},
    {"status wrong drive replaced",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED"}},
     {{"Logical drive status: A physical drive has been incorrectly replaced. Return the original drive to "
       "its slot and replace the drive that failed.",
       "Critical"}}},
    {"status encrypted volume encryption off",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF"}},
     {{"Logical drive status: This logical drive is offline. Encryption is turned off for the encrypted "
       "volume.",
       "Critical"}}},
    {"status plaintext volume rejected in encrypting mode",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE"}},
     {{"Logical drive status: Plaintext logical drive rejected in encryption mode.", "Critical"}}},
    {"status encryption migration",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION"}},
     {{"Logical drive status: Performing encryption migration from plaintext to encrypted text.", "Info"}}},
    {"status encrypted volume rekeying",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING"}},
     {{"Logical drive status: Performing encryption rekey.", "Info"}}},
    {"status volume encode requested",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED"}},
     {{"Logical drive status: Converting plaintext to encrypted text requested.", "Info"}}},
    {"status encrypted volume rekey requested",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED"}},
     {{"Logical drive status: Encryption rekey requested.", "Info"}}},
    {"status encrypted volume without key",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"}},
     {{"Logical drive status: Offline because it is encrypted and has no key.", "Info"}}},
    {"erase without erase state",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}},
     {{"Logical drive status: The logical drive is offline from having an erase in progress.", "Warning"}}},
    {"queued for erase",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}},
     {{"Logical drive status: The logical drive is queued for erase.", "Warning"}}},
    {"erasing",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}},
     {kOfflineForErase}},
    {"erase state empty",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}, {"ATTR_NAME_ERASE_STATUS", ""}},
     {kOfflineForErase}},
    {"status not listed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN"}}, {}},
    {"stripe size lock-up",
     {{"ATTR_NAME_STATE", "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP"}},
     {kLockUpRiskStatus, kLockUpRisk}},
    {"path failure",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
     {{"Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path.", "Warning"}}},
    {"hidden data drive",
     {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"},
      {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}},
     {kHiddenDataDrive}},
    {"hidden drive of no type",
     {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"}},
     {kHiddenDataDrive}},
    {"hidden cache drive",
     {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"},
      {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
     {}},
    {"visible drive", {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE"}}, {}},
    {"orphaned split-mirror backup",
     {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}},
     {{"This logical drive is a backup drive whose primary drive cannot be matched. This may happen after "
       "settings are changed on the primary drive.",
       "Warning"}}},
    {"waiting for a key",
     {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"}},
     {kWaitingForAKey}},
    {"volatile keys",
     {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
       "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}},
     {{"This logical drive is using a volatile key.", "Warning"}}},
    {"failed and waiting for a key",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
      {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"}},
     {kStatusFailed, kWaitingForAKey}},
    {"queued parity with a lock-up risk",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_QUEUED"},
      {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"},
      {"ATTR_NAME_STATE", "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP"}},
     {kRapidParityInitialisationQueued, kLockUpRiskStatus, kLockUpRisk}},
    {"data offset without an array", {{"ATTR_NAME_DATA_OFFSET", "1000"}}, {}},
};

// Runs every case above against a device of the logical-drive type.
TEST(StatusMessages, LogicalDrive)
{
    // The type value is passed apart from the cases, so none of the case attribute lists repeats
    // it.
    expectMessages("ATTR_VALUE_TYPE_LOGICAL_DRIVE", kLogicalDriveCases);
}

// The only message the alignment test expects; every other case there expects none.
const Messages kMisaligned = {
    {"Logical drive status: This logical drive is not aligned to the array's optimal physical "
     "drive block size. Performance of this logical drive will be degraded until it is "
     "re-aligned using the QVX Orbisk Administrator.",
     "Warning"}};

// The data offset counts 512-byte blocks; the array's alignment size counts bytes.
TEST(StatusMessages, LogicalDriveAlignmentToItsArray)
{
    // Alignment size and data offset are given separately for the array and the drive, because the
    // check takes the size from the parent array and the offset from the drive. Worked numbers:
    // 262144 bytes is 512 blocks, so an offset of 1024 blocks is aligned and 1000 blocks, leaving
    // 488 over, gives kMisaligned; 768 bytes is one and a half blocks, and 3 blocks are 1536
    // bytes, exactly two units, so no message.
    const struct {
        const char* what;
        // Attributes of the parent array; the array type is added to them in the loop below.
        Attributes array;
        // Attributes of the logical drive itself; an alignment size placed here is not used, as
        // the last case shows.
        Attributes drive;
        // Empty for every case but misaligned; a size under one block, text that is not a number,
        // or a missing attribute all give no message.
        Messages expected;
    } cases[] = {
        {"aligned", {{"ATTR_NAME_ALIGNMENT_SIZE", "262144"}}, {{"ATTR_NAME_DATA_OFFSET", "1024"}}, {}},
        {"misaligned", {{"ATTR_NAME_ALIGNMENT_SIZE", "262144"}}, {{"ATTR_NAME_DATA_OFFSET", "1000"}}, kMisaligned},
        {"offset 0", {{"ATTR_NAME_ALIGNMENT_SIZE", "262144"}}, {{"ATTR_NAME_DATA_OFFSET", "0"}}, {}},
        {"alignment below one block", {{"ATTR_NAME_ALIGNMENT_SIZE", "256"}}, {{"ATTR_NAME_DATA_OFFSET", "1000"}}, {}},
        {"alignment of one block and a half",
         {{"ATTR_NAME_ALIGNMENT_SIZE", "768"}},
         {{"ATTR_NAME_DATA_OFFSET", "3"}},
         {}},
        {"alignment that is no number", {{"ATTR_NAME_ALIGNMENT_SIZE", "large"}}, {{"ATTR_NAME_DATA_OFFSET", "3"}}, {}},
        {"offset that is no number", {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}}, {{"ATTR_NAME_DATA_OFFSET", "x"}}, {}},
        {"array without alignment size", {}, {{"ATTR_NAME_DATA_OFFSET", "1000"}}, {}},
        {"drive without data offset", {{"ATTR_NAME_ALIGNMENT_SIZE", "262144"}}, {}, {}},
        {"alignment size on the drive itself",
         {},
         {{"ATTR_NAME_ALIGNMENT_SIZE", "262144"}, {"ATTR_NAME_DATA_OFFSET", "1000"}},
         {}},
    };
    // A fresh tree for each case, so no device or attribute carries over from one case to the
    // next.
    for (const auto& c : cases) {
        Tree tree;
        Attributes arrayAttributes = c.array;
        // The array type is appended after the case's own attributes, so every case has a parent
        // of array type; compare the earlier case of a data offset without an array, which expects
        // nothing.
        arrayAttributes.push_back({"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"});
        // add attaches the array under the tree's root and returns it, so the drive can be placed
        // below it.
        const DevicePtr array = add(tree.root, device("array", arrayAttributes));
        // The drive is a logical-drive child of the array and takes its data offset from the
        // case's drive attributes.
        const DevicePtr drive = add(array, kind("ATTR_VALUE_TYPE_LOGICAL_DRIVE", c.drive));
        // The whole list of messages is compared at once, and the label names the failing case in
        // the output.
        EXPECT_EQ(c.expected, messagesOf(drive)) << c.what;
    }
}

} // namespace
