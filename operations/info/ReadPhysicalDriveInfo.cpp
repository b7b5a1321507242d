/*
 * Reads one physical drive's information through its owning controllers and publishes it as
 * attributes. visit clears stale attributes, finds the owning controller and owning array
 * controller, and sends the identify command. It then hands the reply to a series of publishers,
 * several gated by controller features. The status is decided only when identify succeeded:
 * checkSanitizeRunning first looks for a running sanitize, then driveStatusRule picks the case
 * that publishStatus turns into attributes. The operation returns success in every case, with
 * drive failures reported through the status attribute.
 */
#include "operations/info/ReadPhysicalDriveInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/info/PhysicalDriveConnectivity.h"
#include "operations/info/PhysicalDriveGates.h"
#include "operations/info/PhysicalDriveIdentityAttributes.h"
#include "operations/info/PhysicalDriveMNPStatistics.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "operations/info/PhysicalDriveSanitize.h"
#include "operations/info/PhysicalDriveSecurityAttributes.h"
#include "operations/info/PhysicalDriveStatus.h"
#include "schema/ControllerValueTexts.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// Failure-reason value in the identify reply that makes an unidentified drive show as failed due
// to PSA instead of plain failed.
const std::uint8_t SMART_ERROR_REPORTED = 55;

void removeStale(Core::Device& drive)
{
    // Each of these is published only in some cases below, so every read starts without them.
    const char* const stale[] = {Drive::ATTR_NAME_ERASE_STATUS,
                                 Drive::ATTR_NAME_ERASE_PATTERN,
                                 Drive::ATTR_NAME_ERASE_PERCENT_COMPLETE,
                                 Drive::ATTR_NAME_SANITIZE_ESTIMATED_TIME,
                                 Drive::ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME,
                                 Controller::ATTR_NAME_NDX_SUPPORT,
                                 Drive::ATTR_NAME_CURRENT_TEMPERATURE,
                                 Drive::ATTR_NAME_TEMPERATURE_THRESHOLD,
                                 Drive::ATTR_NAME_MAXIMUM_TEMPERATURE,
                                 Drive::ATTR_NAME_BOOT_TARGET};
    for (const char* name : stale)
        drive.RemoveAttribute(name);
}

bool sataOrSas(const std::string& interface)
{
    // Covers SAS and SATA, solid-state or not; NVMe is left out, so its sanitize progress is never
    // read here.
    return interface == Drive::ATTR_VALUE_INTERFACE_SAS_SSD || interface == Drive::ATTR_VALUE_INTERFACE_SATA_SSD ||
        interface == Drive::ATTR_VALUE_INTERFACE_SAS || interface == Drive::ATTR_VALUE_INTERFACE_SATA;
}

void publishErase(Core::Device& drive, const EraseProgress& progress)
{
    publish(drive, Drive::ATTR_NAME_STATUS, progress.status);
    publish(drive, Drive::ATTR_NAME_ERASE_STATUS, progress.eraseStatus);
    publish(drive, Drive::ATTR_NAME_ERASE_PATTERN, progress.erasePattern);
    publish(drive, Drive::ATTR_NAME_ERASE_PERCENT_COMPLETE, progress.percent);
}

// The drive's own sanitize, when it runs one: true when an erase is in progress.
bool checkSanitizeRunning(Core::Device& drive, Sanitize& sanitize, const Core::Device* controller)
{
    // Cleared first so the flag remains only when a sanitize is found running in this read.
    drive.RemoveAttribute(Drive::ATTR_NAME_SANITIZE_ERASE_RUNNING);
    // Nothing is read when the controller has the SKORVA feature, when the interface is not SAS or
    // SATA, or when the drive's sanitize family is unsupported.
    if (DriveGates::featureOn(controller, DriveGates::SKORVA) ||
        !sataOrSas(drive.GetAttributeString(Drive::ATTR_NAME_INTERFACE)) || !sanitize.mFamilySupported)
        return false;
    EraseProgress progress;
    sanitize.readProgress(progress);
    // Any progress other than an erase in progress is dropped without publishing.
    if (progress.status != Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)
        return false;
    publishFlag(drive, Drive::ATTR_NAME_SANITIZE_ERASE_RUNNING, true);
    publishErase(drive, progress);
    return true;
}

