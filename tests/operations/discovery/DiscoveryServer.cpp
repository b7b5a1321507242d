/*
 * Builds the test harness around an emulated server. A DiscoveryServer owns the emulated machine,
 * the boot tables, the transports and a module root of its own, and turns framework results into
 * text that tests can compare. Framework set-up happens once per process. Each server
 * re-enumerates its own tree, finds devices by key, and reports failed operations as "operation on
 * key: attributes" lines. treeText writes a tree in a fixed order with escaped values, and
 * compareWithGolden checks that text against fixture files or rewrites them.
 */
#include "DiscoveryServer.h"

#include "core/DeviceFinder.h"
#include "core/ModRoot.h"
#include "core/Module.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/registration/StorageRegistrations.h"
#include "sysmod/boot/BootOrder.h"
#include "sysmod/boot/BootUtils.h"
#include "sysmod/boot/SystemRomInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace DiscoveryTest {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;

// call_once makes module set-up and base registration run once per process, however many servers
// are made; later servers reuse them.
void bringUpFramework()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initializeDeviceModule(false, false);
        registerBaseOperations();
    });
}

// The targets receive the shared holder of the models, whose inner pointer is still empty at this
// point.
Emu::ServerOptions serverOptions(const MachineOptions& machine,
                                 const std::shared_ptr<std::shared_ptr<Emu::DeviceModels>>& models)
{
    Emu::ServerOptions options;
    options.machine = machine.machine;
    options.faults = machine.faults;
    options.allowHostile = machine.hostile;
    options.commandMs = machine.commandMs;
    options.targets = Emu::deviceTargets(models);
    return options;
}

// Example: a tab becomes \x09 and a quote becomes \x22. Bytes are read as unsigned, so 0x80 and
// above come out as \x80 to \xFF. hex[5] holds the four characters plus the terminator.
std::string escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '\\' || c == '"') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Writes one element per device, indented two spaces per level, with attributes in the map's
// iteration order. Children are then sorted by key, so the text does not depend on discovery
// order.
void writeDevice(Core::Device& device, unsigned depth, std::string& out)
{
    const std::string indent(2 * depth, ' ');
    const std::string type = device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    // A root's key counts the roots made in the process: the test's root has no fixed one.
    const bool root = depth == 0;
    out += indent + "<" + type + " key=\"" + (root ? std::string("root") : escaped(device.GetKey())) + "\">\n";
    // The root's unique id is left out, along with its key.
    for (Core::AttributeMap::const_iterator it = device.AttributesBegin(); it != device.AttributesEnd(); ++it)
        if (!root || it->first != Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID)
            out += indent + "  <Attribute " + it->first + "=\"" + escaped(it->second.GetText()) + "\" />\n";
    std::vector<std::pair<std::string, Core::Device*> > children;
    for (Core::DeviceList::iterator child = device.ChildrenBegin(); child != device.ChildrenEnd(); ++child)
        children.push_back(std::make_pair((*child)->GetKey(), child->get()));
    // Sorting the pairs orders them by key; the pointer only breaks ties between equal keys.
    std::sort(children.begin(), children.end());
    for (const auto& child : children)
        writeDevice(*child.second, depth + 1, out);
    out += indent + "</" + type + ">\n";
}

