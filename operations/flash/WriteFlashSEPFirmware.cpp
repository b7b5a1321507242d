/*
 * Flashes enclosure processor (SEP) firmware on one SEP, or hands a whole array controller or
 * host-bus adapter to flashSEPs. The filter decides availability from the owning controller, the
 * device kind and each SEP's product and revision. flashOneSEP reads the image from memory or from
 * a file, then runs a worker chosen by the product's flash mode. Around the worker it pauses
 * background activity through BMIC behind a controller, or through CSMI behind an adapter. After
 * the worker it may reset, wait and rediscover the SEP. pCapabilityImpl publishes the file
 * argument and, for controllers and adapters, the flashable products, unique ids, parallel count
 * and flash type.
 */
#include "operations/flash/WriteFlashSEPFirmware.h"

#include "commands/BmicTraits.h"
#include "commands/CSMICommand.h"
#include "commands/ControllerCommand.h"
#include "common/DebugLog.h"
#include "common/Map.h"
#include "common/Timer.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/EnclosureProductId.h"
#include "operations/OwningController.h"
#include "operations/control/CapabilityNodes.h"
#include "operations/flash/ControllerFirmwareRule.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/SEPFlashWorkers.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/SEP.h"
#include "schema/vocabulary/SEPNames.h"

#include <memory>
#include <vector>

namespace Operations {

namespace {

namespace Sep = Interface::FlashMod::SEP;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace FlashReturn = Interface::FlashMod::OperationReturn;
namespace Cap = Interface::ZOLTMod::Capability;
namespace StorageMod = Interface::StorageMod;

// The one-processor path waits this long after a reset, whatever the product.
const unsigned ONE_SEP_RESET_WAIT_MS = 135000;

// Tells SEPs, array controllers and host-bus adapters apart by the device's type attribute.
bool isKind(const Core::Device& device, const char* kind)
{
    return device.HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind);
}

// The single flashability test shared by the filter, flashOneSEP and pCapabilityImpl: both the
// product and the firmware revision must be supported.
bool flashable(const Common::shared_ptr<Core::Device>& sep)
{
    return isSEPFlashProductSupported(sep) && isSEPFirmwareRevisionSupported(sep);
}

// Searches downward from the device for every SEP. With none found the list is empty, and the
// filter then treats the device as having no flashable SEP.
Core::DeviceList sepsBelow(const Common::shared_ptr<Core::Device>& device)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
    Core::DeviceList seps;
    finder.Find(seps, Core::DeviceFinder::DIRECTION_DOWN);
    return seps;
}

// Applies its rules in a fixed order and returns at the first one that makes the operation
// unavailable, so a later rule never replaces an earlier reason.
class WriteFlashSEPFirmwareFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;
        namespace StorageReason = StorageMod::UnavailableOperationReason;
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> owner = getOwningController(device);
        const bool behindAdapter = ownedByAdapter(owner);
        // No owner, or an adapter owner without CSMI, means not applicable. Adapters with CSMI
        // skip the controller-status and controller-firmware checks.
        if (!owner || (behindAdapter && !ownedByCsmiAdapter(owner))) {
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
        // takeControllerStatus may set the verdict itself. When it returns false, that verdict is
        // returned unchanged.
        if (!behindAdapter && !takeControllerStatus(owner, verdict))
            return verdict;
        const bool sep = isKind(*device, StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
        if (!sep && !isKind(*device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
            !isKind(*device, StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) {
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
        // A controller or adapter passes when at least one SEP below it is flashable; three SEPs
        // with only one flashable still pass. With none, the reason given is the below-minimum
        // revision, even when the product is what fails.
        if (!sep) {
            bool any = false;
            for (const Common::shared_ptr<Core::Device>& below : sepsBelow(device))
                any = any || flashable(below);
            if (!any) {
                verdict.setUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION);
                return verdict;
            }
        } else if (!isSEPFlashProductSupported(device)) {
            verdict.setUnavailable(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE);
            return verdict;
        } else if (!isSEPFirmwareRevisionSupported(device)) {
            verdict.setUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION);
            return verdict;
        }
        // Last, any device behind an array controller also needs controller firmware that supports
        // SES downloads. This runs after the SEP checks.
        if (!behindAdapter && !sesDownloadControllerFirmwareSupported(owner))
            verdict.setUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE);
        return verdict;
    }
};

// Sends one CSMI pause or resume request through the SEP.
void sendCsmi(Schema::SEP& sep, std::uint8_t action)
{
    CSMIPauseResumeActivity request(action);
    request.send(sep);
}

