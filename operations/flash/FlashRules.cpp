/*
 * Holds the checks and helpers that the flash operations share. It adds a row to the SCSI status
 * table so that a refused download reads as a flash error. FilterControllerStatus and
 * takeControllerStatus decide availability from the owning array controller. readFirmwareFile and
 * readMemoryImage turn the two image argument forms into bytes, and fitsWriteBuffer and
 * fitsDownloadMicrocode check whether a piece size can be expressed by the command. Failures are
 * written into the caller's OperationReturn, and the bool result tells the caller whether to go
 * on.
 */
#include "operations/flash/FlashRules.h"

#include "commands/SCSIStatus.h"
#include "common/InputStreamFromFile.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/OperationRegistrations.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace Operations {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;
namespace Flash = Interface::FlashMod;
namespace Controller = Interface::StorageMod::ArrayController;

const std::uint16_t FLASH_ERROR_COMMAND_STATUS = 255;
const std::uint8_t CHECK_CONDITION = 2;
const std::uint8_t ILLEGAL_REQUEST = 5;
const std::uint8_t COMMAND_SEQUENCE_ERROR = 0x2C;

// No firmware image of this program's devices comes near it; an image length is 32 bits.
const long long MAX_IMAGE_FILE = std::numeric_limits<std::uint32_t>::max();

void fileReadError(int error, Core::OperationReturn& result)
{
    // The failure is built on its own and then merged, so the caller's result takes the FAILURE
    // status, the FILE_READ_ERROR reason and the errno in one step.
    Core::OperationReturn failed(Return::ATTR_VALUE_STATUS_FAILURE);
    failed.addAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON,
                                        Core::AttributeValue(
                                            Flash::UnavailableOperationReason::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR)),
                        false);
    failed.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO, Core::AttributeValue(error)));
    result.Merge(failed);
}

// Decimal digits only, after optional blanks; false for anything else and for a value beyond
// 64 bits.
bool strictDecimal(const std::string& text, std::uint64_t& value)
{
    // Text that is empty or only blanks gives false; after the first non-blank every character
    // must be a digit, so trailing blanks or a sign are refused, unlike with ToNumber.
    std::string::size_type at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return false;
    value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests value*10+digit > max in a rearranged form that cannot overflow. For value
        // 1844674407370955161, digit 5 passes and yields exactly 18446744073709551615, while digit
        // 6 fails because (max-6)/10 is 1844674407370955160.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

} // namespace

bool addFlashErrorStatusRow()
{
    // firstRun is true only once per key for the process, so this path adds the row once and
    // reports false on every later call.
    if (!OperationRegistrations::process().firstRun("addFlashErrorStatusRow"))
        return false;
    addFlashErrorRow();
    return true;
}

void addFlashErrorRow()
{
    SCSIStatus::addStatusMessage(FLASH_ERROR_COMMAND_STATUS, CHECK_CONDITION, ILLEGAL_REQUEST, COMMAND_SEQUENCE_ERROR,
                                 SCSIStatus::ANY_BYTE, Flash::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR);
}

Core::FilterReturn FilterControllerStatus::apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn verdict;
    // The owning array controller is looked up first, so a device without one is NOT_APPLICABLE
    // before any status check runs.
    const Common::shared_ptr<Core::Device> controller = getOwningArrayController(device);
    if (!controller) {
        verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
    // The status check runs on the device itself, not on the controller found above, and an
    // unavailable verdict is returned with its own reason.
    verdict = FilterControllerStatusNoEncryptionLockoutCheck().apply(device);
    if (!verdict.available)
        return verdict;
    // The lock is looked at only after the status check passed, so a locked controller with a bad
    // status reports the status reason.
    if (controller->HasAttributeValue(Controller::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                      Controller::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE)) {
        verdict.setUnavailable("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED");
        verdict.SetAttribute(Core::Attribute(
            Reason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT,
            Core::AttributeValue("The controller is locked due to a missing Encryption boot password - "
                                 "(pBootPasswordStatus->wStatus & BIT1)")));
    }
    return verdict;
}

bool takeControllerStatus(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& verdict)
{
    const Core::FilterReturn rule = FilterControllerStatus().apply(device);
    // Each attribute of the rule is set on the caller's verdict, while attributes the rule lacks
    // stay as they were; availability is taken from the rule outright.
    for (Core::AttributeMap::const_iterator it = rule.AttributesBegin(); it != rule.AttributesEnd(); ++it)
        verdict.SetAttribute(*it);
    verdict.available = rule.available;
    return verdict.available;
}

