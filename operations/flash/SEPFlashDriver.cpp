/*
 * Flashes firmware into the SEPs below a device and returns one combined result. flashSEPs checks
 * the arguments and selects processors, either by product id/flash key or by the listed unique
 * ids. It then reads the image from memory, pauses the controller's background activity, and
 * builds one worker per supported processor, with the worker type picked by flash mode. Workers
 * run one after another or in thread batches. Resets, rescans and rediscovery follow when
 * shouldResetSEP agrees. Failed workers' results are published as an operation-return list, and
 * background activity is resumed at the end.
 */
#include "operations/flash/WriteFlashSEPFirmware.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/ControllerMaintenance.h"
#include "common/DebugLog.h"
#include "common/ThreadList.h"
#include "common/Timer.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/OwningController.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/SEPFlashWorkers.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/SEPNames.h"

#include <memory>
#include <vector>

namespace Operations {

namespace {

namespace Sep = Interface::FlashMod::SEP;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace FlashReturn = Interface::FlashMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;

// Sentinel product key, and also the product-id argument value meaning none was chosen; while the
// key stays at this value, no pause, resume or reset happens.
const char* const NO_PRODUCT = "UNKNOWN";
// For reset-selectable products, this is the default parallel batch size; other products default
// to all selected processors at once.
const unsigned RESET_SELECTABLE_BATCH = 8;
// Pause inserted before resetting a reset-selectable product.
const unsigned RESET_SELECTABLE_DELAY_MS = 2000;

// The vector owns the workers; the raw pointers handed to threads stay valid because every thread
// is joined before the vector is destroyed.
typedef std::vector<std::unique_ptr<SEPFlashThreadable>> Workers;

void log(const char* text)
{
    DebugLogWrite(LOG_FLASH, text, true, true);
}

bool isFlashError(const Core::OperationReturn& result)
{
    return result.GetAttributeString(Return::ATTR_NAME_STATUS) == FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
}

// What one run was asked to do.
struct Run {
    std::string productKey = NO_PRODUCT;
    bool resetSEPs = true;
    // Sent as the pause command's target: 1 unless the argument explicitly says otherwise.
    std::uint32_t disableHotplug = 1;
    bool serial = true;
    // Set when the owning controller is an adapter; then no BMIC command is sent, and workers are
    // built with viaController false.
    bool viaHostBusAdapter = false;
    bool skipScan = false;
    FlashProductInfo info;
};

// Buffer address and size are required, and processors must be named by product id or by unique
// id, never both. With neither, both names are reported missing. With product id "UNKNOWN" and no
// unique id, the unique id is reported missing. With a real product id plus a unique id, the
// result is the invalid-combination failure.
void checkArguments(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    const char* const uniqueId = Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;
    const char* const productId = Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID;
    if (!operation.hasArgument(Sep::ATTR_NAME_BUFFER_ADDRESS))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Sep::ATTR_NAME_BUFFER_ADDRESS, result);
    if (!operation.hasArgument(Sep::ATTR_NAME_BUFFER_SIZE))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Sep::ATTR_NAME_BUFFER_SIZE, result);
    const bool byProduct = operation.hasArgument(productId) && !operation.argumentEquals(productId, NO_PRODUCT);
    if (!operation.hasArgument(uniqueId) && !operation.hasArgument(productId))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, productId, result);
    if (!byProduct && !operation.hasArgument(uniqueId))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, uniqueId, result);
    if (byProduct && operation.hasArgument(uniqueId)) {
        result.Merge(Core::OperationReturn(Return::ATTR_VALUE_STATUS_FAILURE));
        result.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON,
                                            Core::AttributeValue(Sep::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT_COMBINATION)));
    }
}

// Absent arguments mean reset on and hotplug events disabled (1). Flashing is serial unless the
// flash type is explicitly parallel.
void readChoices(const Core::DeviceOperation& operation, Run& run)
{
    run.resetSEPs = !operation.hasArgument(Sep::ATTR_NAME_RESET_SEP) ||
                    operation.argumentEquals(Sep::ATTR_NAME_RESET_SEP, Sep::ATTR_VALUE_RESET_SEP_TRUE);
    run.disableHotplug =
        !operation.hasArgument(Sep::ATTR_NAME_DISABLE_HOTPLUG_EVENTS) ||
                operation.argumentEquals(Sep::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, Sep::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE)
            ? 1
            : 0;
    run.serial = !operation.argumentEquals(Sep::ATTR_NAME_FLASH_TYPE, Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL);
}