// Pause sends the hotplug flag as the command target: 1 holds hotplug events, 0 does not. Resume
// takes no target. Both go through the SEP's BMIC transport.
void sendControllerActivity(Schema::SEP& sep, bool pause, std::uint32_t disableHotplug)
{
    BMICDevice& forward = sep;
    if (pause) {
        DebugLogPrintf(LOG_FLASH, "Issuing pause background activity");
        NoTransferControllerCommand<PauseBackgroundActivityTrait> command;
        command.setTarget(disableHotplug);
        command.execute(forward);
        DebugLogPrintf(LOG_FLASH, "Pause background activity completed");
    } else {
        DebugLogPrintf(LOG_FLASH, "Issuing resume background activity");
        NoTransferControllerCommand<ResumeBackgroundActivityTrait> command;
        command.execute(forward);
        DebugLogPrintf(LOG_FLASH, "Resume background activity completed");
    }
}

// Matches only the flash module's DEVICE_FLASH_ERROR status. flashOneSEP uses it to still reset,
// wait and rediscover after that one kind of failure.
bool isFlashError(const Core::OperationReturn& result)
{
    return result.GetAttributeString(Return::ATTR_NAME_STATUS) == FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
}

} // namespace

WriteFlashSEPFirmware::WriteFlashSEPFirmware() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// The controller serves as both BMIC and SCSI transport. The adapter below serves only as SCSI
// transport.
Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::ArrayController& controller)
{
    return flashSEPs(controller, &controller, controller);
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::HostBusAdapter& adapter)
{
    return flashSEPs(adapter, nullptr, adapter);
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::SEP& sep)
{
    return flashOneSEP(sep);
}

Core::OperationReturn WriteFlashSEPFirmware::flashOneSEP(Schema::SEP& sep)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> self = sep.GetSharedThis();
    const Common::shared_ptr<Core::Device> owner = getOwningController(self);
    if (!owner)
        return unreachable();
    const bool behindAdapter = ownedByAdapter(owner);
    // Reset and hotplug hold both default to on. Only an argument with a value other than TRUE
    // turns them off: an absent RESET_SEP resets, while RESET_SEP set to any other value does not.
    const bool resetWanted =
        !hasArgument(Sep::ATTR_NAME_RESET_SEP) || argumentEquals(Sep::ATTR_NAME_RESET_SEP, Sep::ATTR_VALUE_RESET_SEP_TRUE);
    const bool holdHotplug = !hasArgument(Sep::ATTR_NAME_DISABLE_HOTPLUG_EVENTS) ||
                             argumentEquals(Sep::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, Sep::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE);
    // Memory wins when both address and size are given. Otherwise a file name is required. With
    // neither, the file name is reported missing before any command is sent.
    const bool inMemory = hasArgument(Sep::ATTR_NAME_BUFFER_ADDRESS) && hasArgument(Sep::ATTR_NAME_BUFFER_SIZE);
    if (!inMemory && !hasArgument(Sep::ATTR_NAME_FIRMWARE_FILE_NAME)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Sep::ATTR_NAME_FIRMWARE_FILE_NAME, result);
        return result;
    }
    // Behind a controller, the BMIC pause goes out before the image is read and is matched by the
    // resume at the end, however reading or flashing went. Behind an adapter, CSMI pause and
    // resume bracket only the worker.
    const bool paused = !behindAdapter;
    if (paused)
        sendControllerActivity(sep, true, holdHotplug ? 1 : 0);

    MemoryImage image;
    std::vector<std::uint8_t> fileImage;
    if (inMemory) {
        // readMemoryImage records its own failure in result, and a failed result skips the worker
        // below.
        readMemoryImage(*this, {Sep::ATTR_NAME_BUFFER_ADDRESS, Sep::ATTR_NAME_BUFFER_SIZE}, result, image, true);
    } else if (readFirmwareFile(getArgumentString(Sep::ATTR_NAME_FIRMWARE_FILE_NAME), fileImage, result)) {
        // image only points into fileImage, so fileImage must stay alive until the worker has
        // finished, which it does within this function.
        image.bytes = fileImage.data();
        image.length = static_cast<std::uint32_t>(fileImage.size());
    }

    // A failed read or an unflashable SEP builds no worker and goes straight to the resume.
    if (result.IsSuccess() && flashable(self)) {
        const std::string productKey = getSEPFlashProductKey(self);
        FlashProductInfo info;
        getFlashProductInfo(self, info);
        DebugLogPrintf(LOG_FLASH, "Flash started");
        std::unique_ptr<SEPFlashThreadable> worker;
        // The product's flash mode picks the worker, and mode 0x0E also passes the product's chunk
        // size. Any other mode builds no worker, so nothing is sent and result keeps its value.
        if (info.flashMode == 0xEF)
            worker.reset(new ModeEFSEPFlashThreadable(self, productKey, image.bytes, image.length, !behindAdapter));
        else if (info.flashMode == 7)
            worker.reset(new Mode7SEPFlashThreadable(self, productKey, image.bytes, image.length, !behindAdapter));
        else if (info.flashMode == 0x0E)
            worker.reset(new ModeESEPFlashThreadable(self, productKey, image.bytes, image.length, !behindAdapter,
                                                     info.chunkSize));
        if (worker) {
            if (behindAdapter)
                sendCsmi(sep, CSMIPauseResumeActivity::PAUSE);
            worker->flash();
            result.Merge(worker->result());
            // Reset happens only for mode-0xEF products when reset is wanted, after success or a
            // device flash error. The 135-second wait and rediscovery follow a flash error on
            // either path, but a success only behind an array controller.
            if (info.flashMode == 0xEF && resetWanted) {
                if (result.IsSuccess() || isFlashError(result)) {
                    worker->reset();
                    result.Merge(worker->result());
                }
                if (isFlashError(result) || (result.IsSuccess() && !behindAdapter)) {
                    DebugLogPrintf(LOG_FLASH, "Waiting for the SEP to come back online after reset");
                    SleepMilliseconds(ONE_SEP_RESET_WAIT_MS);
                    // The rediscovery outcome is merged into result in the same way as the
                    // reset's.
                    worker->rediscover();
                    result.Merge(worker->result());
                }
            }
            if (behindAdapter)
                sendCsmi(sep, CSMIPauseResumeActivity::RESUME);
        }
    }
    if (paused)
        sendControllerActivity(sep, false, 0);
    return result;
}

