#pragma once

#include <string>
#include <unordered_map>

#include "common/Set.h"
#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"
#include "core/Device.h"
#include "report/Property.h"
#include "report/library/AttributeDraft.h"
#include "report/presenter/DeviceLookup.h"

namespace YLMSDL_PRIVATE {

// The generator's progress sink; the answer tells it whether to go on (false after a cancel).
class KRUStateReporter {
public:
    virtual bool UpdateState(int phase, unsigned stepIndex, unsigned stepCount, const std::string& stepText,
                             unsigned deviceIndex, unsigned deviceCount, const std::string& deviceText) = 0;

protected:
    ~KRUStateReporter() = default;
};

// Turns the library's device tree into one report property tree and renders it. A device is
// "listed" when the id list is empty or holds its unique id as one of its comma-separated items.
class CReportGenerator {
public:
    CReportGenerator();
    virtual ~CReportGenerator();

    // The report run: true when a report was produced, false after a cancel.
    bool Generate(KRUStateReporter* reporter, const std::string& idList, bool consoleFlag, bool ssdFlag);
    // 0 HTML, 1 JSON, 2 XML, 3 text; "" for any other format.
    std::string RenderReport(int format);
    // The same rendering written to out as it is produced; nothing for any other format.
    void RenderReport(int format, Common::OutputStream& out);

    // The device walk. The tree keeps its shape until the walk ends: its associated devices
    // are looked up in one index. Inside a walk already begun, the call joins it.
    void CollectDeviceDiagnostics(Common::shared_ptr<Core::Device> device, PropertyPtr parent, bool consoleFlag,
                                  bool ssdFlag);

    // Shared routines of the walk and the conversions.
    int CountReportableDevices(Common::shared_ptr<Core::Device> device, const std::string& idList);
    PropertyPtr AddMessageNode(Common::shared_ptr<Core::Device> device, PropertyPtr parent,
                               const std::string& message, const std::string& severity);
    void AddDeviceMessages(Common::shared_ptr<Core::Device> device, PropertyPtr parent);
    static bool HasBitPositionChild(const Common::shared_ptr<Core::AttributeComposite>& node);
    static bool HasIndexedBitPositionChild(const Common::shared_ptr<Core::AttributeComposite>& node);
    static bool IsFailedStructure(const Common::shared_ptr<Core::AttributeComposite>& node);

