/*
 * Reports how far a drive's erase or sanitize has gone by filling an EraseProgress with status,
 * erase status, pattern and percent. readProgress picks one of two sources. For controller-managed
 * drives it reads the controller's erase-progress reply and decodes this drive's 16-bit word.
 * Otherwise it asks the drive itself, by ATA sanitize status or SCSI request sense according to
 * the interface attribute. Each path sets only the fields it has facts for, and the rest keep what
 * the caller put there; eraseStateArray and eraseStateWord locate the per-drive words, and the
 * start code uses them to write the same layout back.
 */
#include "operations/info/PhysicalDriveSanitize.h"

#include "commands/ATACommands.h"
#include "commands/BigEndian.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/SanitizeCommands.h"
#include "operations/ExecuteAndReport.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cmath>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

const std::size_t PHYSICAL_DRIVE_OFFSET_FIELD = 0;
const std::size_t SENSE_BYTES = 32;
const std::uint16_t COMPLETED_WITHOUT_ERROR = 0x8000;
const std::uint16_t IN_PROGRESS = 0x4000;

std::uint16_t percentOf(std::uint16_t progress)
{
    // Scales a 16-bit progress value to a percent, rounded half up: 0x8000 gives 50.0 + 0.5,
    // floored to 50; 0xFFFF gives 99.998 + 0.5, floored to 100.
    return static_cast<std::uint16_t>(std::floor(progress / 65536.0 * 100 + 0.5));
}

void inProgress(EraseProgress& progress, std::uint16_t indication)
{
    progress.status = Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    progress.eraseStatus = Drive::ATTR_VALUE_ERASE_STATUS_ERASING;
    // The progress value alone names no method, so the pattern is set to the unknown sanitize
    // value.
    progress.erasePattern = Drive::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN;
    progress.percent = percentOf(indication);
}

void sanitizeFailed(EraseProgress& progress, bool restricted)
{
    progress.status = Drive::ATTR_VALUE_STATUS_ERASE_FAILED;
    // restricted marks that clearing the failure was itself refused; both callers first report the
    // plain failure and upgrade it only after that attempt.
    progress.eraseStatus = restricted ? Drive::ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED
                                      : Drive::ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED;
}

const char* sanitizeMethod(unsigned type)
{
    static const char* const METHODS[] = {Drive::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE,
                                          Drive::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE,
                                          Drive::ATTR_VALUE_ERASE_PATTERN_OVERWRITE,
                                          Drive::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN};
    // Masking with 3 keeps the index inside the four entries; type 3 maps to the unknown sanitize
    // pattern.
    return METHODS[type & 3];
}

} // namespace

bool eraseStateArray(const std::uint8_t* reply, std::size_t length, std::uint64_t& offset)
{
    // The reply starts with a little-endian 32-bit offset to the per-drive word array; a null
    // reply or one under four bytes has no offset to read.
    if (reply == nullptr || length < PHYSICAL_DRIVE_OFFSET_FIELD + 4)
        return false;
    const std::uint8_t* field = reply + PHYSICAL_DRIVE_OFFSET_FIELD;
    offset = static_cast<std::uint64_t>(field[0]) | static_cast<std::uint64_t>(field[1]) << 8 |
        static_cast<std::uint64_t>(field[2]) << 16 | static_cast<std::uint64_t>(field[3]) << 24;
    return true;
}

bool eraseStateWord(const std::uint8_t* reply, std::size_t length, std::uint16_t driveNumber, std::uint16_t& word)
{
    std::uint64_t offset = 0;
    if (!eraseStateArray(reply, length, offset))
        return false;
    // Each drive owns two little-endian bytes. With offset 16 and drive 3 the word sits at bytes
    // 22 and 23, so the reply must be at least 24 bytes long. The sum is done in 64 bits, so a
    // large offset cannot wrap.
    const std::uint64_t at = offset + 2ull * driveNumber;
    if (at + 2 > length)
        return false;
    word = static_cast<std::uint16_t>(reply[at] | reply[at + 1] << 8);
    return true;
}

