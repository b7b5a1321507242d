/*
 * Starts an erase or sanitize for one drive from a 16-bit request word that uses the same bit
 * layout as the progress word. For controller-managed drives, start reads the controller's current
 * erase table, rewrites it so only this drive's slot holds the request, and sends it back. Other
 * drives get a sanitize command of their own, over ATA pass-through or SCSI. The method and
 * failure mode come from the request's type and pattern bits. readControllerCapabilities fills the
 * support flags and time estimates that publishSanitizeCapabilities publishes.
 */
#include "operations/info/PhysicalDriveSanitize.h"

#include "commands/ATACommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/SanitizeCommands.h"
#include "core/DeviceOperation.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/PhysicalDriveIdentify.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>
#include <memory>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZOLTMod::OperationReturn;

// These method numbers are used only inside this file; any value other than 1 or 2 ends up as
// overwrite.
const int CRYPTO_SCRAMBLE = 1, BLOCK_ERASE = 2, OVERWRITE = 3;
const unsigned SANITIZE_PATTERN = 4, SANITIZE_FAILURE_MODE_PATTERN = 5;
const char* const ATA_COMMAND_ARGUMENT = "ATTR_NAME_ATA_COMMAND";

void failWith(Core::OperationReturn& result, const char* status)
{
    result.Merge(Core::OperationReturn(status));
}

std::unique_ptr<ATACommand> ataSanitizeCommand(int method, bool failureMode)
{
    if (method == CRYPTO_SCRAMBLE)
        return std::unique_ptr<ATACommand>(new ATASanitizeCryptoScramble(failureMode));
    if (method == BLOCK_ERASE)
        return std::unique_ptr<ATACommand>(new ATASanitizeBlockErase(failureMode));
    // Any method other than crypto scramble or block erase yields an overwrite command;
    // failureMode is passed on unchanged.
    return std::unique_ptr<ATACommand>(new ATASanitizeOverwrite(failureMode));
}

} // namespace

void Sanitize::start(Core::OperationReturn& result, std::uint16_t request)
{
    if (mControllerManaged)
        startControllerErase(result, request);
    else
        startDriveSanitize(result, request);
}

// Every other drive's word goes back as 0, the header as read. A failed read, or a drive whose
// word has no place in the reply, sends nothing.
void Sanitize::startControllerErase(Core::OperationReturn& result, std::uint16_t request)
{
    if (mDrive == nullptr)
        return failWith(result, Status::ATTR_VALUE_STATUS_FAILURE);
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    // A sense that fails, or that leaves result unsuccessful, returns with executeAndReport's
    // report already in result and adds no failure of its own.
    if (!executeAndReport(sense, static_cast<BMICDevice&>(*mDrive), result) || !result.IsSuccess())
        return;
    const auto& reply = sense.getPayload();
    const std::size_t length = reply.byteSize();
    // The bytes are edited in place in the buffer the sense payload exposes, and that same payload
    // is handed to the erase command below.
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(reply.get());
    std::uint16_t word = 0;
    std::uint64_t offset = 0;
    // eraseStateWord proves this drive's slot fits inside the reply, and eraseStateArray then
    // supplies the offset the writes use; the word it reads is not needed.
    if (!eraseStateWord(bytes, length, mDriveNumber, word) || !eraseStateArray(bytes, length, offset))
        return failWith(result, Status::ATTR_VALUE_STATUS_FAILURE);
    const std::uint64_t maximum = mDrive->getMaxPhysicalDevices();
    // The loop stops at the controller's drive count or at the end of the reply, whichever comes
    // first, so no write goes past length.
    for (std::uint64_t n = 0; n < maximum && offset + 2 * n + 2 <= length; ++n)
        bytes[offset + 2 * n] = bytes[offset + 2 * n + 1] = 0;
    // The request is stored low byte first, the order eraseStateWord reads it in.
    bytes[offset + 2ull * mDriveNumber] = static_cast<std::uint8_t>(request);
    bytes[offset + 2ull * mDriveNumber + 1] = static_cast<std::uint8_t>(request >> 8);
    SetControllerCommand<EraseDriveTrait> erase(sense.getPayload());
    executeAndReport(erase, static_cast<BMICDevice&>(*mDrive), result);
}