    // Diagnostic data conversion.
    void DispatchDiagnosticNode(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    PropertyPtr CreateDiagnosticProperty(const Common::shared_ptr<Core::AttributeComposite>& node, bool deviceRoot);
    PropertyPtr ConvertDiagnosticNode(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    static bool IsSurfaceStatusStructure(const Common::shared_ptr<Core::AttributeComposite>& node);
    static bool IsDriveErrorLogStructure(const Common::shared_ptr<Core::AttributeComposite>& node);
    static bool IsFlattenedMemberStructure(const Common::shared_ptr<Core::AttributeComposite>& node);
    void ConvertRawBufferMember(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    void FlattenMemberStructure(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    void ConvertPortInfoArray(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    void ConvertDriveErrorLog(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    void ReportUncollectedSection(const Common::shared_ptr<Core::AttributeComposite>& node);

    // Annotated members.
    static Core::Attribute GetDiagnosticAttribute(const Common::shared_ptr<Core::AttributeComposite>& node,
                                                  const std::string& name);
    PropertyPtr CreateMemberHeader(const Common::shared_ptr<Core::AttributeComposite>& node);
    void ConvertAnnotation(const Core::AttributeMap& annotation, PropertyPtr group);
    Common::shared_ptr<Core::Device> FindAssociatedDevice(const Common::shared_ptr<Core::AttributeComposite>& node);
    void ConvertAnnotatedMember(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);
    void ConvertIndexedBitMember(const Common::shared_ptr<Core::AttributeComposite>& node, PropertyPtr parent);

    // The drive workload structure.
    void AddWorkloadInformation(Common::shared_ptr<Core::Device> device, PropertyPtr node);

    // The re-enumeration callbacks of a report; userData is the generator.
    static bool DiscoverTopLevelController(Common::shared_ptr<Core::Device> device, void* userData,
                                           const std::string& idList);
    static bool ReportTopLevelController(Common::shared_ptr<Core::Device> device, void* userData,
                                         const std::string& idList);
    static bool ReportDevice(Common::shared_ptr<Core::Device> device, void* userData, const std::string& idList);
    // The re-enumeration tells the generator before anything may add or drop a device below
    // this one.
    static bool TreeMayChange(Common::shared_ptr<Core::Device> device, void* userData, const std::string& idList);
    // The callbacks' device total, kept up to date by counting again only what may have
    // changed since the last one, so that a walk costs no count of the whole tree per device.
    int ReenumerationDeviceCount(const std::string& idList);
    // Whether the device hangs below the root (or is the root).
    static bool IsBelow(Common::shared_ptr<Core::Device> device, const Common::shared_ptr<Core::Device>& root);

    // The library's device tree; the generator reports on it.
    static Common::shared_ptr<Core::Device> RootDevice();

    Common::shared_ptr<Core::Device> m_pCurrentDevice;
    PropertyPtr m_pMessageParent;
    KRUStateReporter* m_pStateReporter;
    int m_controllerVisits;
    int m_stepIndex;
    int m_stepCount;
    int m_deviceCount;
    int m_deviceIndex;
    std::string m_stepText;
    std::string m_deviceText;
    std::string m_versionName;
    std::string m_versionValue;
    bool m_ssdFlag;
    bool m_treeCountValid;
    int m_treeCount;
    Common::shared_ptr<Core::Device> m_changingDevice;
    int m_changingCount;
    Common::set<std::string> m_reportedKinds;
    Common::set<std::string> m_wearGaugeKinds;
    Common::set<std::string> m_wearGaugeTreeKinds;
    // The walk's lookup of associated devices; null outside a walk.
    Common::shared_ptr<DeviceLookup> m_deviceLookup;
    // The walk's titles of dumped structures' and members' names: every device repeats the
    // same few hundred.
    std::unordered_map<std::string, std::string> m_structureTitles;
    std::unordered_map<std::string, std::string> m_memberTitles;
    // The walk's report keys of the attribute names and node kinds that dumped fields carry.
    std::unordered_map<std::string, std::string> m_displayNames;
    // The conversion's draft of a node's attributes, reused from node to node.
    AttributeDraft m_draft;

    CReportGenerator(const CReportGenerator&) = delete;
    CReportGenerator& operator=(const CReportGenerator&) = delete;

private:
    // A walk's index and titles, made once for all the devices a run collects; BeginWalk is
    // false when a walk has begun already (its caller then leaves the ending to that walk's).
    bool BeginWalk();
    void EndWalk();
    // Calls the reporter with the progress members; true without a reporter.
    bool ReportProgress();
    bool ReportProgressAt(unsigned deviceIndex);
    // Step 7 of the walk: the device node from the diagnostic result; null when it held none.
    PropertyPtr BuildDeviceNode(Common::shared_ptr<Core::Device> device, bool ssdDrive, bool& keepGoing);
    void AddConfigurationData(Common::shared_ptr<Core::Device> device, PropertyPtr node, bool& keepGoing);
    // GetDisplayName of an attribute name or node kind, through the walk's keys.
    const std::string& DisplayName(const std::string& name);
    // GetDisplayValue of a node's name attribute, through the walk's titles.
    const std::string& NameTitle(const std::string& name, const std::string& kind);
    PropertyPtr BuildPlainDeviceNode(Common::shared_ptr<Core::Device> device, const std::string& deviceType);
    PropertyPtr AddErrorsNode(Common::shared_ptr<Core::Device> device, PropertyPtr node);
    void CollectDevice(Common::shared_ptr<Core::Device> device, PropertyPtr parent, bool consoleFlag, bool ssdFlag);
    void WalkChildren(Common::shared_ptr<Core::Device> device, PropertyPtr parent, bool ssdFlag);
};

// Whether the device's unique id is one of the items of the comma-separated id list (an
// empty list lists every device).
bool IsListed(const std::string& idList, const std::string& uniqueId);

} // namespace YLMSDL_PRIVATE