void publishStatus(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify, bool erasing,
                   std::uint64_t blocks)
{
    // The facts are the transient-data flag, whether an erase is running, and the total blocks.
    // CONTROLLER_ERASE publishes the controller's erase progress, status included. KEEP_ERASE
    // keeps what checkSanitizeRunning published. Neither reaches the status publish at the end.
    const DriveStatusFacts facts = {
        drive.HasAttributeValue(Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE, Drive::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE),
        erasing, blocks};
    const char* status = nullptr;
    switch (driveStatusRule(identify, facts)) {
    case DriveStatusRule::FAILED:
        status = Drive::ATTR_VALUE_STATUS_FAILED;
        break;
    case DriveStatusRule::FAILED_DUE_TO_PSA:
        status = Drive::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA;
        break;
    case DriveStatusRule::NO_SAS_LICENSE:
        status = Drive::ATTR_VALUE_STATUS_UNSUPPORTED_NO_SAS_LICENSE;
        break;
    case DriveStatusRule::PREDICTIVE_FAILURE:
    case DriveStatusRule::WEAR_PREDICTIVE_FAILURE:
        status = Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE;
        break;
    case DriveStatusRule::NOT_SUPPORTED:
        status = Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED;
        // Only a drive ruled not supported gets the NDX support attribute, taken from the reply's
        // bNDXSupport.
        publish(drive, Controller::ATTR_NAME_NDX_SUPPORT, Schema::externalArraySupportValue(identify.bNDXSupport));
        break;
    case DriveStatusRule::TRANSIENT_DATA_DRIVE:
        status = Drive::ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE;
        break;
    case DriveStatusRule::CONTROLLER_ERASE: {
        // A fresh Sanitize reads the controller-run erase, not the drive's own sanitize.
        Sanitize controllerErase(&drive);
        EraseProgress progress;
        controllerErase.readControllerEraseProgress(progress);
        publishErase(drive, progress);
        return;
    }
    case DriveStatusRule::KEEP_ERASE:
        return;
    case DriveStatusRule::OK:
        status = Drive::ATTR_VALUE_STATUS_OK;
        break;
    case DriveStatusRule::SIZE_NOT_VALID:
        status = Drive::ATTR_VALUE_STATUS_SIZE_NOT_VALID;
        break;
    }
    publish(drive, Drive::ATTR_NAME_STATUS, status);
}

} // namespace

ReadPhysicalDriveInfo::ReadPhysicalDriveInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadPhysicalDriveInfo::visit(Schema::PhysicalDrive& drive)
{
    const Core::OperationReturn success(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    removeStale(drive);
    const Common::shared_ptr<Core::Device> parent = drive.GetParent();
    // For a drive without a parent both lookups are skipped and the pointers stay null.
    const Common::shared_ptr<Core::Device> owning = parent ? getOwningController(parent) : parent;
    const Common::shared_ptr<Core::Device> array = parent ? getOwningArrayController(parent) : parent;
    // A drive is always made below a controller; one found without is reported failed, unread.
    if (!array) {
        publish(drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED);
        return success;
    }
    // Read once, so total blocks and identity use the same large-drive setting.
    const bool largeDrives = DriveGates::featureOn(array.get(), DriveGates::GREATER_THAN_2TIB);
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
    // Only the status and identity steps below depend on identify success.
    const bool identified = sendIdentifyPhysicalDrive(drive, drive.GetDriveNumber(), reply).IsSuccess();
    const _PHYSICAL_DRIVE_STATUS& identify = *reply;
    const std::string interface = publishInterface(drive, reply);
    if (DriveGates::featureOn(array.get(), DriveGates::AUTHENTICATION))
        publishAuthentication(drive, identify);
    // Wear gauge needs both the GASGAUGE feature and a SATA or SAS solid-state interface.
    if (DriveGates::featureOn(array.get(), DriveGates::GASGAUGE) &&
        (interface == Drive::ATTR_VALUE_INTERFACE_SATA_SSD || interface == Drive::ATTR_VALUE_INTERFACE_SAS_SSD))
        publishWearGauge(drive, identify);
    if (DriveGates::featureOn(array.get(), DriveGates::ENCRYPTION))
        publishEncryption(drive, identify);
    publishWriteBufferModes(drive, identify);
    publishHostExposure(drive, identify, array.get());
    publishMixedMode(drive, identify, array);
    // The same Sanitize object serves the capability publish and the later running-sanitize check.
    Sanitize sanitize(&drive);
    publishSanitizeCapabilities(drive, identify, sanitize);
    publishLocation(drive, identify, owning.get());
    publishPaths(drive, identify, owning);
    publishMNPStatistics(drive, identify);
    if (identified) {
        // The sanitize check runs first because the status rule takes whether an erase is running
        // as one of its facts.
        const bool erasing = checkSanitizeRunning(drive, sanitize, array.get());
        publishStatus(drive, identify, erasing, totalBlocks(identify, largeDrives));
        publishIdentity(drive, identify, IdentityContext{owning, array.get(), largeDrives});
    } else {
        publish(drive, Drive::ATTR_NAME_STATUS,
                identify.bLastFailureReason == SMART_ERROR_REPORTED ? Drive::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA
                                                                    : Drive::ATTR_VALUE_STATUS_FAILED);
    }
    // Boot target is published whether or not identify succeeded.
    publishBootTarget(drive, array.get());
    return success;
}

std::string ReadPhysicalDriveInfo::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_INFO;
}

int ReadPhysicalDriveInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