bool readFirmwareFile(const std::string& path, std::vector<std::uint8_t>& image, Core::OperationReturn& result)
{
    // errno is cleared so that a failed open reports the error it set, not one left over from
    // before.
    errno = 0;
    Common::InputStreamFromFile file(path.c_str());
    if (!file.isOpen()) {
        fileReadError(errno, result);
        return false;
    }
    const long long size = file.remainingSize();
    if (size <= 0 || size > MAX_IMAGE_FILE) {
        // A file too large reports EFBIG; an empty file reports whatever errno holds, which may be
        // 0 when nothing set it.
        fileReadError(size > MAX_IMAGE_FILE ? EFBIG : errno, result);
        return false;
    }
    errno = 0;
    std::string bytes;
    file.readAll(bytes);
    // A file that gave nothing is no image to flash; a short read keeps what came.
    if (bytes.empty()) {
        fileReadError(errno != 0 ? errno : EIO, result);
        return false;
    }
    image.assign(bytes.begin(), bytes.end());
    return true;
}

bool hasMemoryImageArguments(const Core::DeviceOperation& operation, const ImageArgumentNames& names,
                             Core::OperationReturn& result)
{
    if (!operation.hasArgument(names.address))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, names.address, result);
    if (!operation.hasArgument(names.size))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, names.size, result);
    // Returns the overall result, so a result that had already failed before this call also gives
    // false.
    return result.IsSuccess();
}

bool readMemoryImage(const Core::DeviceOperation& operation, const ImageArgumentNames& names,
                     Core::OperationReturn& result, MemoryImage& image, bool allowEmpty)
{
    std::uint64_t address = 0;
    // The address is parsed strictly and must also fit a pointer on this build; on a 32-bit build
    // any value above 4294967295 is refused.
    if (!strictDecimal(operation.getArgumentString(names.address), address) || address == 0 ||
        address > std::numeric_limits<std::uintptr_t>::max())
        return refuseArgument(names.address, result);
    // The size uses the lenient parse, so trailing non-digits are dropped instead of refused.
    const std::uint32_t length = ToNumber<std::uint32_t>(operation.getArgumentString(names.size));
    if (length == 0 && !allowEmpty)
        return refuseArgument(names.size, result);
    // Only the pointer and the length are kept; the memory stays the caller's and must remain
    // valid until the operation reads it.
    image.bytes = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address));
    image.length = length;
    return true;
}

bool fitsWriteBuffer(std::uint32_t imageLength, std::uint32_t chunkSize)
{
    // 1u << 24 is 16,777,216, so an image of 16,777,215 bytes fits and one byte more does not;
    // apart from 0, the chunk size is not bounded here.
    return imageLength < (1u << 24) && chunkSize != 0;
}

bool fitsDownloadMicrocode(std::uint32_t imageLength, std::uint32_t chunkSize)
{
    const std::uint32_t block = 512, maxBlocks = 0xFFFF;
    // Every piece must be whole blocks, so a 1,000-byte image or a 1,000-byte chunk is refused.
    if (chunkSize == 0 || chunkSize % block != 0 || imageLength % block != 0 || imageLength == 0)
        return false;
    const std::uint32_t piece = std::min(chunkSize, imageLength);
    // The last piece starts at the largest multiple of chunkSize below the length. For 1,048,576
    // bytes in 32,768-byte chunks, a piece is 64 blocks and the last offset is 31 × 32,768 =
    // 1,015,808 bytes, which is 1,984 blocks; both are within 65,535.
    const std::uint32_t lastOffset = (imageLength - 1) / chunkSize * chunkSize;
    return piece / block <= maxBlocks && lastOffset / block <= maxBlocks;
}

bool refuseArgument(const char* argumentName, Core::OperationReturn& result)
{
    setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argumentName, result);
    return false;
}

void publishUniqueId(const Core::Device& device, Core::OperationReturn& result)
{
    const std::string id = device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
    result.addAttribute(Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id)), false);
}

Common::shared_ptr<Core::Device> findArrayController(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(device);
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // Returns the first array-controller-type device that the downward search from the owner
    // finds, or an empty pointer when there is no owner.
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool ownedByAdapter(const Common::shared_ptr<Core::Device>& owner)
{
    return owner && owner->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                             Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
}

bool ownedByCsmiAdapter(const Common::shared_ptr<Core::Device>& owner)
{
    namespace Adapter = Interface::StorageMod::HostBusAdapter;
    // The adapter test runs first, so an owner that is not an adapter never reaches the
    // adapter-type check.
    return ownedByAdapter(owner) &&
           owner->HasAttributeValue(Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA);
}

Core::OperationReturn unreachable()
{
    return Core::OperationReturn(Return::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
}

} // namespace Operations