// A not-supported status counts as no failure; every status other than success adds one
// failureText line.
std::string failures(const Core::OperationReturnList& results)
{
    std::string text;
    for (Core::OperationReturnList::const_iterator it = results.begin(); it != results.end(); ++it) {
        const std::string status = it->GetAttributeString(Return::ATTR_NAME_STATUS);
        if (status != Return::ATTR_VALUE_STATUS_SUCCESS && status != Return::ATTR_VALUE_STATUS_NOT_SUPPORTED)
            text += failureText(*it);
    }
    return text;
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

void ScopedBootTables::forget()
{
    // Unloads the system ROM library and resets both boot orders, so the next read goes to
    // whichever machine is then installed.
    SystemRomInterface::instance().Unload();
    Core::SysMod::BootUtils::Reset();
    Core::SysMod::BootOrder::Reset();
}

// m_models is declared before m_server, so it is built first and can be handed to serverOptions.
// The framework is brought up only after all members exist.
DiscoveryServer::DiscoveryServer(const MachineOptions& options)
    : m_models(std::make_shared<std::shared_ptr<Emu::DeviceModels>>()),
      m_server(serverOptions(options, m_models)),
      m_root((new Schema::ModRoot())->GetSharedThis())
{
    bringUpFramework();
}

std::string DiscoveryServer::reenumerate()
{
    return reenumerate(m_root);
}

std::string DiscoveryServer::reenumerate(Common::shared_ptr<Core::Device> device)
{
    Core::Device::ReenumeratePredicate everything;
    // A default-constructed predicate is passed, and only the failed results are kept as text.
    return failures(device->Reenumerate(everything));
}

Common::shared_ptr<Core::Device> DiscoveryServer::find(const std::string& key)
{
    // The search starts at this server's root, so devices in other servers' trees are not found.
    Core::DeviceFinder finder(m_root);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, key);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

std::string failureText(const Core::OperationReturn& result)
{
    // Example: "OPERATION_DISCOVER_PORTS on AC:1825904017: ATTR_NAME_LOW_LEVEL_STATUS=5
    // ATTR_NAME_STATUS=...". The name and id head the line, the perform time is left out, and the
    // other attributes follow in map order.
    std::string text = result.GetAttributeString(Return::ATTR_NAME_OPERATION_NAME) + " on " +
                       result.GetAttributeString(Return::ATTR_NAME_UNIQUE_ID) + ":";
    for (Core::AttributeMap::const_iterator a = result.AttributesBegin(); a != result.AttributesEnd(); ++a)
        if (a->first != Return::ATTR_NAME_OPERATION_NAME && a->first != Return::ATTR_NAME_UNIQUE_ID &&
            a->first != Return::ATTR_NAME_PERFORM_TIME)
            text += " " + a->first + "=" + escaped(a->second.GetText());
    return text + "\n";
}

std::vector<std::string> DiscoveryServer::cdbs()
{
    std::vector<std::string> out;
    // Only log entries with a non-empty cdb field are kept, in log order.
    for (const Emu::LogEntry& entry : server().kernel().log())
        if (!entry.get("cdb").empty())
            out.push_back(entry.get("cdb"));
    return out;
}

unsigned countStarting(const std::vector<std::string>& cdbs, const std::string& prefix)
{
    unsigned count = 0;
    for (const std::string& cdb : cdbs)
        count += cdb.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

std::string DiscoveryServer::strictProblems()
{
    std::string problems;
    for (const std::string& problem : m_server->strictProblems())
        problems += problem + "\n";
    return problems;
}

std::string treeText(Core::Device& device)
{
    std::string text;
    writeDevice(device, 0, text);
    return text;
}

std::string compareWithGolden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(QV_TEST_DATA_DIR) + "/fixtures/discovery-trees/" + name;
    // Update mode writes the text and reports equality, so a run with QV_UPDATE_GOLDEN set cannot
    // fail on a difference.
    if (std::getenv("QV_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path) << text;
        return std::string();
    }
    const std::string golden = readFile(path);
    if (golden == text)
        return std::string();
    std::istringstream want(golden), got(text);
    std::string wantLine, gotLine;
    // Reports the first differing line, numbered from 1, with <end> for whichever side ran out.
    for (unsigned line = 1;; ++line) {
        const bool moreWanted = static_cast<bool>(std::getline(want, wantLine));
        const bool moreGot = static_cast<bool>(std::getline(got, gotLine));
        if (!moreWanted && !moreGot)
            break;
        if (!moreWanted || !moreGot || wantLine != gotLine)
            return path + ":" + std::to_string(line) + ": expected \"" + (moreWanted ? wantLine : "<end>") +
                   "\", got \"" + (moreGot ? gotLine : "<end>") + "\"";
    }
    // Reached when every line matches yet the texts differ. For example, golden "a\n" against text
    // "a" gives the same lines from getline.
    return path + ": differs";
}

} // namespace DiscoveryTest
