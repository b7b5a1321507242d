/*
 * Turns a machine file into a running emulated server. start loads the machine, creates the
 * virtual clock and merges the machine's fault rules with those from the options. build then
 * writes the file tree under a root directory and binds each generated node to a device wrapped in
 * a fault layer, which it registers with the kernel. Finally start stacks the rooted file system,
 * the /dev overlay, the faulting device I/O and the library loader into the platform. Presence
 * changes move a device's tree entries into a stash under the root and remove or re-add its kernel
 * nodes.
 */
#include "emulator/server/EmulatedServer.h"

#include "emulator/devices/DeviceModels.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "emulator/machine/Loader.h"
#include "emulator/machine/MachineReader.h"
#include "emulator/tree/HostFiles.h"
#include "structures/StructureProxy.h"
#include "structures/StructureRegistry.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Emu {

namespace {

// nftw callback for deleting a temporary root. With FTW_DEPTH a directory's contents come before
// the directory itself, so std::remove can delete each entry in turn. Returning 0 keeps the walk
// going even when a removal fails.
int removeEntry(const char* path, const struct stat*, int, FTW*)
{
    std::remove(path);
    return 0;
}

std::string temporaryRoot()
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the trailing XXXXXX in place, so on success the pattern string is the new
    // directory's path. An empty TMPDIR counts as unset and falls back to /tmp. The result is
    // empty when mkdtemp fails.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvemu.XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : "";
}

bool isJson(const std::string& text)
{
    // Text whose first non-blank character is [ or { is taken as inline JSON, and loadFaults reads
    // anything else as a file path. For example, "  {...}" is JSON and "rules.json" is a path.
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (text[first] == '[' || text[first] == '{');
}

// A rule that sets reply members names members the structure registry knows.
bool checkSetMembers(const std::vector<Model::FaultRule>& rules, const std::string& source, std::string& error)
{
    for (size_t i = 0; i < rules.size(); ++i)
        for (const auto& member : rules[i].action.set) {
            // Each set key is "Structure.member": the part before the first dot names the
            // structure and the rest names the member. A member the registry does not know reports
            // size 0.
            const size_t dot = member.first.find('.');
            std::string type;
            uint32_t size = 0, offset = 0;
            bool structure = false;
            StructureProxy(member.first.substr(0, dot)).getMemberInfo(member.first.substr(dot + 1), type, size, offset,
                                                                      structure);
            if (size == 0) {
                // For example, rule 2 setting an unknown "S.m" in source src gives "src:
                // faults[2].set.S.m: no structure member of that name".
                error = source + ": faults[" + std::to_string(i) + "].set." + member.first +
                        ": no structure member of that name";
                return false;
            }
        }
    return true;
}

} // namespace

std::string machinePath(const std::string& machine, const std::string& machinesDirectory)
{
    // A name with a slash or ending in .json is already a path and passes unchanged. For example,
    // "dir/demo" and "x.json" stay as they are, while "demo" becomes <directory>/demo.json. The
    // exact name ".json" (size 5) counts as a name.
    if (machine.find('/') != std::string::npos || (machine.size() > 5 && machine.substr(machine.size() - 5) == ".json"))
        return machine;
    // An empty directory falls back to the compiled-in QV_EMU_MACHINES_DIR.
    return (machinesDirectory.empty() ? std::string(QV_EMU_MACHINES_DIR) : machinesDirectory) + "/" + machine + ".json";
}

bool serverOptionsFromEnvironment(ServerOptions& options, std::string& error)
{
    // Unset variables read as empty strings, so an unset variable and an empty one mean the same.
    auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string(text != nullptr ? text : "");
    };
    options.machine = value("QVYLM_EMU_MACHINE");
    options.faults = value("QVYLM_EMU_FAULTS");
    options.logPath = value("QVYLM_EMU_LOG");
    options.root = value("QVYLM_EMU_ROOT");
    if (options.machine.empty()) {
        error = "QVYLM_EMU_MACHINE names no machine";
        return false;
    }
    const std::string time = value("QVYLM_EMU_TIME");
    time_t start = 0;
    // Without QVYLM_EMU_TIME, start stays unset, and start() then uses the machine's own start
    // time.
    if (!time.empty()) {
        if (!MachineReader::parseUtc(time, start)) {
            error = "QVYLM_EMU_TIME: expected a UTC time such as \"2024-05-01T10:00:00Z\"";
            return false;
        }
        options.start = start;
    }
    return true;
}

