#pragma once

#include "commands/transports/TransportInstallation.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "emulator/devices/DeviceModels.h"
#include "emulator/server/ScopedEmulatedServer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A bundled (or given) machine on the emulated server, with the program's whole stack above it:
// the operations registered as at start-up, the device kinds' transports through the reply cache
// and the operating-system layer down to the emulated kernel and the device models. The tree
// starts at a module root of its own.
namespace DiscoveryTest {

struct MachineOptions {
    std::string machine;
    std::string faults;
    bool hostile = false;
    std::optional<unsigned> commandMs = std::nullopt; // every command's time instead of the machine's
};

// What the process keeps once it has read it from a machine (the system ROM's library, the
// boot-controller and boot-device orders), forgotten when a machine comes and again before it
// goes: each machine gives its own answers, whatever machine a test before it installed.
class ScopedBootTables {
public:
    ScopedBootTables() { forget(); }
    ~ScopedBootTables() { forget(); }
    ScopedBootTables(const ScopedBootTables&) = delete;
    ScopedBootTables& operator=(const ScopedBootTables&) = delete;

private:
    static void forget();
};

class DiscoveryServer {
public:
    explicit DiscoveryServer(const MachineOptions& options);
    explicit DiscoveryServer(const std::string& machine) : DiscoveryServer(MachineOptions{machine, "", false}) {}

    bool started() const { return m_server.started(); }
    const std::string& error() const { return m_server.error(); }
    Emu::EmulatedServer& server() { return m_server.server(); }
    Emu::DeviceModels& models() { return **m_models; }

    Common::shared_ptr<Core::Device> root() { return m_root; }
    // A full re-enumeration from the root; the results of the operations that did not succeed,
    // each as "operation on key: attributes".
    std::string reenumerate();
    // A re-enumeration started at one device of the tree.
    std::string reenumerate(Common::shared_ptr<Core::Device> device);

    // The first device of the tree with that key, or null.
    Common::shared_ptr<Core::Device> find(const std::string& key);
    // What strict mode refuses: requests nothing answered, handles left open.
    std::string strictProblems();
    // The CDBs of the commands the kernel's log holds, in order, as hex text.
    std::vector<std::string> cdbs();

private:
    std::shared_ptr<std::shared_ptr<Emu::DeviceModels>> m_models;
    Emu::ScopedEmulatedServer m_server;
    // After the server: the library is closed while the machine that offered it is installed.
    ScopedBootTables m_bootTables;
    Transports::ScopedCommandTransports m_transports;
    Common::shared_ptr<Core::Device> m_root;
};

// A result that did not succeed as "operation on key: attributes".
std::string failureText(const Core::OperationReturn& result);

// How many of the CDBs start with the hex text.
unsigned countStarting(const std::vector<std::string>& cdbs, const std::string& prefix);

// The tree below a device as text: one element per device with its key, one line per
// attribute, children nested and indented, in key order (the order in which the operating
// system lists adapters and partitions is not promised). Bytes outside printable ASCII, the
// backslash and the quote are written as \xNN.
std::string treeText(Core::Device& device);

// The golden file of a name under tests/fixtures/discovery-trees; written instead of compared
// when QV_UPDATE_GOLDEN is set. Returns the difference as a message, empty when equal.
std::string compareWithGolden(const std::string& name, const std::string& text);

} // namespace DiscoveryTest
