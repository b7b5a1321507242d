/*
 * Walks a device tree into report nodes. CollectDeviceDiagnostics opens a walk with one device
 * lookup that nested calls reuse, and EndWalk drops it along with the cached titles. CollectDevice
 * decides for each device whether it gets a node, narrowing to solid-state drives and their
 * adapters under the wear-gauge flag. WalkChildren orders the children and calls CollectDevice for
 * each. Progress counters, the current device and the Errors node that messages attach to are
 * members shared by these calls, and a false return from ReportProgress stops further reads and
 * descent.
 */
#include "common/Set.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/library/DeviceKinds.h"
#include "report/library/DriveOrder.h"
#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "report/presenter/DeviceDisplayName.h"
#include "report/presenter/KRUPresenter.h"

// The device walk of a report: which devices get a node, their diagnostics, their messages,
// progress, and the report order of their children.
namespace YLMSDL_PRIVATE {

namespace {

using Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;
using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA;
using Interface::DiagnosticMod::Device::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;
using Interface::DiagnosticMod::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO;
using Interface::StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE;
using Interface::StorageMod::PhysicalDrive::ATTR_NAME_PORT;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
using Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::AttributeComposite> CompositePtr;

bool Holds(const Common::set<std::string>& kinds, const std::string& kind)
{
    return kinds.find(kind) != kinds.end();
}

bool IsDriveKind(const std::string& kind)
{
    return kind == Kind::ATTR_VALUE_TYPE_PHYSICAL_DRIVE || kind == Kind::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN ||
           kind == Kind::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE;
}

// Whether a drive outside the controller family below the adapter is a solid-state drive.
bool HasSolidStateDriveBelow(const DevicePtr& adapter)
{
    // Only devices typed ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE are searched for; other drive
    // kinds below the adapter do not count.
    Core::DeviceFinder finder(adapter);
    finder.AddCriterion(ATTR_NAME_TYPE, Kind::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
    Core::DeviceList drives;
    finder.Find(drives, Core::DeviceFinder::DIRECTION_DOWN);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end(); ++drive) {
        if (isSolidStateInterface((*drive)->GetAttributeString(ATTR_NAME_INTERFACE)))
            return true;
    }
    return false;
}

// The first attribute of the result that holds a diagnostic attribute tree.
CompositePtr FirstComposite(const Core::OperationReturn& result)
{
    // Values that are not composite pointers, or that hold a null one, are passed over; an empty
    // pointer back means the device has no tree and gets no node.
    for (Core::AttributeMap::const_iterator attribute = result.AttributesBegin(); attribute != result.AttributesEnd();
         ++attribute) {
        if (const CompositePtr* tree = attribute->second.GetAs<CompositePtr>()) {
            if (*tree)
                return *tree;
        }
    }
    return CompositePtr();
}

std::string DeviceIdText(const DevicePtr& device)
{
    return CKRUPresenter::GetDisplayValue("", device->GetAttributeString(ATTR_NAME_UNIQUE_ID), "");
}

} // namespace

// Also makes the new Errors node the place later messages go, so ReportUncollectedSection files
// the device's skipped sections there; it must run before the device's sections are dispatched.
PropertyPtr CReportGenerator::AddErrorsNode(DevicePtr device, PropertyPtr node)
{
    PropertyPtr errors = NewNode("Errors");
    AddDeviceMessages(device, errors);
    AppendChild(node, errors);
    m_pMessageParent = errors;
    return errors;
}

// A node with only type, id and name: used for a failed controller, which is shown as an array
// controller, and for wear-gauge tree kinds.
PropertyPtr CReportGenerator::BuildPlainDeviceNode(DevicePtr device, const std::string& deviceType)
{
    PropertyPtr node = NewNode(CKRUPresenter::GetDisplayName(ATTR_NAME_DIAGNOSTIC_DATA));
    node->m_attributes["deviceType"] = CKRUPresenter::GetDisplayValue(ATTR_NAME_TYPE, deviceType, "");
    node->m_attributes["id"] = DeviceIdText(device);
    node->m_attributes["marketingName"] = getDeviceDisplayName(device);
    return node;
}

void CReportGenerator::AddConfigurationData(DevicePtr device, PropertyPtr node, bool& keepGoing)
{
    // The read and the conversion still run when ReportProgress returns false; the caller checks
    // keepGoing afterwards.
    m_deviceText = getDeviceDisplayName(device) + " (Getting Configuration Metadata)";
    keepGoing = ReportProgress();
    Core::OperationReturn result = device->PerformOperation(device->GetOperation(OPERATION_READ_CONFIGURATION_DATA));
    for (Core::AttributeMap::const_iterator attribute = result.AttributesBegin(); attribute != result.AttributesEnd();
         ++attribute) {
        const CompositePtr* tree = attribute->second.GetAs<CompositePtr>();
        // Only the diagnostic-data attribute counts; the children of its tree, not the root, go
        // under the device node beside the diagnostic sections.
        if (attribute->first != ATTR_NAME_DIAGNOSTIC_DATA || !tree || !*tree)
            continue;
        for (Core::AttributeCompositeList::iterator child = (*tree)->ChildrenBegin(); child != (*tree)->ChildrenEnd();
             ++child)
            DispatchDiagnosticNode(*child, node);
    }
}

PropertyPtr CReportGenerator::BuildDeviceNode(DevicePtr device, bool ssdDrive, bool& keepGoing)
{
    PropertyPtr node;
    {
        // The device's diagnostic tree lives only until it is converted, not on while the
        // controller's configuration data is read.
        Core::OperationReturn result = device->PerformOperation(device->GetOperation(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO));
        // A stop from the caller's last progress report discards the read, and the caller appends
        // nothing.
        if (!keepGoing)
            return PropertyPtr();
        const CompositePtr tree = FirstComposite(result);
        // A drive without a node of its own gets no workload section either: under its parent's
        // node the section would land among device entries, where the wear-gauge data cannot hold it.
        if (!tree)
            return PropertyPtr();
        // As a device root, the type attribute lands in deviceType, which DispatchDiagnosticNode
        // reads to keep SURFACE_STATUS sections only under array controllers.
        node = CreateDiagnosticProperty(tree, true);
        node->m_attributes["id"] = DeviceIdText(device);
        node->m_attributes["marketingName"] = getDeviceDisplayName(device);
        if (ssdDrive)
            node->m_attributes["port"] = CKRUPresenter::GetDisplayValue(ATTR_NAME_PORT, device->GetAttributeString(ATTR_NAME_PORT), "");
        // Runs before the sections because it sets m_pMessageParent, so this device's skipped
        // sections report into its own Errors node.
        AddErrorsNode(device, node);
        for (Core::AttributeCompositeList::iterator child = tree->ChildrenBegin(); child != tree->ChildrenEnd(); ++child)
            DispatchDiagnosticNode(*child, node);
    }
    if (device->HasOperation(OPERATION_READ_CONFIGURATION_DATA))
        AddConfigurationData(device, node, keepGoing);
    if (keepGoing && device->HasOperation(OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO))
        AddWorkloadInformation(device, node);
    return node;
}

void CReportGenerator::WalkChildren(DevicePtr device, PropertyPtr parent, bool ssdFlag)
{
    const std::string kind = deviceKind(*device);
    if (kind != Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && kind != Kind::ATTR_VALUE_TYPE_HBA) {
        Core::DeviceList children;
        for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
            children.push_back(*child);
        for (Core::DeviceList::iterator child = children.begin(); child != children.end(); ++child)
            CollectDevice(*child, parent, false, ssdFlag);
        return;
    }
    DeviceOrderList arrays;
    DeviceOrderList others;
    // Arrays keep their device order and come first; every other child follows, sorted by
    // PhysicalDriveSortPredicate. For example, children drive 2, array A, drive 1 come out as A
    // and then the two drives in sorted order.
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        (isKind(**child, Kind::ATTR_VALUE_TYPE_ARRAY) ? arrays : others).push_back(*child);
    SortDeviceList(others.begin(), others.end(), PhysicalDriveSortPredicate);
    for (DeviceOrderList::iterator array = arrays.begin(); array != arrays.end(); ++array)
        CollectDevice(*array, parent, false, ssdFlag);
    for (DeviceOrderList::iterator other = others.begin(); other != others.end(); ++other)
        CollectDevice(*other, parent, false, ssdFlag);
}

bool CReportGenerator::BeginWalk()
{
    // A lookup that is already present means a walk is under way: the nested call reuses it and
    // must not end it.
    if (m_deviceLookup)
        return false;
    m_deviceLookup = Common::shared_ptr<DeviceLookup>(new DeviceLookup(RootDevice()));
    return true;
}

void CReportGenerator::EndWalk()
{
    // Clears the lookup and the title and display-name caches, so the next walk starts from fresh
    // presenter texts.
    m_deviceLookup = Common::shared_ptr<DeviceLookup>();
    m_structureTitles.clear();
    m_memberTitles.clear();
    m_displayNames.clear();
}

void CReportGenerator::CollectDeviceDiagnostics(DevicePtr device, PropertyPtr parent, bool consoleFlag, bool ssdFlag)
{
    const bool outermost = BeginWalk();
    CollectDevice(device, parent, consoleFlag, ssdFlag);
    if (outermost)
        EndWalk();
}

void CReportGenerator::CollectDevice(DevicePtr device, PropertyPtr parent, bool consoleFlag, bool ssdFlag)
{
    if (!device || !parent)
        return;
    const DevicePtr root = RootDevice();
    // The root itself gets no node; its children hang straight under parent unless consoleFlag
    // stops descent.
    if (device.get() == root.get()) {
        if (!consoleFlag)
            WalkChildren(device, parent, ssdFlag);
        return;
    }

    const std::string kind = deviceKind(*device);
    const bool reported = Holds(m_reportedKinds, kind);
    bool diagnosed = Holds(m_wearGaugeKinds, kind);
    bool treeKind = Holds(m_wearGaugeTreeKinds, kind);
    bool ssdDrive = false;
    // Wear-gauge mode narrows the diagnosed kinds. A drive kind is diagnosed only with a
    // solid-state interface: a SATA SSD gets a full node with its port, while a SAS hard drive
    // gets none. An HBA without a solid-state drive below gets neither a node nor a plain node.
    // The children of both are still walked.
    if (ssdFlag && diagnosed) {
        if (IsDriveKind(kind)) {
            ssdDrive = isSolidStateInterface(device->GetAttributeString(ATTR_NAME_INTERFACE));
            diagnosed = ssdDrive;
            treeKind = false;
        } else if (kind == Kind::ATTR_VALUE_TYPE_HBA && !HasSolidStateDriveBelow(device)) {
            diagnosed = false;
            treeKind = false;
        }
    }

    bool keepGoing = true;
    bool topLevel = false;
    // Progress counters run only with a state reporter. Each device directly under the root
    // restarts m_stepIndex and sets m_stepCount, and m_deviceIndex counts every reported kind,
    // whether or not it ends up with a node.
    if (m_pStateReporter) {
        topLevel = device->HasParent() && device->GetParent().get() == root.get();
        if (topLevel) {
            m_stepText = getDeviceDisplayName(device);
            m_stepIndex = 0;
            m_stepCount = CountReportableDevices(device, "");
        }
        keepGoing = ReportProgress();
        if (reported)
            ++m_deviceIndex;
    }

    PropertyPtr current = parent;
    const bool failedController = kind == Kind::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
    const bool hasDiagnostics = device->HasOperation(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO);
    // A node needs a reported kind and either the diagnostic operation or the failed-controller
    // kind; a failed controller without the operation gets a plain array-controller node plus its
    // errors.
    if (keepGoing && reported && (failedController || hasDiagnostics)) {
        m_pCurrentDevice = device;
        m_deviceText = getDeviceDisplayName(device);
        keepGoing = ReportProgress();
        ++m_stepIndex;
        PropertyPtr node;
        if (!hasDiagnostics) {
            node = BuildPlainDeviceNode(device, Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
            AddErrorsNode(device, node);
        } else if (!ssdFlag || diagnosed) {
            node = BuildDeviceNode(device, ssdDrive, keepGoing);
        } else if (treeKind) {
            node = BuildPlainDeviceNode(device, kind);
        }
        // A stop during the build, or a missing node, leaves current at parent.
        if (keepGoing && node) {
            AppendChild(parent, node);
            current = node;
        }
    }

    if (keepGoing && !consoleFlag)
        WalkChildren(device, current, ssdFlag);
    // A closing progress report for the top-level device; its result is not used.
    if (topLevel)
        ReportProgress();
}

} // namespace YLMSDL_PRIVATE
