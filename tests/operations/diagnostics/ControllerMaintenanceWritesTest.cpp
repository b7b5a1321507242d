/*
 * Runs the diagnostic module's controller writes and the PMS sample read against a CommandMachine
 * whose controller answers 10-byte CDBs with replies chosen by the opcode at byte 6. Each case
 * scripts replies with answer() and clears the kernel log so cdbs() holds only its own sends. It
 * then passes arguments through run(), which visits the fixture's controller. Results are checked
 * by their status, reason, argument-name and sense attributes and by the exact CDBs sent. The last
 * test applies the availability filters to controller attributes alone.
 */
#include <gtest/gtest.h>

#include "core/FilterReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/diagnostics/ControllerMaintenanceWrites.h"
#include "operations/diagnostics/ReadPMSData.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/commands/transports/CommandMachine.h"

#include <string>
#include <utility>
#include <vector>

using namespace TransportTest;

// The controller writes of the diagnostic module and the sample's arguments, against a
// scripted controller: what each sends, and what a refusal leaves in the result.

namespace {

namespace Diag = Interface::DiagnosticMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;

typedef std::vector<std::pair<const char*, std::string>> Arguments;

// Status 0x02 (CHECK CONDITION) with fixed-format sense data: response code 0x70, the key at byte
// 2, additional length 10 at byte 7 and the additional sense code at byte 12. So refusal(5, 0x24)
// carries code 0x24, which the rescan test reads back as the decimal text "36".
Emu::ScsiReply refusal(std::uint8_t key, std::uint8_t asc)
{
    Emu::ScsiReply reply;
    reply.status = 0x02;
    reply.sense = {0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, asc, 0x00};
    return reply;
}

class ControllerWritesTest : public ::testing::Test {
protected:
    // tree is declared before controller, so it is built first and tree.root exists when
    // addController runs.
    ControllerWritesTest() : controller(addController(tree.root)) {}

    // Answers the opcodes with the replies given, any other with success and no data.
    void answer(const std::vector<std::pair<std::uint8_t, Emu::ScsiReply>>& replies)
    {
        // The replies are captured by value, so the handler outlives the caller's temporary list.
        machine.replaceController()->onScsi([replies](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
            if (request.cdb.size() != 10)
                return false;
            reply = Emu::ScsiReply();
            // There is no break on a match: for an opcode listed twice, the last pair wins.
            for (const auto& r : replies)
                if (request.cdb[6] == r.first)
                    reply = r.second;
            return true;
        });
    }

    Core::OperationReturn run(Core::DeviceOperation& operation, const Arguments& arguments)
    {
        for (const auto& argument : arguments)
            operation.addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY, Core::Attribute(argument.first, Core::AttributeValue(argument.second))));
        return operation.visit(*controller);
    }

    // Keeps the text after each logged send's last space, which is the CDB in hexadecimal, e.g.
    // "270000000000A7000000". With no space, rfind gives npos and npos + 1 wraps to 0, so the
    // whole line is kept.
    std::vector<std::string> cdbs() const
    {
        std::vector<std::string> found;
        for (const std::string& send : machine.sends())
            found.push_back(send.substr(send.rfind(' ') + 1));
        return found;
    }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    SchemaTest::DevicePtr controller;
};

