/*
 * Runs the controller information read against an emulated machine and checks both the ordered
 * controller commands each run sends and the attributes it leaves on the controller. InfoCases
 * owns the emulated server and a scoped capability switch for the whole test. Its run() clears the
 * kernel log, performs one read in the given mode, and turns the logged ioctl requests into short
 * command strings. Each test picks a slot, and that slot's controller decides how far the sequence
 * gets: slot 1 sends the full list, and the other slots cut it short at different points.
 */
#include "ControllerInfoSupport.h"

#include "core/OperationContext.h"
#include "identity/CapabilityMask.h"
#include "operations/BusRescanSwitches.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "tests/operations/discovery/DiscoveryServer.h"

// The driver of the controller information read on an emulated machine with one controller per
// path (tests/fixtures/controller-info/cases.json): the controller commands each run sends, in
// order, and how the run leaves the controller.

using namespace ControllerInfoTest;
using DiscoveryTest::DiscoveryServer;

namespace {

// Joins the test data directory macro with the controller-info fixture folder, so "cases.json"
// becomes <dir>/fixtures/controller-info/cases.json.
std::string machinePath(const std::string& name)
{
    return std::string(QV_TEST_DATA_DIR) + "/fixtures/controller-info/" + name;
}

// A controller command as "OP" or "OP/target" when it carries a target; any other request to
// the controller's node as "other".
std::vector<std::string> commandsOf(const std::vector<Emu::LogEntry>& log)
{
    std::vector<std::string> commands;
    for (const Emu::LogEntry& entry : log) {
        // Only ioctl entries are counted; any other operation in the log never appears in the
        // result.
        if (entry.op != "ioctl")
            continue;
        const std::string opcode = entry.get("bmic.opcode");
        const std::string target = entry.get("bmic.target");
        // An ioctl without a bmic.opcode becomes "other". An all-zero target is dropped, so opcode
        // 11 with target 00000000 gives "11", while opcode EE with target 00000001 gives
        // "EE/00000001".
        commands.push_back(opcode.empty() ? "other" : target == "00000000" ? opcode : opcode + "/" + target);
    }
    return commands;
}

// Drops the "other" entries and keeps the order, so tests compare controller commands only; all()
// still holds the full list.
std::vector<std::string> controllerCommands(const std::vector<std::string>& commands)
{
    std::vector<std::string> bmic;
    for (const std::string& command : commands)
        if (command != "other")
            bmic.push_back(command);
    return bmic;
}

class InfoCases {
public:
    // m_generic is declared before m_server, so the generic-controller switch is already on when
    // the server starts and re-enumerates, and it is restored only after the server is destroyed.
    InfoCases() : m_generic(Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport, true),
                  m_server(DiscoveryTest::MachineOptions{machinePath("cases.json"), "", false})
    {
        // A server that failed to start is reported but construction goes on; the tests then fail
        // on their own expectations.
        EXPECT_TRUE(m_server.started()) << m_server.error();
        m_server.reenumerate();
    }

    Schema::ArrayController& controller(const std::string& slot)
    {
        // Scans only the root's direct children, compares the slot attribute as text, and returns
        // the first match that is an ArrayController; other device types in the same slot are
        // skipped.
        for (Core::DeviceList::iterator it = m_server.root()->ChildrenBegin(); it != m_server.root()->ChildrenEnd(); ++it)
            if ((*it)->GetAttributeString("ATTR_NAME_SLOT") == slot)
                if (Schema::ArrayController* found = dynamic_cast<Schema::ArrayController*>(it->get()))
                    return *found;
        // On a miss the test is marked failed but keeps running, so a reference must still be
        // returned.
        ADD_FAILURE() << "no controller in slot " << slot;
        // One static placeholder serves every miss in the process, so attributes set on it by one
        // test remain for the next.
        static Schema::ArrayController none("", 0, 32, 128, "");
        return none;
    }

