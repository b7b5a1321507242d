#include <cstdio>

#include "common/OutputStreamFilters.h"
#include "common/OutputStreamToBuffer.h"
#include "core/Module.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "report/PropertyComposite.h"
#include "report/PropertyFactory.h"
#include "report/library/DeviceKinds.h"
#include "operations/DiscoverySettings.h"
#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "report/presenter/DeviceDisplayName.h"
#include "report/presenter/KRUPresenter.h"
#include "report/presenter/ReportTime.h"
#include "sysmod/discovery/BlockDevices.h"

// One report: a new property tree with its header entries, the listed controllers
// re-enumerated under the report's own predicate, then the device walk; and its renderings.
namespace YLMSDL_PRIVATE {

typedef bool (*ReenumerationCallback)(Common::shared_ptr<Core::Device> device, void* userData,
                                      const std::string& idList);

// Discovers everything but mirror groups, parity groups and phys, and relays the walk to the
// generator's progress.
class ReportTopLevelControllerPredicate : public Core::Device::ReenumeratePredicate {
public:
    ReportTopLevelControllerPredicate()
        : m_discoverCallback(nullptr), m_topLevelCallback(nullptr), m_deviceCallback(nullptr),
          m_treeChangeCallback(nullptr), m_userData(nullptr)
    {
    }

    bool RunDiscoverOperation(Common::shared_ptr<Core::Device>& device, std::string& name) override
    {
        using namespace Interface::StorageMod;
        const std::string kind = deviceKind(*device);
        const bool relayed = (kind == Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
                              name == ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES) ||
                             kind == Kind::ATTR_VALUE_TYPE_HBA;
        if (relayed && IsListed(m_idList, deviceUniqueId(*device)) && m_discoverCallback)
            m_discoverCallback(device, m_userData, m_idList);
        const bool run = name != LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS &&
                         name != LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS &&
                         name != PhysicalDrive::OPERATION_DISCOVER_PHYS;
        if (run)
            NoteTreeChange(device);
        return run;
    }

    // The top-down walk drops here the children that no discovery found again.
    bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>& device) override
    {
        if (device->ChildrenBegin() != device->ChildrenEnd())
            NoteTreeChange(device);
        return true;
    }

    bool DescendInto(Common::shared_ptr<Core::Device>& device, bool processing) override
    {
        if (!processing)
            return true;
        if (m_deviceCallback)
            m_deviceCallback(device, m_userData, m_idList);
        if (isKind(*device, Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) && device->HasParent() &&
            isKind(*device->GetParent(), Kind::ATTR_VALUE_TYPE_MOD_ROOT) && m_topLevelCallback)
            m_topLevelCallback(device, m_userData, m_idList);
        return true;
    }

    bool DeferWriteOperations() override { return true; }

    ReenumerationCallback m_discoverCallback;
    ReenumerationCallback m_topLevelCallback;
    ReenumerationCallback m_deviceCallback;
    ReenumerationCallback m_treeChangeCallback;
    void* m_userData;
    std::string m_idList;

private:
    void NoteTreeChange(Common::shared_ptr<Core::Device>& device)
    {
        if (m_treeChangeCallback)
            m_treeChangeCallback(device, m_userData, m_idList);
    }
};

namespace {

using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_MEMBER;

const char* const XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void AppendHeaderEntry(const PropertyPtr& root, const std::string& id, const std::string& value)
{
    PropertyPtr entry = NewNode(CKRUPresenter::GetDisplayName(ATTR_NAME_MEMBER));
    entry->m_attributes["id"] = id;
    entry->m_attributes["value"] = value;
    AppendChild(root, entry);
}

std::string ModuleVersionText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(getModuleVersionMajor()), unsigned(getModuleVersionMinor()),
                  unsigned(getModuleVersionBuild()), unsigned(getModuleVersionRevision()));
    return text;
}

// The listed children of the root, taken before anything runs on them.
Core::DeviceList ListedChildren(const Common::shared_ptr<Core::Device>& root, const std::string& idList)
{
    Core::DeviceList listed;
    for (Core::DeviceList::iterator child = root->ChildrenBegin(); child != root->ChildrenEnd(); ++child) {
        if (IsListed(idList, deviceUniqueId(**child)))
            listed.push_back(*child);
    }
    return listed;
}

// A report's tree lives until the next report or the end of the process, and a large
// machine's has hundreds of thousands of nodes: the exit handlers would free them one by one,
// for nothing. The last tree is held here, where no exit handler releases it, and goes back to
// the system with the process; its nodes hold memory only, no file or other resource that an
// ending would have to release.
void KeepToTheEnd(const PropertyPtr& reportRoot)
{
    static PropertyPtr* const kept = new PropertyPtr;
    *kept = reportRoot;
}

} // namespace

