/*
 * Turns fields of a drive's identify record into published attributes: drive and carrier
 * authentication, the controller's solid-state wear gauge, encryption and key flags, and sanitize
 * capabilities. Each function reads only the record, plus the Sanitize flags for the sanitize
 * case, and writes attributes straight onto the device. No state is shared between them. The wear
 * gauge hands its figures to the shared wear estimate, and the sanitize publisher reads the flags
 * and times that readControllerCapabilities sets.
 */
#include "operations/info/PhysicalDriveSecurityAttributes.h"

#include "common/StringUtils.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "operations/info/PhysicalDriveSanitize.h"
#include "operations/info/PhysicalDriveWearEstimate.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

const std::uint16_t SMART_TRIP_WEAROUT = 0x0200;
const std::uint16_t EXTENDED_INFO = 0x0400;
const std::uint32_t ENCRYPTED = 0x00000002;

const char* driveAuthentication(std::uint8_t code)
{
    // Only 0x80 is success; 0 and 1 have their own failure values, and any other code is a generic
    // failure.
    switch (code) {
    case 0:
        return Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0;
    case 1:
        return Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1;
    case 0x80:
        return Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK;
    default:
        return Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL;
    }
}

const char* carrierAuthentication(std::uint8_t code)
{
    // 1 is OK and 2 is no communication; every other code is a failure, and 0 never reaches here
    // because the caller handles it.
    return code == 1 ? Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK
        : code == 2  ? Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION
                     : Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL;
}

} // namespace

void publishAuthentication(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // A zero carrier code means authentication does not apply, so both attributes get the
    // not-applicable value rather than a failure.
    if (identify.bDrazelAuthentication == 0) {
        publish(drive, Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK);
        publish(drive, Drive::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS,
                Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK);
    } else {
        publish(drive, Drive::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, driveAuthentication(identify.bDriveAuthentication));
        publish(drive, Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                carrierAuthentication(identify.bDrazelAuthentication));
    }
    // The carrier versions are published in both branches, as decimal numbers.
    publish(drive, Drive::ATTR_NAME_CARRIER_APPLICATION_VERSION, decimal(identify.bDrazelApplicationVersion));
    publish(drive, Drive::ATTR_NAME_CARRIER_BOOTLOADER_VERSION, decimal(identify.bDrazelBootloaderVersion));
}

void publishWearGauge(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // Without the extended-info bit only the supported flag is published, and none of the gauge
    // fields are read.
    const bool supported = (identify.wExtraDeviceFlags & EXTENDED_INFO) != 0;
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED, supported);
    if (!supported)
        return;
    const std::uint16_t hours = identify.wPowerOnHours;
    const bool trip = (identify.wExtraDeviceFlags & SMART_TRIP_WEAROUT) != 0;
    publish(drive, Drive::ATTR_NAME_EXINFO_POWER_ON_HOURS, decimal(hours));
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, trip);
    // The low 15 bits hold hundredths of a percent and bit 15 is the log-full flag: 0x9388 gives
    // 5000 / 100 = 50.0 percent with the log full.
    const double utilization = (identify.wPercentEnduranceUsed & 0x7FFF) / 100.0;
    publish(drive, Drive::ATTR_NAME_EXINFO_SSD_UTILIZATION, utilizationText(utilization));
    // The estimate is skipped after a wear-out trip or when utilization or hours are zero, so the
    // remaining-days and warning attributes are not published then.
    if (!trip && utilization > 0 && hours != 0)
        publishWearEstimate(drive, utilization, hours);
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_LOG_FULL, (identify.wPercentEnduranceUsed & 0x8000) != 0);
}

void publishEncryption(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // All key-state attributes are removed first, so a flag from an earlier pass cannot survive
    // once its bit clears; only the five bits below set any of them again.
    const char* const removed[] = {Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY,
                                   Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY,
                                   Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY,
                                   Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY,
                                   Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING,
                                   Drive::ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK,
                                   Drive::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND,
                                   Drive::ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_NQOL_CONNECTION_ISSUE};
    for (const char* name : removed)
        drive.RemoveAttribute(name);
    // Bit 1 of the misc flags marks an encrypted drive; the key flags are looked at only when it
    // is set.
    const bool encrypted = (identify.dwMiscDriveFlags & ENCRYPTED) != 0;
    if (encrypted && identify.bEncryptionFlags != 0) {
        const struct {
            std::uint8_t bit;
            const char* name;
        } keys[] = {{0x04, Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY},
                    {0x10, Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING},
                    {0x20, Drive::ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK},
                    {0x40, Drive::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND},
                    {0x80, Drive::ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_NQOL_CONNECTION_ISSUE}};
        for (const auto& key : keys)
            if ((identify.bEncryptionFlags & key.bit) != 0)
                publishFlag(drive, key.name, true);
    }
    publishFlag(drive, Drive::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE, encrypted);
    // The key name is a fixed-width field, converted at its full size and then trimmed; it is
    // published only for encrypted drives.
    if (encrypted)
        publish(drive, Drive::ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME,
                Trim(FieldText(identify.sEncryptionKeyName, sizeof identify.sEncryptionKeyName)));
    publishFlag(drive, Drive::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE, (identify.wDriveEncryptionFlags & 0x08) != 0);
    setFlag(drive, Drive::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP, (identify.wDriveEncryptionFlags & 0x10) != 0);
}

void publishSanitizeCapabilities(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify, const Sanitize& sanitize)
{
    // An unsupported drive gets just the supported flag as false; no method flags, whitelist flag
    // or times are published.
    if (!sanitize.mSanitizeSupported) {
        publishFlag(drive, Drive::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, false);
        return;
    }
    // isWhitelisted receives the whole fixed-width model field, padding included and untrimmed.
    std::string model(identify.sDriveModel, sizeof identify.sDriveModel);
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_WHITELISTED_DRIVE, sanitize.isWhitelisted(model));
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, true);
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, sanitize.mCryptoScrambleSupported);
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, sanitize.mBlockEraseSupported);
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED, sanitize.mOverwriteSupported);
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED, sanitize.mUnrestrictedSupported);
    // A zero time means no estimate and is not published; the crypto time also skips 0xFFFF.
    if (sanitize.mEstimatedTime != 0)
        publish(drive, Drive::ATTR_NAME_SANITIZE_ESTIMATED_TIME, sanitize.mEstimatedTime);
    if (sanitize.mCryptoScrambleTime != 0 && sanitize.mCryptoScrambleTime != 0xFFFF)
        publish(drive, Drive::ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME, sanitize.mCryptoScrambleTime);
}

} // namespace Operations