    // One run of the read on the controller in the slot; the commands it sent.
    std::vector<std::string> run(const std::string& slot, Core::OperationReturn& result, int mode = 1)
    {
        Schema::ArrayController& device = controller(slot);
        // Clearing just before the read leaves only this run's requests in the log, not those of
        // the enumeration or an earlier run.
        m_server.server().kernel().clearLog();
        // A new operation object for each run, so nothing carries from one run to the next through
        // the operation.
        Operations::ReadArrayControllerInfo operation;
        // The mode travels in the operation's context: 1 is the default run, and
        // TheBottomUpPassOnlyCounts passes 2.
        operation.setContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(mode)));
        result = operation.visit(device);
        // Stores every request for all(), then returns only the controller commands.
        m_all = commandsOf(m_server.server().kernel().log());
        return controllerCommands(m_all);
    }

    DiscoveryServer& server() { return m_server; }
    // Every request of the last run, controller commands and others.
    const std::vector<std::string>& all() const { return m_all; }

private:
    Interface::StorageMod::ScopedCapabilitySwitch m_generic;
    DiscoveryServer m_server;
    // Overwritten by each run() and empty until the first one.
    std::vector<std::string> m_all;
};

typedef std::vector<std::string> Commands;

// The state attribute is absent on a controller that ends OK and holds a reason when the run marks
// it.
const std::string STATE = "ATTR_NAME_CONTROLLER_STATE";

} // namespace

TEST(ReadArrayControllerInfoTest, APlainRunSendsEveryCommandOnce)
{
    InfoCases cases;
    Core::OperationReturn result;
    const Commands sent = cases.run("1", result);
    // With every command answered, each of these is sent once and in this order; the other tests
    // compare their shorter lists against this one.
    EXPECT_EQ((Commands{"11", "59", "50", "C1/00030000", "66", "C1", "64", "70", "72", "ED", "EE/00000001"}), sent);
    EXPECT_TRUE(result.IsSuccess());
    Schema::ArrayController& controller = cases.controller("1");
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", controller.GetAttributeString("ATTR_NAME_STATUS"));
    // A successful run leaves no state attribute at all rather than an OK value.
    EXPECT_FALSE(controller.HasAttribute(STATE));
    EXPECT_EQ("ATTR_VALUE_ADAPTER_TYPE_VELTRA", controller.GetAttributeString("ATTR_NAME_ADAPTER_TYPE"));
    EXPECT_EQ("Veltra Kestrin 2", controller.GetAttributeString("ATTR_NAME_MARKETING_NAME"));
    EXPECT_EQ("9800", controller.GetAttributeString("ATTR_NAME_CONTROLLER_CURRENT_POWER_MW"));
    EXPECT_EQ("30", controller.GetAttributeString("ATTR_NAME_MNP_DELAY"));
    EXPECT_EQ("ATTR_VALUE_CACHE_STATUS_OK", controller.GetAttributeString("ATTR_NAME_CACHE_STATUS"));
}

// The bottom-up pass identifies the controller and counts what lies below it, nothing more.
TEST(ReadArrayControllerInfoTest, TheBottomUpPassOnlyCounts)
{
    InfoCases cases;
    Core::OperationReturn result;
    // Mode 2 stops after the first command, yet it still sets the array and data drive counts.
    EXPECT_EQ((Commands{"11"}), cases.run("1", result, 2));
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_TRUE(cases.controller("1").HasAttribute("ATTR_NAME_ARRAY_COUNT"));
    EXPECT_TRUE(cases.controller("1").HasAttribute("ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT"));
}

TEST(ReadArrayControllerInfoTest, AControllerNoTableKnowsGetsNoFurtherCommand)
{
    InfoCases cases;
    Core::OperationReturn result;
    // The run still counts as a success, but the controller ends NOT_OK with generic name, family
    // and adapter type.
    EXPECT_EQ((Commands{"11"}), cases.run("2", result));
    EXPECT_TRUE(result.IsSuccess());
    Schema::ArrayController& controller = cases.controller("2");
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_NAME_GENERIC", controller.GetAttributeString("ATTR_NAME_CONTROLLER_NAME"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN", controller.GetAttributeString("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY"));
    EXPECT_EQ("ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER", controller.GetAttributeString("ATTR_NAME_ADAPTER_TYPE"));
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_OK", controller.GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED", controller.GetAttributeString(STATE));
}