void Sanitize::startDriveSanitize(Core::OperationReturn& result, std::uint16_t request)
{
    // Pattern 4 with type 1 gives block erase without failure mode, and pattern 5 with type 0
    // gives crypto scramble in failure mode. Any other pattern, or type 2 or 3, gives overwrite.
    const unsigned type = (request >> 3) & 0x03;
    const unsigned pattern = (request >> 5) & 0x07;
    const bool sanitizePattern = pattern == SANITIZE_PATTERN || pattern == SANITIZE_FAILURE_MODE_PATTERN;
    const int method = !sanitizePattern ? OVERWRITE : type == 0 ? CRYPTO_SCRAMBLE : type == 1 ? BLOCK_ERASE : OVERWRITE;
    const bool failureMode = pattern == SANITIZE_FAILURE_MODE_PATTERN;
    // The request is decoded first, but nothing is sent for unsupported families, a missing drive
    // or other interfaces, and result is left as it was.
    if (!mFamilySupported || mDrive == nullptr)
        return;
    const std::string kind = mDevice->GetAttributeString(Drive::ATTR_NAME_INTERFACE);
    if (kind == Drive::ATTR_VALUE_INTERFACE_SATA || kind == Drive::ATTR_VALUE_INTERFACE_SATA_SSD)
        startAtaSanitize(result, method, failureMode);
    else if (kind == Drive::ATTR_VALUE_INTERFACE_SAS || kind == Drive::ATTR_VALUE_INTERFACE_SAS_SSD)
        startScsiSanitize(result, method, failureMode);
}

// Without the drive's ATA pass-through operation there is no way to send the command.
void Sanitize::startAtaSanitize(Core::OperationReturn& result, int method, bool failureMode)
{
    const Common::shared_ptr<Core::DeviceOperation> send =
        mDevice->GetOperation(Interface::StorageMod::Device::OPERATION_SEND_ATA_COMMAND);
    if (!send)
        return failWith(result, Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    // command owns the ATA command until this method returns, so the raw pointer placed in the
    // argument stays valid while PerformOperation runs.
    std::unique_ptr<ATACommand> command = ataSanitizeCommand(method, failureMode);
    send->addArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_APPLY,
        Common::pair<std::string, Core::AttributeValue>(ATA_COMMAND_ARGUMENT, Core::AttributeValue(command.get()))));
    result.Merge(mDevice->PerformOperation(send));
}

void Sanitize::startScsiSanitize(Core::OperationReturn& result, int method, bool failureMode)
{
    // Success is merged first; executeAndReport then records the SCSI command's own outcome in
    // result.
    result.Merge(Core::OperationReturn(Status::ATTR_VALUE_STATUS_SUCCESS));
    const std::uint8_t action = method == CRYPTO_SCRAMBLE ? SCSISanitize::CRYPTOGRAPHIC_ERASE
        : method == BLOCK_ERASE                            ? SCSISanitize::BLOCK_ERASE
                                                           : SCSISanitize::OVERWRITE;
    SCSISanitize sanitize(nullptr, 0, action, failureMode ? 1 : 0);
    executeAndReport(sanitize, static_cast<SCSIDevice&>(*mDrive), result);
}

void Sanitize::readControllerCapabilities()
{
    if (mDrive == nullptr)
        return;
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
    sendIdentifyPhysicalDrive(*mDrive, mDriveNumber, reply);
    const _PHYSICAL_DRIVE_STATUS& identify = *reply;
    const std::uint8_t support = identify.bSanitizeEraseSupport;
    // The support byte counts only when it is nonzero with bit 0x80 clear. The method and mode
    // bits are copied regardless, so they can be set while mSanitizeSupported is false.
    mSanitizeSupported = support != 0 && (support & 0x80) == 0;
    mCryptoScrambleSupported = (support & 0x04) != 0;
    mBlockEraseSupported = (support & 0x02) != 0;
    mOverwriteSupported = (support & 0x01) != 0;
    mUnrestrictedSupported = (support & 0x10) != 0;
    mVendorQualified = (support & 0x20) != 0;
    // Overwrite time wins over block-erase time, and when both are zero mEstimatedTime keeps its
    // earlier value; the crypto time is copied even when zero.
    if (identify.wMaxOverwriteTime != 0)
        mEstimatedTime = identify.wMaxOverwriteTime;
    else if (identify.wMaxBlockEraseTime != 0)
        mEstimatedTime = identify.wMaxBlockEraseTime;
    mCryptoScrambleTime = identify.wMaxCryptoEraseTime;
}

} // namespace Operations
