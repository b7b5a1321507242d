/*
 * Dumps the controller's surface-analysis status and ties its per-drive arrays to the drives
 * present in the tree. Before the command runs, it gathers the owning controller and the present
 * logical and physical drive numbers into one Drives value, which every marker uses.
 * markBaseArrays adds index nodes to the fixed arrays with fixed counts. associateCurrentVolume
 * keys wCurrentVolume to a logical drive only on controllers that pass the extended drivemap
 * filter. dumpExtendedArrays adds each extended array only when the device maximum exceeds the
 * regular one and the reply holds the array whole, then marks the arrays it added.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/Device.h"
#include "core/FilterReturn.h"
#include "operations/OwningController.h"
#include "schema/FilterExtendedDrivemapController.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/DriveMapTemplates.h"
#include "structures/HexFormat.h"

// The controller's surface-analysis state, its per-drive counters tied to the drives of the tree.
namespace Operations {

namespace {

using namespace DiagnosticDump;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

typedef Common::copy_ptr<_SURFACE_STATUS> Reply;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The drives of the tree below the controller, and the controller itself.
struct Drives {
    // Null when the device is not a Core::Device. In that case index-based association and the
    // current-volume key have no controller to use.
    DevicePtr controller;
    DriveNumbers logical;
    DriveNumbers physical;
};

// An index node for each index of the array whose drive is present, keyed as the row says.
void markLogical(const NodePtr& array, std::uint32_t count, const Drives& drives)
{
    // Example: count 8 with logical drives {0, 3} present gives index nodes 0 and 3, each with its
    // logical-drive association.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!drives.logical.has(i))
            continue;
        const Core::AttributeMap association = makeLogicalDriveAssociation(static_cast<unsigned short>(i));
        addIndex(array, static_cast<std::uint16_t>(i), &association);
    }
}

void markPhysical(const NodePtr& array, std::uint32_t count, const Drives& drives)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!drives.physical.has(i))
            continue;
        // The index is used as both the array index and the drive number.
        addDriveIndex(array, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i));
    }
}

// The 32-entry block array addresses drives by index, seven per port.
void markIndexedPhysical(const NodePtr& array, const Drives& drives)
{
    for (unsigned short i = 0; i < 32; ++i) {
        // Presence is checked on the device number that convertDeviceIndex derives from the index
        // and controller, not on the index itself.
        if (!drives.physical.has(convertDeviceIndex(i, drives.controller)))
            continue;
        const Core::AttributeMap association = makePhysicalDriveAssociationByIndex(i, drives.controller);
        addIndex(array, i, &association);
    }
}

void markBaseArrays(const NodePtr& structure, const Drives& drives)
{
    // Each array gets its own fixed count: 32 for current block, 8 for inconsistent block, 32 for
    // the four per-volume counters, 128 for big current block, and 32 for big inconsistent block.
    markIndexedPhysical(member(structure, "pdwCurrentBlock"), drives);
    markLogical(member(structure, "pdwInconsistentBlock"), 8, drives);
    for (const char* name : {"pdwSurfaceAnalysisPassTime", "pdwSurfaceAnalysisPassCount", "pwControllerResets",
                             "pdwBlocksReassigned"})
        markLogical(member(structure, name), 32, drives);
    markPhysical(member(structure, "pdwBigCurrentBlock"), 128, drives);
    markLogical(member(structure, "pdwBigInconsistentBlock"), 32, drives);
}

// The volume being scanned, named by its key where the controller numbers volumes the extended way.
void associateCurrentVolume(const NodePtr& structure, const _SURFACE_STATUS& reply, const DevicePtr& controller)
{
    // Without a controller, or when the extended-drivemap filter is not available, wCurrentVolume
    // is left without a key.
    if (!controller || !FilterExtendedDrivemapController().apply(controller).available)
        return;
    Core::AttributeMap key;
    key[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_ASSOCIATION] =
        Core::AttributeValue(makeLogicalDriveAssociation(reply.wCurrentVolume));
    DiagnosticTree::setKeys(member(structure, "wCurrentVolume"), key);
}

// One extended array: its member node when the reply holds it whole, with index nodes for the
// present drives (or none, for the status array).
template <typename Width>
NodePtr addExtended(const NodePtr& structure, const DriveMap& copy, std::uint32_t count, std::uint32_t offset,
                    const char* type, const char* name)
{
    // The array's length must be exactly count entries of Width. For example, 64 logical drives
    // with DWORD entries need 256 bytes. Otherwise it returns a null node, and callers skip
    // marking it.
    if (count == 0 || copy.getLength() != count * sizeof(Width))
        return NodePtr();
    const unsigned length = copy.getLength();
    return addMember(structure, type, Core::AttributeValue(count), Core::AttributeValue(offset), name,
                     formatHexArray(reinterpret_cast<const Width*>(copy.data()), &length));
}

void dumpExtendedArrays(const NodePtr& structure, const Reply& reply, BMICDevice& device, const Drives& drives)
{
    const std::uint32_t logical = device.getMaxLogicalDevices();
    if (logical > BMICDevice::REGULAR_MAX_LOGICAL_DEVICES) {
        // The status array's node is not kept, so it gets no index nodes.
        addExtended<std::uint16_t>(
            structure, LogicalDriveByteWordArrayTemplate2<Reply, 1230u, 32u, 1394u, 4u>(reply, logical), logical,
            reply->dwOffsetToExtendedSurfaceAnalysisStatus, "WORD []", "wExtendedSurfaceAnalysisStatus");
        const NodePtr passTime = addExtended<std::uint32_t>(
            structure, LogicalDriveDWordArrayTemplate2<Reply, 270u, 128u, 1398u, 4u>(reply, logical), logical,
            reply->dwOffsetToExtendedSurfaceAnalysisPassTime, "DWORD []", "dwExtendedSurfaceAnalysisPassTime");
        const NodePtr passCount = addExtended<std::uint32_t>(
            structure, LogicalDriveDWordArrayTemplate2<Reply, 398u, 128u, 1402u, 4u>(reply, logical), logical,
            reply->dwOffsetToExtendedSurfaceAnalysisPassCount, "DWORD []", "dwExtendedSurfaceAnalysisPassCount");
        const NodePtr resets = addExtended<std::uint16_t>(
            structure, LogicalDriveWordArrayTemplate2<Reply, 526u, 64u, 1406u, 4u>(reply, logical), logical,
            reply->dwOffsetToExtendedControllerResets, "WORD []", "wExtendedControllerResets");
        const NodePtr reassigned = addExtended<std::uint32_t>(
            structure, LogicalDriveDWordArrayTemplate2<Reply, 590u, 128u, 1410u, 4u>(reply, logical), logical,
            reply->dwOffsetToExtendedBlocksReassigned, "DWORD []", "dwExtendedBlocksReassigned");
        const NodePtr inconsistent = addExtended<std::uint64_t>(
            structure, LogicalDriveDWordQWordArrayTemplate2<Reply, 1262u, 128u, 1414u, 4u>(reply, logical), logical,
            reply->dwOffsetToExtendedInconsistentBlock, "QWORD []", "qwExtendedInconsistentBlock");
        // Only arrays that were actually added are marked, each over all logical drive slots.
        for (const NodePtr& array : {passTime, passCount, resets, reassigned, inconsistent})
            if (array)
                markLogical(array, logical, drives);
    }
    const std::uint32_t physical = device.getMaxPhysicalDevices();
    if (physical > BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES) {
        const NodePtr current = addExtended<std::uint64_t>(
            structure, PhysicalDriveDWordDWordQWordArrayTemplate3<Reply, 102u, 128u, 718u, 512u, 1418u, 4u>(reply, physical),
            physical, reply->dwOffsetToExtendedCurrentBlock, "QWORD []", "qwExtendedCurrentBlock");
        if (current)
            markPhysical(current, physical, drives);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpSurfaceStatus(BMICDevice& device, NodePtr& parent)
{
    // The cast succeeds only when the BMIC device is also a tree device. Otherwise
    // drives.controller stays null, while the drive numbers are still gathered.
    Core::Device* treeDevice = dynamic_cast<Core::Device*>(&device);
    Drives drives = {treeDevice != nullptr ? getOwningController(treeDevice->GetSharedThis()) : DevicePtr(),
                     DriveNumbers(presentDrives(device, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER)),
                     DriveNumbers(presentDrives(device, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER))};
    SenseControllerCommand<SenseSurfaceStatusTrait> command;
    const NodePtr structure = executeAndDump(command, device, "SURFACE_STATUS", parent);
    if (!structure)
        return;
    const Reply& reply = command.getPayload();
    markBaseArrays(structure, drives);
    associateCurrentVolume(structure, *reply, drives.controller);
    dumpExtendedArrays(structure, reply, device, drives);
}

} // namespace Operations
