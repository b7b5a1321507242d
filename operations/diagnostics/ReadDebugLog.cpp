/*
 * Reads one of three controller debug logs in two phases: a size query, then chunked reads into a
 * zero-filled buffer. The log's size and, when non-empty, its text go on the result. selectorOf
 * turns the log-type argument into a selector number and requires the clear flag for the crash
 * dump. pCapabilityImpl publishes the same choices as a capability tree. The filter offers the
 * operation only on three firmware families.
 */
#include "operations/diagnostics/ReadDebugLog.h"

#include "commands/BmicLeafCommands.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/control/CapabilityNodes.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "structures/ByteOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Operations {

namespace {

namespace Log = Interface::DiagnosticMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Family = Interface::StorageMod::ArrayController;

// No log-type value maps to this selector, since the selectors used are 0, 1 and 2.
const std::uint32_t NO_SELECTOR = 0xFFFFFFFF;
// The phase is the second argument to the command: 0 asks for the log's size and 1 reads bytes at
// an offset.
const std::uint32_t PHASE_SIZE = 0, PHASE_READ = 1;
// Each read asks for at most 16 KiB, and the cap on the size is 64 MiB.
const std::uint32_t CHUNK_BYTES = 0x4000;
// A reply claiming more than this is no log a controller keeps: the read is refused rather
// than allocated.
const std::uint32_t MAX_LOG_BYTES = 64u << 20;

class ReadDebugLogFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const char* const families[] = {Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV,
                                        Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX,
                                        Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL};
        // The operation is available only when the family attribute equals one of these three
        // values. Any other family, or none, gives NOT_APPLICABLE.
        for (const char* family : families)
            if (device->HasAttributeValue(Family::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family))
                return verdict;
        verdict.setUnavailable(
            Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

// The log the arguments ask for, or NO_SELECTOR with the result marked.
std::uint32_t selectorOf(const ReadDebugLog& operation, Core::OperationReturn& result)
{
    if (!operation.hasArgument(Log::ATTR_NAME_LOG_TYPE)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Log::ATTR_NAME_LOG_TYPE, result);
        return NO_SELECTOR;
    }
    const std::string type = operation.getArgumentString(Log::ATTR_NAME_LOG_TYPE);
    // The current state maps to selector 0, the shim log to 2, and the crash dump to 1 once its
    // flag is present.
    if (type == Log::ATTR_VALUE_LOG_TYPE_CURRENT_STATE)
        return 0;
    if (type == Log::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG)
        return 2;
    if (type != Log::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Log::ATTR_NAME_LOG_TYPE, result);
        return NO_SELECTOR;
    }
    // No command clears the stored dump: both values read it the same way.
    if (!operation.hasArgument(Log::ATTR_NAME_CLEAR_CRASH_DUMP_LOG)) {
        // The flag is required even though its value never changes the selector.
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Log::ATTR_NAME_CLEAR_CRASH_DUMP_LOG, result);
        return NO_SELECTOR;
    }
    return 1;
}

// The whole log into bytes; false with the failure on the result. A chunk that comes back
// short leaves zeros behind it.
bool readLog(BMICDevice& controller, std::uint32_t selector, std::uint32_t size, std::vector<char>& bytes,
             Core::OperationReturn& result)
{
    bytes.assign(size, '\0');
    for (std::uint32_t offset = 0; offset < size;) {
        // For example, size 0x9000 gives chunks of 0x4000, 0x4000 and 0x1000 at offsets 0, 0x4000
        // and 0x8000.
        const std::uint32_t chunk = size - offset <= CHUNK_BYTES ? size - offset : CHUNK_BYTES;
        SenseDebugLogInfo read(selector, PHASE_READ, offset, bytes.data() + offset, chunk);
        // The failure is already recorded on result, and the partly filled bytes are dropped by
        // the caller.
        if (!executeAndReport(read, controller, result))
            return false;
        offset += chunk;
    }
    return true;
}

} // namespace

ReadDebugLog::ReadDebugLog() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadDebugLog::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const std::uint32_t selector = selectorOf(*this, result);
    if (selector == NO_SELECTOR)
        return result;
    BMICDevice& transport = static_cast<BMICDevice&>(controller);
    std::uint32_t reply = 0;
    // The size reply is one 32-bit word that littleEndian32 turns into host order.
    SenseDebugLogInfo sizeQuery(selector, PHASE_SIZE, 0, &reply, sizeof reply);
    if (!executeAndReport(sizeQuery, transport, result))
        return result;
    const std::uint32_t size = Common::littleEndian32(reply);
    // An oversized claim fails with no attributes added, before any buffer is allocated.
    if (size > MAX_LOG_BYTES) {
        result.Assign(Core::OperationReturn(Return::ATTR_VALUE_STATUS_FAILURE));
        return result;
    }
    std::vector<char> bytes;
    // A log of size 0 sends no read commands. It still reports a size of "0" and adds no text
    // attribute.
    if (size != 0 && !readLog(transport, selector, size, bytes, result))
        return result;
    result.SetAttribute(Core::Attribute(Log::ATTR_NAME_DEBUG_LOG_SIZE, Core::AttributeValue(std::to_string(size))));
    if (size != 0)
        result.SetAttribute(
            Core::Attribute(Log::ATTR_NAME_DEBUG_LOG_TEXT, Core::AttributeValue(std::string(bytes.data(), size))));
    return result;
}

Common::shared_ptr<Core::Capability> ReadDebugLog::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // The clear flag's two values sit under the crash-dump entry only, which matches selectorOf
    // asking for the flag only with that log type.
    Common::shared_ptr<Core::Capability> clear = settingClass(Log::ATTR_NAME_CLEAR_CRASH_DUMP_LOG);
    clear->AddCapability(settingValue(Log::ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_TRUE, false, false));
    clear->AddCapability(settingValue(Log::ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE, true, false));
    Common::shared_ptr<Core::Capability> crashDump = settingValue(Log::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, true, false);
    crashDump->AddCapability(clear);

    // Lists the three log types in the same set that selectorOf accepts.
    Common::shared_ptr<Core::Capability> type = settingClass(Log::ATTR_NAME_LOG_TYPE);
    type->AddCapability(settingValue(Log::ATTR_VALUE_LOG_TYPE_CURRENT_STATE, false, false));
    type->AddCapability(crashDump);
    type->AddCapability(settingValue(Log::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG, false, false));
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(type);
    return root;
}

std::string ReadDebugLog::pNameImpl() const
{
    return Log::OPERATION_READ_DEBUG_LOG;
}

int ReadDebugLog::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> ReadDebugLog::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadDebugLogFilter());
}

} // namespace Operations
