/*
 * Publishes surface analysis and MNP delay attributes from the identify, surface-status and MNP
 * replies. Each function first removes attributes it owns, so values from an earlier run disappear
 * when the controller no longer reports them.
 */
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

const unsigned NO_SURFACE_ANALYSIS_BIT = 11; // dwYetMoreControllerFlags
const std::uint32_t LAST_PARALLEL_SCAN_MEMBER = 1447;

} // namespace

void publishSurfaceStatus(Core::Device& controller, const IdentifyReply& identify, const SurfaceReply& surface)
{
    for (const char* name : {Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY, Names::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED,
                             Names::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT,
                             Names::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT})
        controller.RemoveAttribute(name);
    if (isBitSet(identify->dwYetMoreControllerFlags, NO_SURFACE_ANALYSIS_BIT))
        return;
    const _SURFACE_STATUS& reply = *surface;
    // The raw delay goes to the extended attribute and a tenth of it, rounded down, to the plain
    // one: 35 publishes 35 and 3, and a raw delay of 1 marks aggressive mode.
    const std::uint16_t delay = reply.wSurfaceDelay;
    set(controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, decimal(delay));
    set(controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY, decimal(delay / 10));
    setFlag(controller, Names::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, delay == 1);
    // Parallel scans count only when the reply's fixed length exceeds LAST_PARALLEL_SCAN_MEMBER
    // and more than one scan may run at once; a maximum of 1 publishes false and no counts.
    const bool parallel = reply.dwFixedStructureLength > LAST_PARALLEL_SCAN_MEMBER && reply.bMaxParallelScanLimit > 1;
    setFlag(controller, Names::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, parallel);
    if (!parallel)
        return;
    set(controller, Names::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, decimal(reply.bCurrentParallelScanLimit));
    set(controller, Names::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT, decimal(reply.bMaxParallelScanLimit));
}

// Without logical drives the controller's own delay does not apply: the default stands in.
void publishMnpStatus(Core::Device& controller, const IdentifyReply& identify, const MnpReply& mnp)
{
    controller.RemoveAttribute(Names::ATTR_NAME_MNP_DELAY);
    // Runs only when VOD_SUPPORTED is already published as true, so that attribute must be set
    // first.
    if (!isFlagTrue(controller, Names::ATTR_NAME_VOD_SUPPORTED))
        return;
    const std::uint16_t delay =
        configuredLogicalDriveCount(identify) != 0 ? mnp->wMNPDelay : ReadArrayControllerInfo::MNP_DEFAULT;
    set(controller, Names::ATTR_NAME_MNP_DELAY, decimal(delay));
}

} // namespace Operations