// Every processor of the product below the device, by its own product id or its flash key.
void selectByProduct(Core::Device& device, const std::string& product, DeviceList& selected, Run& run)
{
    Core::DeviceFinder finder(device.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
    Core::DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& sep : found)
        if (sep->HasAttributeValue(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID, product) ||
            getSEPFlashProductKey(sep) == product)
            selected.push_back(sep);
    // The key comes from the first match; an empty selection leaves it at NO_PRODUCT, which later
    // suppresses the pause and any flashing.
    if (!selected.empty())
        run.productKey = getSEPFlashProductKey(*selected.begin());
}

// The processors named by unique id, in argument order; one that names none ends the walk.
void selectByUniqueId(Core::Device& device, const Core::DeviceOperation& operation, DeviceList& selected, Run& run,
                      Core::OperationReturn& result)
{
    const char* const uniqueId = Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;
    // The loop stops as soon as result stops being successful, including failures recorded before
    // this call.
    for (Core::DeviceOperation::ArgumentIterator argument = operation.argumentsBegin();
         argument != operation.argumentsEnd() && result.IsSuccess(); ++argument) {
        // Only applied arguments naming the unique-id attribute select a processor; all other
        // arguments are skipped.
        if (argument->first != Core::DeviceOperation::ACTION_APPLY || argument->second.first != uniqueId)
            continue;
        Core::DeviceFinder finder(device.GetSharedThis());
        finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
        finder.AddCriterion(uniqueId, argument->second.second.GetText());
        const Common::shared_ptr<Core::Device> sep = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
        if (!sep) {
            setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, uniqueId, result);
            break;
        }
        selected.push_back(sep);
        // Each match overwrites the key, so the last matched processor's key is the one used.
        run.productKey = getSEPFlashProductKey(sep);
    }
}

void sendBackgroundActivity(BMICDevice* bmic, bool pause, std::uint32_t disableHotplug)
{
    // A null pointer on the adapter path sends nothing; pause carries the hotplug flag as its
    // target, while resume has none.
    if (bmic == nullptr)
        return;
    if (pause) {
        log("Issuing pause background activity");
        NoTransferControllerCommand<PauseBackgroundActivityTrait> command;
        command.setTarget(disableHotplug);
        command.execute(*bmic);
        log("Pause background activity completed");
    } else {
        log("Issuing resume background activity");
        NoTransferControllerCommand<ResumeBackgroundActivityTrait> command;
        command.execute(*bmic);
        log("Resume background activity completed");
    }
}

Workers buildWorkers(const DeviceList& selected, const Run& run, const MemoryImage& image)
{
    Workers workers;
    for (const Common::shared_ptr<Core::Device>& sep : selected) {
        // Processors with an unsupported product or firmware revision get no worker. A flash mode
        // other than the three handled also gives none, so there can be fewer workers than
        // selected processors.
        if (!isSEPFlashProductSupported(sep) || !isSEPFirmwareRevisionSupported(sep))
            continue;
        const bool viaController = !run.viaHostBusAdapter;
        // run.info comes from the first selected processor, so this one mode decides the worker
        // class for every processor.
        if (run.info.flashMode == 0xEF)
            workers.emplace_back(new ModeEFSEPFlashThreadable(sep, run.productKey, image.bytes, image.length, viaController));
        else if (run.info.flashMode == 7)
            workers.emplace_back(new Mode7SEPFlashThreadable(sep, run.productKey, image.bytes, image.length, viaController));
        else if (run.info.flashMode == 0x0E)
            workers.emplace_back(new ModeESEPFlashThreadable(sep, run.productKey, image.bytes, image.length,
                                                             viaController, run.info.chunkSize));
    }
    return workers;
}

// Publishes the failed workers' results as the run's list; nothing when none failed.
void publishFailures(const Workers& workers, Core::OperationReturn& result)
{
    // Reads each worker's final result, so changes made by reset or rediscovery are what gets
    // published.
    Common::list<Core::OperationReturn> failures;
    for (const auto& worker : workers)
        if (!worker->result().IsSuccess())
            failures.push_back(worker->result());
    if (failures.empty())
        return;
    result.Merge(Core::OperationReturn(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST));
    result.SetAttribute(Core::Attribute(Return::ATTR_NAME_OPERATION_RETURN_LIST, Core::AttributeValue(failures)));
}

void scanController(SCSIDevice& scsi)
{
    log("Scanning for the devices");
    CISSScan scan;
    scan.execute(scsi);
    log("Scan completed");
}