void decodeEraseState(std::uint16_t word, EraseProgress& progress)
{
    static const struct {
        const char* status;
        const char* eraseStatus;
    } STATES[] = {
        {Drive::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, Drive::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE},
        {Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, Drive::ATTR_VALUE_ERASE_STATUS_ERASING},
        {Drive::ATTR_VALUE_STATUS_ERASE_COMPLETED, Drive::ATTR_VALUE_ERASE_STATUS_COMPLETED},
        {Drive::ATTR_VALUE_STATUS_ERASE_FAILED, Drive::ATTR_VALUE_ERASE_STATUS_FAILED},
        {Drive::ATTR_VALUE_STATUS_ERASE_ABORTED, Drive::ATTR_VALUE_ERASE_STATUS_ABORTED},
    };
    static const char* const PATTERNS[] = {Drive::ATTR_VALUE_ERASE_PATTERN_1, Drive::ATTR_VALUE_ERASE_PATTERN_2,
                                           Drive::ATTR_VALUE_ERASE_PATTERN_3, Drive::ATTR_VALUE_ERASE_PATTERN_4};
    // The word holds the state in bits 0-2, the sanitize type in bits 3-4, the pattern in bits 5-7
    // and the percent in bits 8-14. For 0x3242 this gives state 2, type 0, pattern 2 and percent
    // 0x32 = 50, which decodes to in progress, erasing and PATTERNS[2].
    const unsigned state = word & 0x07;
    const unsigned type = (word >> 3) & 0x03;
    const unsigned pattern = (word >> 5) & 0x07;
    // These are the results for states 0, 6 and 7, which have no table entry; states 1-5 overwrite
    // them just below.
    progress.status = Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    progress.percent = static_cast<std::uint16_t>((word >> 8) & 0x7F);
    progress.eraseStatus = Drive::ATTR_VALUE_ERASE_STATUS_ERASING;
    if (state >= 1 && state <= 5) {
        progress.status = STATES[state - 1].status;
        progress.eraseStatus = STATES[state - 1].eraseStatus;
    }
    // Only queued (1) and in-progress (2) words set a pattern; for the other states erasePattern
    // keeps whatever the caller set.
    if (state != 1 && state != 2)
        return;
    // Patterns 0-3 index the table, 4 and 5 defer to the sanitize type, 6 is unmap, and 7 reuses
    // the pattern-2 value.
    if (pattern <= 3)
        progress.erasePattern = PATTERNS[pattern];
    else if (pattern <= 5)
        progress.erasePattern = sanitizeMethod(type);
    else if (pattern == 6)
        progress.erasePattern = Drive::ATTR_VALUE_ERASE_PATTERN_UNMAP;
    else
        progress.erasePattern = Drive::ATTR_VALUE_ERASE_PATTERN_2;
}

void Sanitize::readProgress(EraseProgress& progress)
{
    // mControllerManaged chooses between the controller's erase bookkeeping and the drive's own
    // sanitize reporting; the two are never combined.
    if (mControllerManaged)
        readControllerEraseProgress(progress);
    else
        readDriveProgress(progress);
}

void Sanitize::readDriveProgress(EraseProgress& progress)
{
    // Unsupported families, a missing drive and interfaces other than the SATA and SAS variants
    // leave progress untouched.
    if (!mFamilySupported || mDrive == nullptr)
        return;
    const std::string kind = mDevice->GetAttributeString(Drive::ATTR_NAME_INTERFACE);
    if (kind == Drive::ATTR_VALUE_INTERFACE_SATA || kind == Drive::ATTR_VALUE_INTERFACE_SATA_SSD)
        readAtaProgress(progress);
    else if (kind == Drive::ATTR_VALUE_INTERFACE_SAS || kind == Drive::ATTR_VALUE_INTERFACE_SAS_SSD)
        readScsiProgress(progress);
}

