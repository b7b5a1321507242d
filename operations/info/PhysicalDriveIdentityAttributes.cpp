/*
 * Publishes what a drive's identify reply says about it as attributes on the drive: block counts
 * and sizes, model, serial, firmware state, temperatures, NCQ, path status and write-buffer modes.
 * publishIdentity is the main path. It writes the block attributes first because
 * getNominalCapacity reads them back from the drive. It checks the array controller's rapid-parity
 * gate and a global capability switch before the optional reserved-information read. Text values
 * go through publish, which keeps an older value when given empty text, while setFlag and
 * publishAlways overwrite whatever is there.
 */
#include "operations/info/PhysicalDriveIdentityAttributes.h"

#include "common/HexText.h"
#include "common/StringUtils.h"
#include "identity/CapabilityMask.h"
#include "operations/info/DriveRISReader.h"
#include "operations/info/PhysicalDriveGates.h"
#include "operations/info/PhysicalDriveNominalCapacity.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveValueTexts.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

const std::uint16_t UNSUPPORTED_CONFIG_MEMBER = 0x0040;
const std::uint16_t RAPID_PARITY_CAPABLE = 0x4000;
// Compared with bDeviceType: publishNcq acts only on TYPE_SATA, and the rotational speed is
// published only for a type of TYPE_SAS or below.
const std::uint8_t TYPE_PARALLEL = 0, TYPE_SATA = 1, TYPE_SAS = 2;

// The firmware update table: one drive model whose three revisions need the fourth.
struct FirmwareUpdateRow {
    const char* model;
    const char* revisions[3];
    const char* minimumGood;
};
// Consulted by judgeFirmware only when the drive reports no minimum good revision; the model is
// compared with the trimmed model field, so its inner spaces must match that field exactly.
const FirmwareUpdateRow FIRMWARE_UPDATE = {"QV      QVD-4T07S2A", {"QD01", "QD02", "QD03"}, "QD05"};

template <std::size_t N>
std::string fieldText(const char (&field)[N])
{
    // Passes the array's declared size N, so no caller states the field width by hand.
    return FieldText(field, N);
}

template <std::size_t N>
std::string trimmedText(const char (&field)[N])
{
    // Builds the string from all N bytes, zero bytes included, then trims it; judgeFirmware
    // compares these trimmed texts.
    return Trim(std::string(field, N));
}

void publishCreatingController(Schema::PhysicalDrive& drive)
{
    DriveRISReader reader(drive);
    // Without a valid header only RIS_VALID is set false; creating-controller attributes from an
    // earlier read stay as they were.
    if (!reader.checkHeader()) {
        setFlag(drive, Drive::ATTR_NAME_RIS_VALID, false);
        return;
    }
    publishAlways(drive, Drive::ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER, reader.getCreatingControllerSerialNumber());
    publishAlways(drive, Drive::ATTR_NAME_CREATING_CONTROLLER_DRIVE_BOX, reader.getCreatingControllerDriveBox());
    publishAlways(drive, Drive::ATTR_NAME_CREATING_CONTROLLER_DRIVE_BAY, reader.getCreatingControllerDriveBay());
    publishAlways(drive, Drive::ATTR_NAME_CREATING_CONTROLLER_DRIVE_INDEX, reader.getDriveIndex());
    // RIS_VALID goes true only after all four values are written.
    setFlag(drive, Drive::ATTR_NAME_RIS_VALID, true);
}

void publishTemperatures(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // Only 1 to 254 count as a reading, so 0 and 255 publish nothing and leave any earlier value
    // in place.
    if (identify.bCurrentTemperature >= 1 && identify.bCurrentTemperature <= 254)
        publishAlways(drive, Drive::ATTR_NAME_CURRENT_TEMPERATURE, identify.bCurrentTemperature);
    // A zero threshold or maximum is skipped the same way.
    if (identify.bTemperatureThreshold != 0)
        publishAlways(drive, Drive::ATTR_NAME_TEMPERATURE_THRESHOLD, identify.bTemperatureThreshold);
    if (identify.bMaximumTemperature != 0)
        publishAlways(drive, Drive::ATTR_NAME_MAXIMUM_TEMPERATURE, identify.bMaximumTemperature);
}