// Each worker is paused, flashed and then reset or resumed before the next one starts, so at most
// one processor is out of service at a time.
void flashSerially(Workers& workers, const Run& run, SCSIDevice& scsi, Core::OperationReturn& result)
{
    log("Serial flash started");
    Core::OperationReturn accumulated(Return::ATTR_VALUE_STATUS_SUCCESS);
    bool allSucceeded = true;
    for (const auto& worker : workers) {
        worker->pauseActivity();
        worker->flash();
        if (!worker->result().IsSuccess()) {
            accumulated.Merge(worker->result());
            allSucceeded = false;
        }
        // The failures so far decide whether this processor is reset, whatever its own download gave.
        if (run.productKey != NO_PRODUCT && run.resetSEPs && shouldResetSEP(run.info, accumulated)) {
            if (isResetSelectableProduct(run.productKey))
                SleepMilliseconds(RESET_SELECTABLE_DELAY_MS);
            worker->reset();
            worker->resumeActivity();
            log("Waiting for the SEP to come back online after reset");
            SleepMilliseconds(run.info.resetWaitMs);
            // On the adapter path there is no rescan and no rediscovery; the processor is only
            // reset and resumed.
            if (!run.viaHostBusAdapter) {
                if (!run.skipScan)
                    scanController(scsi);
                worker->rediscover();
            }
            // The result is checked again after reset, so a processor that flashed but failed
            // rediscovery still counts as a failure.
            allSucceeded = allSucceeded && worker->result().IsSuccess();
        } else {
            worker->resumeActivity();
        }
    }
    if (!allSucceeded)
        publishFailures(workers, result);
}

void joinAll(Common::Synchronization::ThreadList& threads, std::vector<Common::Synchronization::ThreadHandle*>& cells)
{
    // Afterwards both containers are empty, ready for the next batch.
    threads.joinAll();
    threads.clear();
    for (Common::Synchronization::ThreadHandle* cell : cells)
        delete cell;
    cells.clear();
}

// Starts one thread per worker and joins after every maxParallel starts. For example, with 20
// workers and maxParallel 8, it joins after the 8th and 16th, and the final join covers the last
// 4. A maxParallel of 0 starts every worker before a single join.
void flashInParallel(Workers& workers, const Run& run, std::uint16_t maxParallel, SCSIDevice& scsi,
                     Core::OperationReturn& result)
{
    log("Parallel flash started");
    {
        Common::Synchronization::ThreadList threads;
        std::vector<Common::Synchronization::ThreadHandle*> cells;
        std::uint16_t k = 1;
        for (const auto& worker : workers) {
            Common::Synchronization::ThreadHandle* cell = new Common::Synchronization::ThreadHandle(nullptr);
            // If a thread cannot be started, the worker runs on the calling thread, with onFinish
            // called just as the threaded path would.
            if (Common::Synchronization::startThread(*cell, worker.get()) == 0) {
                threads.add(cell);
                cells.push_back(cell);
            } else {
                delete cell;
                (*worker)();
                worker->onFinish();
            }
            if (maxParallel != 0 && k % maxParallel == 0)
                joinAll(threads, cells);
            ++k;
        }
        joinAll(threads, cells);
    }
    // Failures are published before the reset decision, so shouldResetSEP sees the list of failed
    // results.
    publishFailures(workers, result);
    std::vector<bool> wasReset(workers.size(), false);
    // Resets here are all or none: either every worker is reset and resumed, or none is.
    if (run.productKey != NO_PRODUCT && run.resetSEPs && shouldResetSEP(run.info, result)) {
        if (isResetSelectableProduct(run.productKey))
            SleepMilliseconds(RESET_SELECTABLE_DELAY_MS);
        for (std::size_t i = 0; i < workers.size(); ++i) {
            workers[i]->reset();
            workers[i]->resumeActivity();
            wasReset[i] = true;
        }
        log("Waiting for the SEP to come back online after reset");
        SleepMilliseconds(run.info.resetWaitMs);
        if (!run.skipScan)
            scanController(scsi);
        if (!run.viaHostBusAdapter)
            for (const auto& worker : workers)
                worker->rediscover();
        // The results after rediscovery are merged into result only when some worker still reports
        // failure.
        Core::OperationReturn again(Return::ATTR_VALUE_STATUS_SUCCESS);
        publishFailures(workers, again);
        if (!again.IsSuccess())
            result.Merge(again);
    }
    // A processor that was not reset would otherwise stay paused after the run.
    for (std::size_t i = 0; i < workers.size(); ++i)
        if (!wasReset[i])
            workers[i]->resumeActivity();
}

} // namespace