TEST(ReadArrayControllerInfoTest, AnUnknownModeStopsBeforeTheLogicalDrives)
{
    InfoCases cases;
    Core::OperationReturn result;
    // Against slot 1, everything between 59 and the trailing ED, EE/00000001 pair is skipped; the
    // pair is still sent, and the power mode attribute is still set.
    EXPECT_EQ((Commands{"11", "59", "ED", "EE/00000001"}), cases.run("3", result));
    EXPECT_TRUE(result.IsSuccess());
    Schema::ArrayController& controller = cases.controller("3");
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", controller.GetAttributeString("ATTR_NAME_CONTROLLER_MODE"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE", controller.GetAttributeString(STATE));
    EXPECT_FALSE(controller.HasAttribute("ATTR_NAME_VOD_SUPPORTED"));
    EXPECT_TRUE(controller.HasAttribute("ATTR_NAME_POWER_MODE_SUPPORTED"));
}

// Firmware 2.04 of the listed models is marked and the run goes on.
TEST(ReadArrayControllerInfoTest, FirmwareThatMustBeUpgradedIsMarkedAndReadOn)
{
    InfoCases cases;
    Core::OperationReturn result;
    // Only 50 is absent compared with the slot 1 list; every later read is still sent.
    EXPECT_EQ((Commands{"11", "59", "C1/00030000", "66", "C1", "64", "70", "72", "ED", "EE/00000001"}), cases.run("4", result));
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_VOLKEN_204_FIRMWARE_NEEDS_UPGRADE", cases.controller("4").GetAttributeString(STATE));
}

TEST(ReadArrayControllerInfoTest, ANewerConfigurationToolStopsTheRun)
{
    InfoCases cases;
    Core::OperationReturn result;
    // After 50 the run goes straight to the trailing pair and still reports success.
    EXPECT_EQ((Commands{"11", "59", "50", "ED", "EE/00000001"}), cases.run("5", result));
    EXPECT_TRUE(result.IsSuccess());
    Schema::ArrayController& controller = cases.controller("5");
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION", controller.GetAttributeString(STATE));
    EXPECT_FALSE(controller.HasAttribute("ATTR_NAME_VOD_SUPPORTED"));
}

// A failed subsystem read fails the run: no later read is sent, the power builder still runs,
// and the controller ends marked.
TEST(ReadArrayControllerInfoTest, AFailedSubsystemReadMarksTheController)
{
    InfoCases cases;
    Core::OperationReturn result;
    // The run stops after 66 and jumps to the trailing pair; the operation returns failure and
    // carries the SCSI command status.
    EXPECT_EQ((Commands{"11", "59", "C1/00030000", "66", "ED", "EE/00000001"}), cases.run("6", result));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ("4", result.GetAttributeString("ATTR_NAME_SCSI_COMMAND_STATUS"));
    Schema::ArrayController& controller = cases.controller("6");
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_OK", controller.GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR", controller.GetAttributeString(STATE));
    // Cache status is never set, because its read comes after the failed one.
    EXPECT_FALSE(controller.HasAttribute("ATTR_NAME_CACHE_STATUS"));
    EXPECT_TRUE(controller.HasAttribute("ATTR_NAME_POWER_MODE_SUPPORTED"));
}

// The run asks for a rescan only while both bus-rescan switches are on; each run starts the
// controller over at OK.
TEST(ReadArrayControllerInfoTest, RescanSwitchesAndAFreshStart)
{
    InfoCases cases;
    Core::OperationReturn result;
    // Pre-marks the controller NOT_OK so the first run can show that it is reset to OK with no
    // state.
    cases.controller("1").SetNotOk("ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE");
    cases.run("1", result);
    const std::size_t withRescan = cases.all().size();
    EXPECT_FALSE(cases.controller("1").HasAttribute(STATE));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", cases.controller("1").GetAttributeString("ATTR_NAME_STATUS"));
    // Turns off only the second switch.
    setBusRescanSwitches(true, false);
    cases.run("1", result);
    // Sets both switches back on for later tests.
    setBusRescanSwitches(true, true);
    // The rescan request is not a controller command, so all() is compared: the run with one
    // switch off logs exactly one request fewer.
    EXPECT_EQ(withRescan, cases.all().size() + 1);
}