void publishNcq(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // Non-SATA drives get neither NCQ flag.
    if (identify.bDeviceType != TYPE_SATA)
        return;
    const bool capable = (identify.bEvenMoreDeviceFlags & 0x40) != 0;
    setFlag(drive, Drive::ATTR_NAME_NCQ_CAPABLE, capable);
    // Bit 6 of bEvenMoreDeviceFlags gives capability and bit 7 enablement; NCQ_ENABLED is written
    // only for a capable drive, so an incapable one keeps any earlier value.
    if (capable)
        setFlag(drive, Drive::ATTR_NAME_NCQ_ENABLED, (identify.bEvenMoreDeviceFlags & 0x80) != 0);
}

} // namespace

std::string publishInterface(Core::Device& drive, const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& identify)
{
    const std::string interface = Schema::driveInterfaceValueWithSSD(identify);
    publish(drive, Drive::ATTR_NAME_INTERFACE, interface);
    // Published as none for every drive, whatever the identify reply holds.
    publish(drive, Drive::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, Schema::shingledRecordingSupportNone());
    return interface;
}

void publishWriteBufferModes(Core::Device& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    const struct {
        unsigned bit;
        const char* name;
    } modes[] = {{2, Drive::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D},
                 {3, Drive::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E},
                 {4, Drive::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_7},
                 {5, Drive::ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5}};
    // Each mode maps to one bit of dwMiscDriveFlags: for 0x14, bits 2 and 4 are set, so modes D
    // and 7 become TRUE and modes E and 5 are removed, leaving no stale value from an earlier
    // read.
    for (const auto& mode : modes) {
        if ((identify.dwMiscDriveFlags >> mode.bit & 1) != 0)
            setFlag(drive, mode.name, true);
        else
            drive.RemoveAttribute(mode.name);
    }
}

std::uint64_t totalBlocks(const _PHYSICAL_DRIVE_STATUS& identify, bool largeDrives)
{
    // A 32-bit count of 0xFFFFFFFF sends the read to the 64-bit field only when the controller
    // supports large drives; otherwise that value is returned as it stands.
    if (largeDrives && identify.dwTotalBlocks == 0xFFFFFFFFu)
        return identify.qwBIGTotalBlockCount;
    return identify.dwTotalBlocks;
}

bool revisionLower(const std::string& revision, const std::string& minimum)
{
    const std::size_t shorter = revision.size() < minimum.size() ? revision.size() : minimum.size();
    const int order = std::memcmp(revision.data(), minimum.data(), shorter);
    // "QD03" against "QD05" differs at the last byte, '3' < '5', so it is lower; "QD0" against
    // "QD05" shares its prefix and is shorter, so it is lower too.
    return order != 0 ? order < 0 : revision.size() < minimum.size();
}

FirmwareJudgement judgeFirmware(const _PHYSICAL_DRIVE_STATUS& identify)
{
    const std::string model = trimmedText(identify.sDriveModel);
    const std::string revision = trimmedText(identify.sDriveFirmwareRevision);
    FirmwareJudgement judgement = {trimmedText(identify.sMinimumGoodFirmwareRevision), false};
    // The table supplies a minimum only when the drive gives none and both model and current
    // revision match: "QD01", "QD02" or "QD03" then get "QD05".
    if (judgement.minimumGood.empty() && model == FIRMWARE_UPDATE.model)
        for (const char* old : FIRMWARE_UPDATE.revisions)
            if (revision == old)
                judgement.minimumGood = FIRMWARE_UPDATE.minimumGood;
    // No known minimum means no update required, whatever the revision.
    judgement.updateRequired = !judgement.minimumGood.empty() && revisionLower(revision, judgement.minimumGood);
    return judgement;
}

