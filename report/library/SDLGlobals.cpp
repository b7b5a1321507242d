/*
 * Holds the library's single global state and the public calls that start the library, list
 * devices and manage the selection. Initialize starts the framework once and stores a refreshed
 * clone of the device tree in SDLGlobals. Each listing call re-enumerates the top level of that
 * tree, which refills the id index through RegisterTopLevelDevice. SelectDevice accepts only ids
 * in that index, so a listing must run before a device can be picked by id. SingleSelectedDevice
 * and SelectedIdList read the selection back for the report code, and ScopedLibraryState swaps the
 * whole state out for the length of a scope.
 */
#include "report/library/SDLGlobals.h"

#include <cstdio>

#include "commands/transports/TransportInstallation.h"
#include "common/DebugLog.h"
#include "common/OutputStreamToBuffer.h"
#include "common/OutputStreamToConsole.h"
#include "core/DeviceFactory.h"
#include "core/DeviceFinder.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/registration/ReportOperationLists.h"
#include "report/library/ConsoleMonitor.h"
#include "report/library/DeviceKinds.h"
#include "operations/DiscoverySettings.h"
#include "report/library/ReportLibrary.h"

namespace YLMSDL_PRIVATE {

// The one instance that every function of the library reads and changes; it has static storage, so
// its destructor runs at process exit.
_SDLGlobals SDLGlobals;

namespace {

// The listings' re-enumeration: discovery stops at the top-level devices, each of which is
// indexed by its unique id.
void ReenumerateTopLevel()
{
    ApplyCommandCacheSettings(SDLGlobals.m_root);
    YLMCOMMON::TopLevelReenumeratePredicateWithCallback predicate(SDLGlobals.m_root, RegisterTopLevelDevice);
    SDLGlobals.m_root->Reenumerate(predicate);
}

enum ClassCode { UnknownClass, KRUReportClass, SSDReportClass, AllDevicesClass, HasConsoleClass };

// Any string other than the four class names maps to UnknownClass, which makes the listing return
// nothing and the selection fail.
ClassCode ClassOf(const std::string& deviceClass)
{
    if (deviceClass == YLMSDL::SDLClassKRUReport)
        return KRUReportClass;
    if (deviceClass == YLMSDL::SDLClassSSDReport)
        return SSDReportClass;
    if (deviceClass == YLMSDL::SDLClassAllDevices)
        return AllDevicesClass;
    if (deviceClass == YLMSDL::SDLClassHasConsole)
        return HasConsoleClass;
    return UnknownClass;
}

std::string VersionText(const char* version)
{
    if (version)
        return version;
    char text[32];
    // When no version is given, this fixed four-part text is used instead.
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", 2, 40, 13, 0);
    return text;
}

} // namespace

_SDLGlobals::_SDLGlobals() : m_initialized(false) {}

// The monitor goes first: its thread may still use the tree.
_SDLGlobals::~_SDLGlobals()
{
    m_consoleMonitor = Common::shared_ptr<ConsoleMonitor>();
}

void _SDLGlobals::Initialize()
{
    // This is set before the framework comes up, so a later public Initialize returns at once even
    // if the tree could not be cloned.
    m_initialized = true;
    // Whoever starts the library (the program, or a caller of its functions alone) gets its
    // commands to the devices.
    Transports::installCommandTransports();
    enableReportOperations();
    enableDiagnosticOperations();
    Core::DeviceFactory factory;
    // The library works on its own clone of the factory's tree; if the clone is null, every
    // listing below returns nothing.
    m_root = Core::Device::CloneTree(factory.GetRoot());
    if (m_root)
        m_root->Refresh();
}

void RegisterTopLevelDevice(Common::shared_ptr<Core::Device> device)
{
    // Null devices are skipped, and a device whose id is already indexed replaces the earlier
    // entry; nothing removes entries here.
    if (device)
        SDLGlobals.m_deviceById[deviceUniqueId(*device)] = device;
}

void AppendConsoleText(void* buffer, const char* text, unsigned length)
{
    if (buffer && text)
        static_cast<Common::OutputStreamToBuffer*>(buffer)->write(text, length);
}

Common::shared_ptr<Core::Device> SingleSelectedDevice()
{
    // No selected id or several selected ids give null, and so does a single id that is missing
    // from the index.
    if (SDLGlobals.m_selectedIds.size() != 1)
        return Common::shared_ptr<Core::Device>();
    DeviceIndex::iterator entry = SDLGlobals.m_deviceById.lookup(SDLGlobals.m_selectedIds[0]);
    return entry == SDLGlobals.m_deviceById.end() ? Common::shared_ptr<Core::Device>() : entry->second;
}

std::string SelectedIdList()
{
    // The list is empty when nothing is selected; ids "a" and "b" give "a,b", with no separator at
    // either end.
    std::string list;
    for (Common::vector<std::string>::iterator id = SDLGlobals.m_selectedIds.begin();
         id != SDLGlobals.m_selectedIds.end(); ++id) {
        if (id != SDLGlobals.m_selectedIds.begin())
            list += ",";
        list += id->second;
    }
    return list;
}

Common::shared_ptr<Core::Device> CReportGenerator::RootDevice()
{
    // This is null until initialisation has cloned a tree, or under a ScopedLibraryState given a
    // null root.
    return SDLGlobals.m_root;
}

ScopedLibraryState::ScopedLibraryState(const Common::shared_ptr<Core::Device>& root)
    : m_initialized(SDLGlobals.m_initialized),
      m_root(SDLGlobals.m_root),
      m_selectedIds(SDLGlobals.m_selectedIds),
      m_deviceById(SDLGlobals.m_deviceById),
      m_consoleMonitor(SDLGlobals.m_consoleMonitor),
      m_versionName(SDLGlobals.m_report.m_generator.m_versionName),
      m_versionValue(SDLGlobals.m_report.m_generator.m_versionValue)
{
    // The library counts as initialised exactly when a tree is given; the version name and value
    // are saved but not reset, and the destructor restores them.
    SDLGlobals.m_initialized = static_cast<bool>(root);
    SDLGlobals.m_root = root;
    SDLGlobals.m_selectedIds.clear();
    SDLGlobals.m_deviceById.clear();
    SDLGlobals.m_consoleMonitor = Common::shared_ptr<ConsoleMonitor>();
}

ScopedLibraryState::~ScopedLibraryState()
{
    SDLGlobals.m_consoleMonitor = m_consoleMonitor;
    SDLGlobals.m_deviceById = m_deviceById;
    SDLGlobals.m_selectedIds = m_selectedIds;
    SDLGlobals.m_root = m_root;
    SDLGlobals.m_initialized = m_initialized;
    SDLGlobals.m_report.m_generator.m_versionName = m_versionName;
    SDLGlobals.m_report.m_generator.m_versionValue = m_versionValue;
}

} // namespace YLMSDL_PRIVATE

