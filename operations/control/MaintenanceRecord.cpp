/*
 * Reads, writes and bounds-checks a controller's maintenance record. senseMaintenance and
 * setMaintenance wrap the controller commands and report through the caller's OperationReturn.
 * maintenanceEntriesFit must pass before the per-drive entries are read, because it checks that
 * the entries for every drive index up to maxPhysical lie inside the record.
 */
#include "operations/control/MaintenanceRecord.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "structures/ByteOrder.h"

namespace Operations {

namespace {

// This is the byte offset of the basic per-drive entry area.
const std::uint32_t BASIC_AREA = 8;

bool holds(const MaintenanceRecord& record, std::uint64_t start, std::uint64_t count)
{
    // Computed in 64 bits, so offset plus count cannot wrap. For example, offset 300 with 128
    // drives needs a byteSize of at least 428.
    return start + count <= record.byteSize();
}

} // namespace

bool senseMaintenance(BMICDevice& transport, MaintenanceRecord& record, Core::OperationReturn& result)
{
    SenseControllerCommand<SenseMaintenanceTrait> sense;
    sense.setNoCacheUpdate(true);
    sense.setBypassCache(true);
    // A successful executeAndReport is not enough; the result's status must also be success before
    // the payload is copied, so the record stays untouched on failure.
    if (!executeAndReport(sense, transport, result) || !result.IsSuccess())
        return false;
    record = sense.getPayload();
    return true;
}

bool setMaintenance(BMICDevice& transport, const MaintenanceRecord& record, Core::OperationReturn& result)
{
    SetControllerCommand<SetMaintenanceTrait> set(record);
    set.setBypassCache(true);
    return executeAndReport(set, transport, result);
}

bool maintenanceEntriesFit(const MaintenanceRecord& record, std::uint16_t maxPhysical, Core::OperationReturn& result)
{
    // The offset is stored little-endian in the record and is converted before use.
    const std::uint16_t extended = Common::littleEndian16(record->wOffsetToExtendedMaintenanceFlags);
    // Whatever the drive count, the record must reach offset 264 plus two bytes, that is, at least
    // 266 bytes.
    bool fits = holds(record, 264, 2);
    // Above the regular maximum, for example 256 drives with extended offset 300, byteSize must be
    // at least 556. At or below it, bytes 8 through 8+maxPhysical must fit, and so must any
    // extended area that is set.
    if (maxPhysical > BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES)
        fits = fits && extended != 0 && holds(record, extended, maxPhysical);
    else
        fits = fits && holds(record, BASIC_AREA, maxPhysical) && (extended == 0 || holds(record, extended, maxPhysical));
    if (!fits)
        result.SetAttribute(Core::Attribute(Interface::ZOLTMod::OperationReturn::ATTR_NAME_STATUS,
                                            Core::AttributeValue(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE)));
    return fits;
}

} // namespace Operations