void publishIdentity(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify,
                     const IdentityContext& context)
{
    // Total blocks and block size must be published before getNominalCapacity, which reads both
    // back from the drive; an empty nominal capacity then leaves the previous value because
    // publish skips empty text.
    publish(drive, Drive::ATTR_NAME_TOTAL_BLOCKS, decimal(totalBlocks(identify, context.largeDrives)));
    publish(drive, Drive::ATTR_NAME_RIS_BLOCKS, decimal(identify.dwReservedBlocks));
    publish(drive, Drive::ATTR_NAME_BLOCK_SIZE, decimal(identify.wLogicalBlockSize));
    publish(drive, Drive::ATTR_NAME_MARKETING_BLOCKS, getNominalCapacity(drive));
    publish(drive, Drive::ATTR_NAME_LOCATION_HINT, getLocationHint(context.owningController, drive));
    // The count is used as a power of two: a logical size of 512 with a count of 3 gives 512 << 3
    // = 4096. Taking it modulo 32 keeps the shift below the width of the 32-bit value.
    const std::uint32_t native = static_cast<std::uint32_t>(identify.wLogicalBlockSize)
        << (identify.bLogicalBlocksPerPhysicalBlock % 32);
    publish(drive, Drive::ATTR_NAME_NATIVE_BLOCK_SIZE, decimal(native));
    publish(drive, Drive::ATTR_NAME_DRIVE_MODEL, fieldText(identify.sDriveModel));
    publish(drive, Drive::ATTR_NAME_SERIAL_NUMBER, fieldText(identify.sDriveSerialNumber));
    const FirmwareJudgement firmware = judgeFirmware(identify);
    // The minimum is published only when one is known; the update flag goes out either way.
    if (!firmware.minimumGood.empty())
        publish(drive, Drive::ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION, firmware.minimumGood);
    publishFlag(drive, Drive::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, firmware.updateRequired);
    // The eight WWID bytes as hex text with no separator.
    publish(drive, Drive::ATTR_NAME_WWID, Common::toHexString(identify.bWWID, 8, ""));
    publish(drive, Drive::ATTR_NAME_FIRMWARE_REVISION, fieldText(identify.sDriveFirmwareRevision));
    publish(drive, Drive::ATTR_NAME_STAMPED,
            identify.bTorvexDriveStamped != 0 ? Drive::ATTR_VALUE_STAMPED_YES : Drive::ATTR_VALUE_STAMPED_NO);
    publish(drive, Drive::ATTR_NAME_LAST_FAILURE_REASON, Schema::lastFailureReasonValue(identify.bLastFailureReason));
    publish(drive, Drive::ATTR_NAME_PHY_COUNT, decimal(identify.wPHYCount));
    // Skipped for an RPM of 0 or 1 and for device types above SAS.
    if (identify.dwRPM > 1 && identify.bDeviceType <= TYPE_SAS)
        publish(drive, Drive::ATTR_NAME_ROTATIONAL_SPEED, decimal(Schema::roundedRotationalSpeed(identify.dwRPM)));
    publishNcq(drive, identify);
    // Multi-domain status appears only when some redundant path is present; any bit in the failure
    // map then reports a path failure.
    if (identify.bRedundantPathPresentMap != 0)
        publishAlways(drive, Drive::ATTR_NAME_MULTI_DOMAIN_STATUS,
                      identify.bRedundantPathFailureMap != 0 ? Drive::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                             : Drive::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    // Written with setFlag so a cleared bit overwrites an earlier TRUE.
    setFlag(drive, Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, (identify.wExtraDeviceFlags & UNSUPPORTED_CONFIG_MEMBER) != 0);
    publishTemperatures(drive, identify);
    // Rapid-parity capability is published only when the array controller has that feature on;
    // featureOn is false for a null controller.
    if (DriveGates::featureOn(context.arrayController, DriveGates::RAPID_PARITY))
        publishFlag(drive, Drive::ATTR_NAME_RPI_CAPABLE, (identify.wExtraDeviceFlags & RAPID_PARITY_CAPABLE) != 0);
    // The reserved-information read happens only while the global capability switch is set.
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo)
        publishCreatingController(drive);
}

void publishBootTarget(Core::Device& drive, const Core::Device* arrayController)
{
    // Nothing is done without a controller, without its primary boot volume attribute or without
    // the drive's unique ID. A drive matching neither volume gets no flag, so an earlier TRUE is
    // not cleared.
    if (arrayController == nullptr || !arrayController->HasAttribute(DriveGates::BOOT_VOLUME_PRIMARY) ||
        !drive.HasAttribute(Drive::ATTR_NAME_DRIVE_UNIQUE_ID))
        return;
    const std::string id = drive.GetAttributeString(Drive::ATTR_NAME_DRIVE_UNIQUE_ID);
    if (id == arrayController->GetAttributeString(DriveGates::BOOT_VOLUME_PRIMARY) ||
        id == arrayController->GetAttributeString(DriveGates::BOOT_VOLUME_SECONDARY))
        publishFlag(drive, Drive::ATTR_NAME_BOOT_TARGET, true);
}

} // namespace Operations