void Sanitize::readControllerEraseProgress(EraseProgress& progress)
{
    // Set before any read, so a missing drive or a failed sense still reports in progress; a
    // decoded word then overrides it.
    progress.status = Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    if (mDrive == nullptr)
        return;
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    if (!sense.execute(*mDrive))
        return;
    std::uint16_t word = 0;
    const auto& reply = sense.getPayload();
    // A reply too short to hold this drive's word is not decoded, leaving the in-progress status
    // set above.
    if (eraseStateWord(reinterpret_cast<const std::uint8_t*>(reply.get()), reply.byteSize(), mDriveNumber, word))
        decodeEraseState(word, progress);
}

void Sanitize::readAtaProgress(EraseProgress& progress)
{
    ATAGetSanitizeStatus status;
    status.execute(*mDrive);
    const std::uint16_t indication = status.getProgress();
    // An aborted status command is reported as a failed sanitize. When the progress value has bit
    // 0 set and bit 4 clear, a clear command is also sent; if the drive aborts that too, the
    // failure is reported as restricted.
    if (status.isAborted()) {
        sanitizeFailed(progress, false);
        if ((indication & 0x11) == 0x01) {
            ATAClearFailedSanitize clear;
            clear.execute(*mDrive);
            if (clear.isAborted())
                sanitizeFailed(progress, true);
        }
        return;
    }
    // With sense data only the progress value is used; an invalid progress or 0xFFFF leaves
    // progress untouched.
    if (status.hasSenseData()) {
        if (status.isProgressValid() && indication != 0xFFFF)
            inProgress(progress, indication);
        return;
    }
    // Without sense data the status flags decide. Completion is tested first, so a word with both
    // bits set counts as completed. With neither bit set, only the erase status becomes unknown
    // and status is left alone.
    const std::uint16_t flags = status.getStatusFlags();
    if ((flags & COMPLETED_WITHOUT_ERROR) != 0) {
        progress.status = Drive::ATTR_VALUE_STATUS_OK;
        progress.eraseStatus = Drive::ATTR_VALUE_ERASE_STATUS_COMPLETED;
    } else if ((flags & IN_PROGRESS) != 0) {
        inProgress(progress, indication);
    } else {
        progress.eraseStatus = Drive::ATTR_VALUE_ERASE_STATUS_UNKNOWN;
    }
}

void Sanitize::readScsiProgress(EraseProgress& progress)
{
    std::uint8_t sense[SENSE_BYTES] = {};
    SCSIRequestSense request(sense, SENSE_BYTES);
    if (!request.execute(*mDrive))
        return;
    // The sense key is the low nibble of byte 2; ASC and ASCQ are bytes 12 and 13 of the 32-byte
    // reply.
    const std::uint8_t key = sense[2] & 0x0F, asc = sense[12], ascq = sense[13];
    if (key == 0x2 && asc == 0x04 && ascq == 0x1B) {
        // This combination carries a big-endian progress value in bytes 16-17, which percentOf
        // scales.
        inProgress(progress, ByteOrder::readBigEndian16(sense + 16));
    } else if (key == 0x3 && asc == 0x31 && ascq == 0x03) {
        sanitizeFailed(progress, false);
        // After a failed sanitize the drive is asked to leave failure mode. The outcome goes to a
        // discarded return, so it never alters any caller's result. A refusal with key 0x5, ASC
        // 0x24 and ASCQ 0x00 is reported as a restricted failure; other sense combinations leave
        // progress untouched.
        SCSISanitize exitFailureMode(nullptr, 0, SCSISanitize::EXIT_FAILURE_MODE, 0);
        Core::OperationReturn dropped;
        executeAndReport(exitFailureMode, static_cast<SCSIDevice&>(*mDrive), dropped);
        if (exitFailureMode.getSenseKey() == 0x5 && exitFailureMode.getAsc() == 0x24 &&
            exitFailureMode.getAscq() == 0x00)
            sanitizeFailed(progress, true);
    }
}

} // namespace Operations