EmulatedServer::EmulatedServer() = default;

EmulatedServer::~EmulatedServer()
{
    // Both callbacks capture a raw pointer to m_log, so they are detached before the members,
    // m_log included, are destroyed.
    m_kernel.observe(nullptr);
    m_faults.onFiring(nullptr);
    // Only a root this server created is removed. FTW_PHYS keeps the walk from following links out
    // of the tree, and 16 caps the descriptors nftw holds open.
    if (m_temporaryRoot && !m_root.empty())
        nftw(m_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool EmulatedServer::loadFaults(const ServerOptions& options, std::string& error)
{
    // The machine file's rules come first and the options' rules are appended after them. Both
    // lists are checked before any rule reaches the engine, so a rejected rule leaves the engine
    // empty.
    std::vector<Model::FaultRule> rules = m_machine.faults;
    if (!checkSetMembers(rules, m_machine.source, error))
        return false;
    if (!options.faults.empty()) {
        std::string text = options.faults;
        std::string source = "QVYLM_EMU_FAULTS";
        if (!isJson(text)) {
            std::ifstream in(options.faults, std::ios::binary);
            std::stringstream all;
            all << in.rdbuf();
            // Reading first and then testing the stream means a missing or unreadable file fails
            // here, before any parsing.
            if (!in) {
                error = options.faults + ": (top): cannot read the faults file";
                return false;
            }
            text = all.str();
            // Errors from a file name that file, while inline text is named after the environment
            // variable.
            source = options.faults;
        }
        std::vector<Model::FaultRule> extra;
        if (!parseFaultText(text, source, extra, error) || !checkSetMembers(extra, source, error))
            return false;
        rules.insert(rules.end(), extra.begin(), extra.end());
    }
    for (const auto& rule : rules)
        m_faults.add(rule);
    return true;
}

FaultingTarget::Context EmulatedServer::faultContext()
{
    // Each fault layer gets references to the server's engine, clock and device names, plus a
    // callback into setPresence, so a firing rule can make devices vanish or appear. m_clock and
    // m_names must exist before the first bind.
    return FaultingTarget::Context{m_faults, *m_clock, *m_names,
                                   [this](const std::string& id, bool present) { setPresence(id, present); },
                                   m_machine.commandTimes};
}

void EmulatedServer::bind(const NodeSpec& node, const TargetProvider& targets)
{
    // The provider may return null. A memory-role node then gets a scripted target holding the
    // BIOS image at its physical address. Other nodes keep a null device behind their fault layer.
    std::shared_ptr<Target> device = targets ? targets(node, m_machine) : nullptr;
    if (device == nullptr && node.role == "memory")
        device = std::make_shared<ScriptedTarget>(
            ScriptedTarget().memoryAt(BIOS_IMAGE_ADDRESS, biosImage(m_machine.host)));
    // The raw device is kept by path for target(), while the kernel and m_nodes hold the fault
    // layer around it. setPresence re-adds nodes from m_nodes.
    m_devicesByNode[node.path] = device;
    auto layered = std::make_shared<FaultingTarget>(device, node, faultContext());
    m_nodes[node.path] = {node, layered};
    m_kernel.addNode(node.path, node.kind, layered, node.major, node.minor);
}

bool EmulatedServer::build(const ServerOptions& options, std::string& error)
{
    m_root = options.root;
    // An empty root option means a temporary directory that the destructor removes. A given root
    // is created if needed and kept afterwards.
    m_temporaryRoot = m_root.empty();
    if (m_temporaryRoot)
        m_root = temporaryRoot();
    else
        mkdir(m_root.c_str(), 0755);
    TreeOptions treeOptions;
    treeOptions.agentLibrary = QV_EMU_AGENT_LIBRARY;
    treeOptions.agentLibraryThreeArguments = QV_EMU_AGENT_LIBRARY_THREE_ARGUMENTS;
    m_tree = generateTree(m_machine, m_root, treeOptions);
    if (!m_tree.ok) {
        error = m_tree.error;
        return false;
    }
    // Names must exist before binding, since every fault context dereferences m_names.
    m_names.reset(new DeviceNames(m_machine));
    const TargetProvider targets = options.targets ? options.targets : TargetProvider(deviceTargets());
    for (const NodeSpec& node : m_tree.nodes)
        bind(node, targets);
    if (m_tree.aac.major != 0) {
        // aacraid minors are made on demand when the kernel asks this factory. The owner is the
        // controller mapped to the minor, or empty, and an empty owner skips the provider so the
        // layer wraps a null device. These targets are not recorded in m_nodes or m_devicesByNode,
        // so target() cannot find them and setPresence does not touch them.
        m_kernel.registerMajor(m_tree.aac.major, NodeKind::Aacraid, [this, targets](unsigned minor) {
            auto controller = m_tree.aac.controllers.find(minor);
            NodeSpec node{"/dev/aac" + std::to_string(minor), NodeKind::Aacraid, m_tree.aac.major, minor, "controller",
                          controller != m_tree.aac.controllers.end() ? controller->second : "", ""};
            std::shared_ptr<Target> device = targets && !node.owner.empty() ? targets(node, m_machine) : nullptr;
            return std::shared_ptr<Target>(std::make_shared<FaultingTarget>(device, node, faultContext()));
        });
    }
    return true;
}

bool EmulatedServer::start(const ServerOptions& options, std::string& error)
{
    if (m_platform != nullptr) {
        error = "the server has started already";
        return false;
    }
    LoadOptions load;
    load.allowHostile = options.allowHostile;
    if (!loadMachineFile(machinePath(options.machine, options.machinesDirectory), load, m_machine, error))
        return false;
    // A fixed per-command time replaces the machine's command times.
    if (options.commandMs)
        m_machine.commandTimes = Model::CommandTimes{*options.commandMs, {}};
    // The clock must exist before build, since each bound node's fault context dereferences it.
    m_clock.reset(new VirtualClock(options.start ? *options.start : m_machine.start));
    Interface::CommandMod::initialize(false);
    // Fault rules are checked before the tree is written, so a rejected rule fails start before
    // build touches the root.
    if (!loadFaults(options, error) || !build(options, error))
        return false;
    if (!options.logPath.empty()) {
        m_log.reset(new JsonCommandLog(options.logPath, *m_clock));
        if (!m_log->isOpen()) {
            error = options.logPath + ": cannot write the command log";
            return false;
        }
        // The log callbacks capture this raw pointer; the destructor clears them before m_log
        // goes.
        JsonCommandLog* log = m_log.get();
        m_kernel.logReplies(true);
        m_kernel.observe([log](const LogEntry& entry) { log->entry(entry); });
        m_faults.onFiring([log](const FaultEvent& event, const FaultEngine::Firing& firing) { log->firing(event, firing); });
    }
    m_files.reset(new Platform::RootedFileSystem(m_root));
    // The tree changes only through the program's calls and moveEntries, which forget.
    m_files->keepLookups();
    m_overlay.reset(new DevOverlay(*m_files, m_kernel));
    m_devices.reset(new FaultingDeviceIo(
        m_kernel, m_faults, *m_clock,
        [this](const std::string& path) {
            auto node = m_nodes.find(path);
            return node != m_nodes.end() ? m_names->ofNode(node->second.first) : std::vector<std::string>();
        },
        [this](const std::string& id, bool present) { setPresence(id, present); }));
    m_libraries.reset(new Platform::LinuxSharedLibraries(*m_files));
    // Set last, so being non-null marks a completed start, which the check at the top of start
    // tests.
    m_platform.reset(new Platform::Machine{*m_overlay, *m_devices, *m_libraries});
    return true;
}

std::shared_ptr<Target> EmulatedServer::target(const std::string& nodePath) const
{
    auto found = m_devicesByNode.find(nodePath);
    // Null for an unknown path, and also for a bound node whose provider gave no device.
    return found != m_devicesByNode.end() ? found->second : nullptr;
}

// Moves a device's tree entries into /.vanished under the root, or back.
void EmulatedServer::moveEntries(const std::string& device, bool back)
{
    // A device without tree entries has nothing to move, and then the lookup cache is left as it
    // is.
    auto entries = m_tree.entries.find(device);
    if (entries == m_tree.entries.end())
        return;
    for (const std::string& path : entries->second) {
        // For example, with root /r and entry /dev/sdb, vanishing moves /r/dev/sdb to
        // /r/.vanished/dev/sdb, and appearing moves it back.
        const std::string inTree = m_root + path;
        const std::string stashed = m_root + "/.vanished" + path;
        const std::string& from = back ? stashed : inTree;
        const std::string& to = back ? inTree : stashed;
        struct stat status;
        // lstat checks the entry itself rather than a link's target, so a dangling link still
        // moves. An entry already gone is skipped.
        if (lstat(from.c_str(), &status) != 0)
            continue;
        // Creates each parent directory of the destination below the root, such as /r/.vanished
        // and then /r/.vanished/dev. Parents that already exist are left as they are.
        for (size_t slash = to.find('/', m_root.size() + 1); slash != std::string::npos; slash = to.find('/', slash + 1))
            mkdir(to.substr(0, slash).c_str(), 0755);
        std::rename(from.c_str(), to.c_str());
    }
    // The rooted file system caches lookups (keepLookups in start), so they must be dropped after
    // entries move. m_files may still be null here.
    if (m_files)
        m_files->forgetLookups();
}

void EmulatedServer::setPresence(const std::string& device, bool present)
{
    // Presence changes can come from callers and from fault callbacks, so the mutex is held across
    // the state change, the file moves and the kernel updates.
    std::lock_guard<std::mutex> lock(m_presenceMutex);
    // Nothing happens when the device is already in the requested state, so vanishing twice moves
    // files only once.
    if ((m_vanished.count(device) == 0) == present)
        return;
    if (present)
        m_vanished.erase(device);
    else
        m_vanished.insert(device);
    moveEntries(device, present);
    // A device without node paths only moves its tree entries. Otherwise each node is removed from
    // the kernel or re-added with the same fault-layer object kept in m_nodes.
    auto nodes = m_tree.nodePaths.find(device);
    if (nodes == m_tree.nodePaths.end())
        return;
    for (const std::string& path : nodes->second) {
        const auto found = m_nodes.find(path);
        if (found == m_nodes.end())
            continue;
        const auto& node = found->second;
        if (present)
            m_kernel.addNode(path, node.first.kind, node.second, node.first.major, node.first.minor);
        else
            m_kernel.removeNode(path);
    }
}

void EmulatedServer::vanish(const std::string& device)
{
    setPresence(device, false);
}

void EmulatedServer::appear(const std::string& device)
{
    setPresence(device, true);
}

bool EmulatedServer::present(const std::string& device) const
{
    std::lock_guard<std::mutex> lock(m_presenceMutex);
    // Any id not vanished counts as present, including ids the machine does not have.
    return m_vanished.count(device) == 0;
}

std::vector<std::string> EmulatedServer::strictProblems() const
{
    std::vector<std::string> problems;
    // Lists each request no device handled, then the count of open handles, such as "2 handles
    // left open".
    for (const LogEntry& entry : m_kernel.unhandled())
        problems.push_back("unhandled: " + entry.text());
    if (m_kernel.openHandles() != 0)
        problems.push_back(std::to_string(m_kernel.openHandles()) + " handles left open");
    return problems;
}

} // namespace Emu
