#pragma once

#include <string>

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/Vector.h"
#include "core/CloneConsumer.h"
#include "core/Device.h"
#include "report/library/ReportHelper.h"

namespace YLMSDL_PRIVATE {

class ConsoleMonitor;

typedef Common::map<std::string, Common::shared_ptr<Core::Device> > DeviceIndex;

// All of the library's state: its own copy of the device tree, the report helper, the
// selection, the index of top-level devices by unique id and the console monitor.
class _SDLGlobals : public Core::CloneConsumer {
public:
    _SDLGlobals();
    ~_SDLGlobals() override;

    // Brings the framework up and takes the library's refreshed copy of the device tree.
    void Initialize();

    bool m_initialized;
    Common::shared_ptr<Core::Device> m_root;
    SDReportHelper m_report;
    Common::vector<std::string> m_selectedIds;
    DeviceIndex m_deviceById;
    Common::shared_ptr<ConsoleMonitor> m_consoleMonitor;
};

extern _SDLGlobals SDLGlobals;

// The re-enumeration callback of the listings: indexes a device by its unique id.
void RegisterTopLevelDevice(Common::shared_ptr<Core::Device> device);

// The console-text callback of log capture: appends the text to the OutputStreamToBuffer that
// userData points to.
void AppendConsoleText(void* buffer, const char* text, unsigned length);

// The device of a selection of exactly one registered id; null otherwise.
Common::shared_ptr<Core::Device> SingleSelectedDevice();
// The selected ids joined by ",".
std::string SelectedIdList();

// Gives the library a state of its own for the lifetime of a scope: initialised on the given
// tree (or not initialised, with a null tree), nothing selected or indexed, no monitor. The
// state of before comes back at its end. For tests; install while no report runs.
class ScopedLibraryState {
public:
    explicit ScopedLibraryState(const Common::shared_ptr<Core::Device>& root);
    ~ScopedLibraryState();
    ScopedLibraryState(const ScopedLibraryState&) = delete;
    ScopedLibraryState& operator=(const ScopedLibraryState&) = delete;

private:
    bool m_initialized;
    Common::shared_ptr<Core::Device> m_root;
    Common::vector<std::string> m_selectedIds;
    DeviceIndex m_deviceById;
    Common::shared_ptr<ConsoleMonitor> m_consoleMonitor;
    std::string m_versionName;
    std::string m_versionValue;
};

} // namespace YLMSDL_PRIVATE