namespace YLMSDL {

using YLMSDL_PRIVATE::SDLGlobals;

const std::string SDLClassAllDevices = "SDLClassAllDevices";
const std::string SDLClassKRUReport = "SDLClassKRUReport";
const std::string SDLClassSSDReport = "SDLClassSSDReport";
const std::string SDLClassHasConsole = "SDLClassHasConsole";

int Initialize(bool verbose, bool keepControllerMask, bool applyDiscoverySettings, const char* version)
{
    // A second call changes nothing and still returns 1.
    if (SDLGlobals.m_initialized)
        return 1;
    SDLGlobals.Initialize();
    if (verbose)
        DebugLogAddSink(LOG_GENERAL,
                        Common::shared_ptr<Common::OutputStream>(new Common::OutputStreamToConsole()));
    // The controller mask goes on before the command cache, and only when discovery settings are
    // asked for; keepControllerMask skips the mask alone.
    if (applyDiscoverySettings) {
        if (!keepControllerMask)
            ApplyAllowedControllerMask(SDLGlobals.m_root);
        EnableCommandCache(SDLGlobals.m_root);
    }
    SDLGlobals.m_report.m_generator.m_versionName = "KRU Version";
    SDLGlobals.m_report.m_generator.m_versionValue = YLMSDL_PRIVATE::VersionText(version);
    return 1;
}

Common::vector<std::string> GetDeviceList(const std::string& deviceClass)
{
    Common::vector<std::string> ids;
    // Every known class gives the same list: the class only has to be recognised.
    if (YLMSDL_PRIVATE::ClassOf(deviceClass) == YLMSDL_PRIVATE::UnknownClass || !SDLGlobals.m_root)
        return ids;
    // Re-enumerating first refills the id index that SelectDevice later consults.
    YLMSDL_PRIVATE::ReenumerateTopLevel();
    Core::DeviceFinder finder(SDLGlobals.m_root);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                        YLMSDL_PRIVATE::Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Core::DeviceList controllers;
    finder.Find(controllers, Core::DeviceFinder::DIRECTION_DOWN);
    for (Core::DeviceList::iterator controller = controllers.begin(); controller != controllers.end(); ++controller)
        ids.push_back(YLMSDL_PRIVATE::deviceUniqueId(**controller));
    return ids;
}

int SelectAllDevices(const std::string& deviceClass)
{
    using namespace YLMSDL_PRIVATE;
    // The selection is cleared first, so an unknown class or a missing tree leaves nothing
    // selected.
    SDLGlobals.m_selectedIds.clear();
    const ClassCode code = ClassOf(deviceClass);
    if (code == UnknownClass || !SDLGlobals.m_root)
        return 0;
    ReenumerateTopLevel();
    // Only the root's direct children are considered; array and failed array controllers are taken
    // for every known class, and HBAs for all classes but HasConsoleClass.
    for (Core::DeviceList::iterator child = SDLGlobals.m_root->ChildrenBegin(); child != SDLGlobals.m_root->ChildrenEnd();
         ++child) {
        const std::string kind = deviceKind(**child);
        if (kind == Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || kind == Kind::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER ||
            (code != HasConsoleClass && kind == Kind::ATTR_VALUE_TYPE_HBA))
            SDLGlobals.m_selectedIds.push_back(deviceUniqueId(**child));
    }
    return 1;
}

bool SelectDevice(const std::string& uniqueId)
{
    // Only ids indexed by an earlier listing are accepted; an unknown id leaves the current
    // selection untouched.
    if (SDLGlobals.m_deviceById.lookup(uniqueId) == SDLGlobals.m_deviceById.end())
        return false;
    SDLGlobals.m_selectedIds.clear();
    // A successful call replaces the whole previous selection with this single id.
    SDLGlobals.m_selectedIds.push_back(uniqueId);
    return true;
}

void ClearSelection()
{
    SDLGlobals.m_selectedIds.clear();
}

} // namespace YLMSDL