// A null device, or one that is neither a SEP, a controller nor an adapter, gets an empty root.
Common::shared_ptr<Core::Capability> WriteFlashSEPFirmware::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device)
        return root;
    const Common::shared_ptr<Core::Device> owner = getOwningController(device);
    // Reset options that involve hotplug are published only when the owner is an array controller.
    const bool withHotplug =
        owner && isKind(*owner, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Common::shared_ptr<Core::Capability> file =
        argumentClass(Sep::ATTR_NAME_FIRMWARE_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    addInstance(file, std::string(), true, false);
    // A SEP publishes the file argument and its own product's reset options, without testing
    // whether it is flashable.
    if (isKind(*device, StorageMod::SEP::ATTR_VALUE_TYPE_SEP)) {
        root->AddCapability(file);
        publishResetSelectableCapabilities(root, getSEPFlashProductKey(device), withHotplug);
        return root;
    }
    if (!isKind(*device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !isKind(*device, StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA))
        return root;
    Common::shared_ptr<Core::Capability> product = settingClass(StorageMod::SEP::ATTR_NAME_PRODUCT_ID);
    Common::shared_ptr<Core::Capability> uniqueId(new CapabilityClass(
        Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
        Cap::ATTR_VALUE_CARDINALITY_MULTIPLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    Common::shared_ptr<Core::Capability> count = numericClass(Sep::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE);
    Common::shared_ptr<Core::Capability> flashType = settingClass(Sep::ATTR_NAME_FLASH_TYPE);

    // Counts SEPs per product, then lists a product only when every SEP of that product is
    // flashable. With two SEPs of product A and one of them on an old revision, the flashable
    // one's unique id is listed but product A is not.
    const Core::DeviceList seps = sepsBelow(device);
    Common::map<std::string, unsigned> products;
    for (const Common::shared_ptr<Core::Device>& sep : seps)
        ++products[getEnclosureProductId(sep)];
    // total counts every flashable SEP across all products and becomes the maximum of the
    // parallel-flash count.
    std::uint16_t total = 0;
    bool anyProduct = false, anyUniqueId = false;
    for (const auto& entry : products) {
        unsigned passed = 0;
        for (const Common::shared_ptr<Core::Device>& sep : seps) {
            if (getEnclosureProductId(sep) != entry.first || !flashable(sep))
                continue;
            uniqueId->AddCapability(settingValue(sep->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID),
                                                 false, false));
            anyUniqueId = true;
            ++passed;
            ++total;
        }
        if (passed == entry.second) {
            Common::shared_ptr<Core::Capability> value = settingValue(entry.first, false, false);
            publishResetSelectableCapabilities(value, entry.first, withHotplug);
            product->AddCapability(value);
            anyProduct = true;
        }
    }
    // UNKNOWN is added after the real products, and only when at least one product was listed.
    if (anyProduct) {
        product->AddCapability(settingValue("UNKNOWN", false, false));
        root->AddCapability(product);
    }
    if (anyUniqueId)
        root->AddCapability(uniqueId);
    // With no flashable SEP below, the root gets no arguments at all, not even the file.
    if (!anyProduct && !anyUniqueId)
        return root;
    root->AddCapability(file);
    addInstance(count, static_cast<std::uint16_t>(0), true, false);
    count->SetAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::to_string(total))));
    count->SetAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue("0")));
    root->AddCapability(count);
    // Serial and parallel are published with opposite flags. The count runs from a minimum of 0 to
    // total, with an instance of 0.
    flashType->AddCapability(settingValue(Sep::ATTR_VALUE_FLASH_TYPE_SERIAL, true, true));
    flashType->AddCapability(settingValue(Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL, false, false));
    root->AddCapability(flashType);
    return root;
}

std::string WriteFlashSEPFirmware::pNameImpl() const
{
    return Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE;
}

int WriteFlashSEPFirmware::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashSEPFirmware::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashSEPFirmwareFilter());
}

} // namespace Operations