TEST_F(ControllerWritesTest, StartingMonitoringThatRunsAlreadySaysSo)
{
    // Each row gives the state text, the reply both opcodes get, the expected status (nullptr:
    // only a failure is checked), the reason and the one CDB. Enable goes out as opcode 0xA7 and
    // disable as 0xA9. On enable, code 0x20 gives the already-enabled reason and 0x24 a
    // not-supported one. On disable, 0x24 gives a failure with no reason, and a lower-case state
    // is rejected before any send.
    const struct {
        const char* state;
        Emu::ScsiReply reply;
        const char* status;
        const char* reason; // nullptr: none
        const char* cdb;    // nullptr: nothing sent
    } rows[] = {
        {"ATTR_VALUE_PMS_STATE_ENABLED", Emu::ScsiReply(), Return::ATTR_VALUE_STATUS_SUCCESS, nullptr, "270000000000A7000000"},
        {"ATTR_VALUE_PMS_STATE_ENABLED", refusal(5, 0x20), nullptr, Diag::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED,
         "270000000000A7000000"},
        {"ATTR_VALUE_PMS_STATE_ENABLED", refusal(5, 0x24), nullptr, "ATTR_VALUE_STATUS_NOT_SUPPORTED", "270000000000A7000000"},
        {"ATTR_VALUE_PMS_STATE_DISABLED", refusal(5, 0x24), nullptr, nullptr, "270000000000A9000000"},
        {"ATTR_VALUE_PMS_STATE_DISABLED", Emu::ScsiReply(), Return::ATTR_VALUE_STATUS_SUCCESS, nullptr, "270000000000A9000000"},
        {"attr_value_pms_state_enabled", Emu::ScsiReply(), Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        // Both opcodes get the row's reply, so either state meets it.
        answer({{0xA7, row.reply}, {0xA9, row.reply}});
        // Cleared per row, so cdbs() shows this row's sends only.
        machine.kernel().clearLog();
        Operations::WriteSetPMSState operation;
        const Core::OperationReturn result = run(operation, {{Diag::ATTR_NAME_PMS_STATE, row.state}});
        if (row.status != nullptr) {
            EXPECT_EQ(row.status, result.GetAttributeString(Return::ATTR_NAME_STATUS)) << row.state;
        } else {
            EXPECT_FALSE(result.IsSuccess()) << row.state;
        }
        // Presence is checked both ways, so an unexpected reason fails the row too.
        EXPECT_EQ(row.reason != nullptr, result.HasAttribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON)) << row.state;
        if (row.reason != nullptr) {
            EXPECT_EQ(row.reason, result.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON));
        }
        EXPECT_EQ(row.cdb ? std::vector<std::string>{row.cdb} : std::vector<std::string>{}, cdbs()) << row.state;
    }
    Operations::WriteSetPMSState missing;
    EXPECT_EQ(Diag::ATTR_NAME_PMS_STATE, run(missing, {}).GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
}

// The pause and the resume go out in this order whatever the pause answered; a refused pause
// is reported rather than passed off as a rescan.
TEST_F(ControllerWritesTest, TheRescanAlwaysResumesAndReportsAFailedPause)
{
    // Adjacent literals join into one 20-digit CDB: the pause carries opcode 0x98 at byte 6 and
    // the resume 0x99.
    const std::vector<std::string> pair = {"270000000001980000" "00", "27000000000099000000"};
    answer({});
    machine.kernel().clearLog();
    Operations::WriteRescanPhysicalDrives rescan;
    EXPECT_TRUE(run(rescan, {}).IsSuccess());
    EXPECT_EQ(pair, cdbs());

    // Only the pause is refused; code 0x24 is 36 in decimal, and the resume must still go out.
    answer({{0x98, refusal(5, 0x24)}});
    machine.kernel().clearLog();
    const Core::OperationReturn result = run(rescan, {});
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ("36", result.GetAttributeString(Return::ATTR_NAME_SCSI_ASC));
    EXPECT_EQ(pair, cdbs());
}

TEST_F(ControllerWritesTest, CacheModuleRecoverySendsOneCommandAndReportsItsRefusal)
{
    answer({});
    machine.kernel().clearLog();
    Operations::WriteRecoverCacheModule recover;
    // An argument the operation does not use changes nothing: one CDB, opcode 0xC3, is sent.
    EXPECT_TRUE(run(recover, {{"ATTR_NAME_IGNORED", "x"}}).IsSuccess());
    EXPECT_EQ(std::vector<std::string>{"270000000000C3000000"}, cdbs());
    answer({{0xC3, refusal(5, 0x24)}});
    EXPECT_EQ("5", run(recover, {}).GetAttributeString(Return::ATTR_NAME_SCSI_SENSE_KEY));
}