// Only mode 0xEF is ever reset. A successful run resets. A failed run resets only when
// resetAfterFlashError is nonzero and every listed failure is a flash error: two flash errors give
// true, while one other error among them gives false. A list attribute that cannot be read as a
// list also gives true.
bool shouldResetSEP(const FlashProductInfo& info, const Core::OperationReturn& result)
{
    if (info.flashMode != 0xEF)
        return false;
    if (result.IsSuccess())
        return true;
    if (info.resetAfterFlashError == 0)
        return false;
    if (result.HasAttribute(Return::ATTR_NAME_OPERATION_RETURN_LIST)) {
        const Core::AttributeValue list = result.GetAttribute(Return::ATTR_NAME_OPERATION_RETURN_LIST);
        const Common::list<Core::OperationReturn>* failures = list.GetAs<Common::list<Core::OperationReturn>>();
        if (failures == nullptr)
            return true;
        for (const Core::OperationReturn& failure : *failures)
            if (!isFlashError(failure))
                return false;
        return true;
    }
    return isFlashError(result);
}

Core::OperationReturn WriteFlashSEPFirmware::flashSEPs(Core::Device& device, BMICDevice* bmic, SCSIDevice& scsi)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    Run run;
    const Common::shared_ptr<Core::Device> owner = getOwningController(device.GetSharedThis());
    run.viaHostBusAdapter = ownedByAdapter(owner);
    checkArguments(*this, result);
    readChoices(*this, run);

    DeviceList selected;
    const char* const productId = Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID;
    if (result.IsSuccess()) {
        if (hasArgument(productId) && !argumentEquals(productId, NO_PRODUCT))
            selectByProduct(device, getArgumentString(productId), selected, run);
        else
            selectByUniqueId(device, *this, selected, run, result);
    }
    // The selection size is cut to 16 bits to serve as the default parallel limit.
    const std::uint16_t count = static_cast<std::uint16_t>(selected.size());
    const std::uint16_t maxParallel = numberArgument<std::uint16_t>(
        *this, Sep::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE,
        isResetSelectableProduct(run.productKey) ? static_cast<std::uint16_t>(RESET_SELECTABLE_BATCH) : count);

    // The image is read before anything is sent, so a bad address pauses nothing.
    MemoryImage image;
    if (result.IsSuccess() && !selected.empty())
        readMemoryImage(*this, {Sep::ATTR_NAME_BUFFER_ADDRESS, Sep::ATTR_NAME_BUFFER_SIZE}, result, image, true);

    BMICDevice* controller = run.viaHostBusAdapter ? nullptr : bmic;
    // The pause is sent only once a product key is known; the resume at the end is sent whenever a
    // key is known.
    if (result.IsSuccess() && run.productKey != NO_PRODUCT)
        sendBackgroundActivity(controller, true, run.disableHotplug);
    // A product that no processor below carries selects nothing: nothing to flash.
    if (result.IsSuccess() && !selected.empty()) {
        // The first selected processor's flash info governs mode, chunk size and reset timing for
        // every worker.
        getFlashProductInfo(*selected.begin(), run.info);
        if (run.productKey != NO_PRODUCT) {
            if (hasArgument(Sep::ATTR_NAME_RESCAN_DELAY))
                run.info.resetWaitMs = numberArgument<std::uint32_t>(*this, Sep::ATTR_NAME_RESCAN_DELAY, 0) * 1000u;
            if (run.info.orderSEPs > 1) {
                const bool blade = isBladeSwitchProduct(run.productKey);
                // When orderSEPs exceeds 1, blade switch products are ordered by device number and
                // others by box, before the workers are built.
                sortDevicesByAttribute(selected.begin(), selected.end(),
                                       {blade ? Interface::StorageMod::SEP::ATTR_NAME_DEVICE_NUMBER
                                              : Interface::StorageMod::SEP::ATTR_NAME_BOX,
                                        !blade});
            }
        }
        Workers workers = buildWorkers(selected, run, image);
        // The scan after reset is skipped on the adapter path and for three controller firmware
        // families.
        run.skipScan = run.viaHostBusAdapter ||
                       device.HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV) ||
                       device.HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX) ||
                       device.HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL);
        if (run.serial)
            flashSerially(workers, run, scsi, result);
        else
            flashInParallel(workers, run, maxParallel, scsi, result);
    }
    if (run.productKey != NO_PRODUCT)
        sendBackgroundActivity(controller, false, 0);
    return result;
}

} // namespace Operations
