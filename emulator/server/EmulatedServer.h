#pragma once

#include "emulator/faults/DeviceNames.h"
#include "emulator/faults/FaultEngine.h"
#include "emulator/faults/FaultingDeviceIo.h"
#include "emulator/faults/VirtualClock.h"
#include "emulator/kernel/DevOverlay.h"
#include "emulator/kernel/Kernel.h"
#include "emulator/log/CommandLog.h"
#include "emulator/machine/Model.h"
#include "emulator/tree/TreeGenerator.h"
#include "sysmod/platform/LinuxPlatform.h"
#include "sysmod/platform/RootedFileSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Emu {

// What answers behind a node of the machine: the device models build it from the node and the
// machine. Null leaves the node without a device: every request gets the strict answer.
typedef std::function<std::shared_ptr<Target>(const NodeSpec& node, const Model::Machine& machine)> TargetProvider;

struct ServerOptions {
    std::string machine;           // a bundled machine's name ("demo"), or a machine file's path
    std::string machinesDirectory; // where bundled machines are; empty: the project's tests/machines
    std::string faults;            // fault rules: JSON text, or the path of a file holding it
    std::string logPath;           // the command log as JSON lines; empty: none
    std::string root;              // where to build the tree, kept afterwards; empty: a temporary
                                   // directory removed with the server
    std::optional<time_t> start;   // instead of the machine's start time
    std::optional<unsigned> commandMs; // every command's time instead of the machine's, for a
                                       // test that counts the program's own waits
    bool allowHostile = false;     // a machine marked hostile loads only with this
    TargetProvider targets;        // empty: the machine's device models (deviceTargets)
};

// An emulated server: a machine file made into a file tree, a kernel with the machine's device
// nodes, fault rules and a virtual clock, behind the seam's interfaces. Install its platform()
// and clock() (ScopedEmulatedServer for a test, installEmulatedServer for a program).
class EmulatedServer {
public:
    EmulatedServer();
    ~EmulatedServer();
    EmulatedServer(const EmulatedServer&) = delete;
    EmulatedServer& operator=(const EmulatedServer&) = delete;

    // Loads and validates the machine and the fault rules, builds the tree and the nodes. Once.
    bool start(const ServerOptions& options, std::string& error);

    Platform::Machine& platform() { return *m_platform; }
    VirtualClock& clock() { return *m_clock; }
    Kernel& kernel() { return m_kernel; }
    FaultEngine& faults() { return m_faults; }
    const Model::Machine& machine() const { return m_machine; }
    const GeneratedTree& tree() const { return m_tree; }
    const std::string& root() const { return m_root; }
    // The device behind a node, as the provider built it (without the fault layer).
    std::shared_ptr<Target> target(const std::string& nodePath) const;

    // A device (any model id, "c0/ld:1" included) goes: its tree entries and device nodes leave
    // the machine, and present() says so to the device models. appear() brings them back.
    void vanish(const std::string& device);
    void appear(const std::string& device);
    bool present(const std::string& device) const;

    // What strict mode refuses: requests no device handled, and handles left open.
    std::vector<std::string> strictProblems() const;

private:
    bool loadFaults(const ServerOptions& options, std::string& error);
    bool build(const ServerOptions& options, std::string& error);
    // What the fault layer before each node's device works with.
    FaultingTarget::Context faultContext();
    void bind(const NodeSpec& node, const TargetProvider& targets);
    void moveEntries(const std::string& device, bool back);
    void setPresence(const std::string& device, bool present);

    Model::Machine m_machine;
    GeneratedTree m_tree;
    std::string m_root;
    bool m_temporaryRoot = false;
    Kernel m_kernel;
    FaultEngine m_faults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<DeviceNames> m_names;
    std::unique_ptr<Platform::RootedFileSystem> m_files;
    std::unique_ptr<DevOverlay> m_overlay;
    std::unique_ptr<FaultingDeviceIo> m_devices;
    std::unique_ptr<Platform::LinuxSharedLibraries> m_libraries;
    std::unique_ptr<Platform::Machine> m_platform;
    std::unique_ptr<JsonCommandLog> m_log;
    std::map<std::string, std::pair<NodeSpec, std::shared_ptr<Target>>> m_nodes; // path: node, its fault layer
    std::map<std::string, std::shared_ptr<Target>> m_devicesByNode;
    mutable std::mutex m_presenceMutex;
    std::set<std::string> m_vanished;
};

// The bundled machine file of a name, or the name itself when it is a path.
std::string machinePath(const std::string& machine, const std::string& machinesDirectory);

// The options a program takes from its environment: QVYLM_EMU_MACHINE (required),
// QVYLM_EMU_FAULTS, QVYLM_EMU_LOG, QVYLM_EMU_ROOT and QVYLM_EMU_TIME (UTC, as a machine
// file's start). False with a message when the machine is missing or the time malformed.
bool serverOptionsFromEnvironment(ServerOptions& options, std::string& error);

} // namespace Emu