TEST_F(ControllerWritesTest, SampleArgumentsAreCheckedInOrderAndSetTheRequestWord)
{
    // Reset is checked before the data type: a bad reset value is reported even with a bad type,
    // and the type is looked at only once reset is valid. Lower-case values are invalid. The valid
    // rows differ in bytes 2-5: 00000F00 for TRUE with raw, 00000C00 for FALSE with averages.
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument; // nullptr: the sample is sent
        const char* target;   // CDB bytes 2-5
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Diag::ATTR_NAME_RESET_PMS_COUNTERS, nullptr},
        {{{Diag::ATTR_NAME_RESET_PMS_COUNTERS, "x"}, {Diag::ATTR_NAME_PMS_DATA_TYPE, "y"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Diag::ATTR_NAME_RESET_PMS_COUNTERS, nullptr},
        {{{Diag::ATTR_NAME_RESET_PMS_COUNTERS, Diag::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Diag::ATTR_NAME_PMS_DATA_TYPE, nullptr},
        {{{Diag::ATTR_NAME_RESET_PMS_COUNTERS, Diag::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE},
          {Diag::ATTR_NAME_PMS_DATA_TYPE, "attr_value_pms_data_type_raw"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Diag::ATTR_NAME_PMS_DATA_TYPE, nullptr},
        {{{Diag::ATTR_NAME_RESET_PMS_COUNTERS, Diag::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE},
          {Diag::ATTR_NAME_PMS_DATA_TYPE, Diag::ATTR_VALUE_PMS_DATA_TYPE_RAW}},
         Return::ATTR_VALUE_STATUS_SUCCESS, nullptr, "00000F00"},
        {{{Diag::ATTR_NAME_RESET_PMS_COUNTERS, Diag::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE},
          {Diag::ATTR_NAME_PMS_DATA_TYPE, Diag::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES}},
         Return::ATTR_VALUE_STATUS_SUCCESS, nullptr, "00000C00"},
    };
    for (const auto& row : rows) {
        // Opcode 0xA8 returns 5464 zero bytes, giving a sent sample data to publish as
        // ATTR_NAME_PMS_DATA.
        answer({{0xA8, dataReply(Bytes(5464, 0))}});
        machine.kernel().clearLog();
        Operations::ReadPMSData sample;
        const Core::OperationReturn result = run(sample, row.arguments);
        EXPECT_EQ(row.status, result.GetAttributeString(Return::ATTR_NAME_STATUS));
        if (row.argument != nullptr) {
            EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
            EXPECT_TRUE(cdbs().empty());
            continue;
        }
        EXPECT_TRUE(result.HasAttribute(Diag::ATTR_NAME_PMS_DATA));
        // ASSERT ends the row before back() could run on an empty list.
        ASSERT_FALSE(cdbs().empty());
        // Hex characters 4 to 11 are CDB bytes 2 to 5.
        EXPECT_EQ(row.target, cdbs().back().substr(4, 8));
    }
}

TEST(ControllerWritesFilterTest, MonitoringNeedsAFamilyThatKeepsItAndLogicalDrives)
{
    // nullptr leaves an attribute unset. Setting the state is available only with SAS and a count
    // of 2. The sample is also available under NDX_ZUBIN or no family with a positive count.
    // Neither operation is available with a zero, non-numeric or missing count.
    const struct {
        const char* family; // nullptr: no attribute
        const char* logicalDrives;
        bool setState, sample;
    } rows[] = {
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS, "2", true, true},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS, "0", false, false},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE, "x", false, false},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN, "3", false, true},
        {nullptr, "1", false, true},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, nullptr, false, false},
    };
    for (const auto& row : rows) {
        // Fresh per row, so no attribute of an earlier row remains.
        SchemaTest::TestTree tree;
        SchemaTest::DevicePtr controller = addController(tree.root);
        if (row.family != nullptr)
            controller->SetAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                     Core::AttributeValue(std::string(row.family))));
        if (row.logicalDrives != nullptr)
            controller->SetAttribute(
                Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_COUNT", Core::AttributeValue(std::string(row.logicalDrives))));
        EXPECT_EQ(row.setState, Operations::WriteSetPMSState().filter()->apply(controller).available)
            << (row.family ? row.family : "none") << " " << (row.logicalDrives ? row.logicalDrives : "none");
        EXPECT_EQ(row.sample, Operations::ReadPMSData().filter()->apply(controller).available);
    }
    SchemaTest::TestTree tree;
    SchemaTest::DevicePtr controller = addController(tree.root);
    // Recovery is unavailable on a bare controller and becomes available once the firmware-allows
    // attribute has its TRUE value.
    EXPECT_FALSE(Operations::WriteRecoverCacheModule().filter()->apply(controller).available);
    controller->SetAttribute(Core::Attribute("ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE",
                                             Core::AttributeValue(std::string("ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE"))));
    EXPECT_TRUE(Operations::WriteRecoverCacheModule().filter()->apply(controller).available);
}

} // namespace