bool CReportGenerator::Generate(KRUStateReporter* reporter, const std::string& idList, bool consoleFlag, bool ssdFlag)
{
    m_pStateReporter = reporter;
    m_stepIndex = m_stepCount = m_deviceIndex = m_deviceCount = 0;
    m_stepText.clear();
    m_deviceText.clear();
    m_ssdFlag = ssdFlag;
    bool result = ReportProgress();

    const PropertyPtr reportRoot = PropertyFactory::CreateProperty(ssdFlag ? "PlumexWearGaugeReport" : "KRUReport");
    KeepToTheEnd(reportRoot);
    AppendHeaderEntry(reportRoot, m_versionName, m_versionValue);
    AppendHeaderEntry(reportRoot, "Diagnostic Module Version", ModuleVersionText());
    const std::string timeGenerated = formatDateTime();
    m_controllerVisits = 0;
    m_treeCountValid = false;
    m_changingDevice = Common::shared_ptr<Core::Device>();
    ReportProgress();

    ReportTopLevelControllerPredicate predicate;
    predicate.m_discoverCallback = DiscoverTopLevelController;
    predicate.m_topLevelCallback = ReportTopLevelController;
    predicate.m_deviceCallback = ReportDevice;
    predicate.m_treeChangeCallback = TreeMayChange;
    predicate.m_userData = this;
    predicate.m_idList = idList;

    // Before the library is initialised there is no tree: the report holds its header only.
    const Common::shared_ptr<Core::Device> root = RootDevice();
    // One walk finds every adapter's volumes: /sys/block is read once for all of them.
    const Interface::SysMod::Discovery::SharedBlockDevices blockDevices;
    if (root && !idList.empty()) {
        Core::DeviceList listed = ListedChildren(root, idList);
        for (Core::DeviceList::iterator child = listed.begin(); child != listed.end(); ++child) {
            ApplyCommandCacheSettings(*child);
            (*child)->Reenumerate(predicate);
        }
    } else if (root) {
        ApplyCommandCacheSettings(root);
        root->Reenumerate(predicate);
        ReportProgress();
    }

    if (root && root->HasAttribute("ATTR_NAME_OVRELD_VERSION"))
        AppendHeaderEntry(reportRoot, "OVRELD Version", root->GetAttributeString("ATTR_NAME_OVRELD_VERSION"));
    AppendHeaderEntry(reportRoot, "Time Generated", timeGenerated);
    m_deviceCount = CountReportableDevices(root, idList);
    m_deviceIndex = 0;
    ReportProgress();

    // One walk over every listed controller: one index of the tree serves them all, where one
    // per controller would cost the controllers times the devices.
    const bool walk = root && BeginWalk();
    if (root && !idList.empty()) {
        Core::DeviceList listed = ListedChildren(root, idList);
        for (Core::DeviceList::iterator child = listed.begin(); child != listed.end(); ++child)
            CollectDeviceDiagnostics(*child, reportRoot, consoleFlag, ssdFlag);
    } else if (root) {
        CollectDeviceDiagnostics(root, reportRoot, consoleFlag, ssdFlag);
    }
    if (walk)
        EndWalk();
    result = ReportProgress();
    return result;
}

std::string CReportGenerator::RenderReport(int format)
{
    Common::OutputStreamToBuffer buffer;
    RenderReport(format, buffer);
    std::string text;
    text.swap(buffer.getBuffer());
    return text;
}

void CReportGenerator::RenderReport(int format, Common::OutputStream& out)
{
    if (format < FormatHTML || format > FormatText)
        return;
    if (format == FormatXML)
        out << XmlDeclaration;
    // The whole rendering, whatever bytes a device's texts carried: a NUL would end the text
    // for every reader of the report, so none is kept.
    Common::OutputStreamDroppingNul withoutNul(out);
    PropertyFactory::CreateProperty("")->Write(withoutNul, format, m_ssdFlag, 0);
    withoutNul.finish();
}

bool CReportGenerator::DiscoverTopLevelController(Common::shared_ptr<Core::Device>, void* userData,
                                                  const std::string& idList)
{
    CReportGenerator* generator = static_cast<CReportGenerator*>(userData);
    if (!generator->m_pStateReporter)
        return false;
    generator->m_deviceCount = generator->ReenumerationDeviceCount(idList);
    return generator->ReportProgressAt(0);
}

bool CReportGenerator::ReportDevice(Common::shared_ptr<Core::Device> device, void* userData, const std::string& idList)
{
    return DiscoverTopLevelController(device, userData, idList);
}

bool CReportGenerator::ReportTopLevelController(Common::shared_ptr<Core::Device> device, void* userData,
                                                const std::string& idList)
{
    CReportGenerator* generator = static_cast<CReportGenerator*>(userData);
    ++generator->m_controllerVisits;
    if (!generator->m_pStateReporter)
        return false;
    generator->m_deviceCount = generator->ReenumerationDeviceCount(idList);
    generator->m_stepText = getDeviceDisplayName(device);
    return generator->ReportProgressAt(0);
}

// The walk changes one device's subtree at a time (its discoveries, then the children they did
// not find again), each time before it reports that device: the subtree's count now is set
// against its count then. Changes below a second device before the next report make the
// count start over.
bool CReportGenerator::TreeMayChange(Common::shared_ptr<Core::Device> device, void* userData,
                                     const std::string& idList)
{
    CReportGenerator* generator = static_cast<CReportGenerator*>(userData);
    if (!generator->m_treeCountValid)
        return true;
    if (!generator->m_changingDevice) {
        generator->m_changingDevice = device;
        generator->m_changingCount = generator->CountReportableDevices(device, idList);
    } else if (generator->m_changingDevice.get() != device.get()) {
        generator->m_treeCountValid = false;
    }
    return true;
}

int CReportGenerator::ReenumerationDeviceCount(const std::string& idList)
{
    const Common::shared_ptr<Core::Device> root = RootDevice();
    if (m_treeCountValid && m_changingDevice && !IsBelow(m_changingDevice, root))
        m_treeCountValid = false;
    if (!m_treeCountValid) {
        m_treeCount = CountReportableDevices(root, idList);
        m_treeCountValid = true;
    } else if (m_changingDevice) {
        m_treeCount += CountReportableDevices(m_changingDevice, idList) - m_changingCount;
    }
    m_changingDevice = Common::shared_ptr<Core::Device>();
    return m_treeCount;
}

bool CReportGenerator::IsBelow(Common::shared_ptr<Core::Device> device, const Common::shared_ptr<Core::Device>& root)
{
    while (device && device.get() != root.get())
        device = device->HasParent() ? device->GetParent() : Common::shared_ptr<Core::Device>();
    return device != nullptr;
}

} // namespace YLMSDL_PRIVATE
