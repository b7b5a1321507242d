/*
 * Tests the debug-log read operation against an emulated controller that answers its SCSI log
 * command from three in-memory logs. The fixture installs the command handler, records each read's
 * offset and length, and can fail one read offset. Each test fills the logs, runs the operation
 * through run with name/value arguments, and then checks the returned size and text attributes,
 * the recorded reads or the commands sent. A last table checks which controller firmware families
 * the operation's filter offers it to.
 */
#include <gtest/gtest.h>

#include "core/FilterReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/diagnostics/ReadDebugLog.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/commands/transports/CommandMachine.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

using namespace TransportTest;

namespace {

namespace Log = Interface::DiagnosticMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;

typedef std::vector<std::pair<const char*, const char*>> Arguments;

// A controller that keeps one log per selector and answers the size query and the reads of
// the log command; a read at failOffset fails.
class ReadDebugLogTest : public ::testing::Test {
protected:
    // The handler must be installed on the machine's controller before any test runs, so it is set
    // up here and reads the fixture's logs, failOffset and reads by reference through this.
    ReadDebugLogTest() : controller(addController(tree.root))
    {
        machine.controller->onScsi([this](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
            // Any other command is declined by returning false; only the 10-byte 0x26 command with
            // 0x77 in byte 6 is treated as the log command.
            if (request.cdb.size() != 10 || request.cdb[0] != 0x26 || request.cdb[6] != 0x77)
                return false;
            const std::uint8_t selector = request.cdb[1];
            // The offset is big-endian in bytes 2 to 5; for example, the second 16 KiB chunk
            // carries 00 00 40 00, which is 16384.
            const std::uint32_t offset = static_cast<std::uint32_t>(request.cdb[2]) << 24 | request.cdb[3] << 16 |
                                         request.cdb[4] << 8 | request.cdb[5];
            const std::uint32_t length = static_cast<std::uint32_t>(request.cdb[7]) << 8 | request.cdb[8];
            const Bytes& log = logs[selector];
            // A zero last byte is the size query. Its reply is the log size as four little-endian
            // bytes: 40000 (0x9C40) becomes {0x40, 0x9C, 0, 0}.
            if (request.cdb[9] == 0) {
                const std::uint32_t size = static_cast<std::uint32_t>(log.size());
                reply.data = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                              static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
                return true;
            }
            // Each read is recorded before its failure checks, so a failing read still counts. A
            // length field of zero is recorded as 65536.
            reads.push_back({offset, length == 0 ? 0x10000u : length});
            if (offset == failOffset || offset > log.size()) {
                reply.error = EIO;
                return true;
            }
            // The reply carries everything from the offset to the log's end, not just the
            // requested length, so the operation has to keep only the chunk it asked for.
            reply.data.assign(log.begin() + offset, log.end());
            return true;
        });
    }

    Core::OperationReturn run(const Arguments& arguments)
    {
        Operations::ReadDebugLog operation;
        for (const auto& argument : arguments)
            operation.addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY,
                Core::Attribute(argument.first, Core::AttributeValue(std::string(argument.second)))));
        // The argument list is applied as ACTION_APPLY attributes, and the operation is visited
        // directly on the tree's controller node.
        return static_cast<Core::DeviceOperation&>(operation).visit(*controller);
    }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    SchemaTest::DevicePtr controller;
    Bytes logs[3];
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads; // offset and length of each read
    // The highest offset is the default, so no read fails unless a test lowers it.
    std::uint32_t failOffset = 0xFFFFFFFF;
};

// A crash-dump read needs the clear flag as well; without it the operation reports that argument
// as missing.
const Arguments CRASH_DUMP = {{Log::ATTR_NAME_LOG_TYPE, Log::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP},
                              {Log::ATTR_NAME_CLEAR_CRASH_DUMP_LOG, Log::ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE}};

// Reads are at most 16384 bytes each. For 40000 bytes the chunks start at 0, 16384 and 32768, and
// the last is 40000 - 32768 = 7232 bytes. An empty log sends no read and publishes a size of "0"
// with no text.
TEST_F(ReadDebugLogTest, ReadsTheWholeLogInChunksOfAtMost16KiB)
{
    const struct {
        std::size_t size;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;
    } rows[] = {
        {0, {}},
        {16384, {{0, 16384}}},
        {16385, {{0, 16384}, {16384, 1}}},
        {40000, {{0, 16384}, {16384, 16384}, {32768, 7232}}},
    };
    for (const auto& row : rows) {
        logs[1] = pattern(row.size, 7);
        reads.clear();
        const Core::OperationReturn result = run(CRASH_DUMP);
        EXPECT_TRUE(result.IsSuccess()) << row.size;
        EXPECT_EQ(std::to_string(row.size), result.GetAttributeString(Log::ATTR_NAME_DEBUG_LOG_SIZE));
        EXPECT_EQ(row.size != 0, result.HasAttribute(Log::ATTR_NAME_DEBUG_LOG_TEXT)) << row.size;
        if (row.size != 0) {
            EXPECT_EQ(std::string(logs[1].begin(), logs[1].end()), result.GetAttributeString(Log::ATTR_NAME_DEBUG_LOG_TEXT));
        }
        // This compares the exact sequence of offsets and lengths against the expected chunks, not
        // just their count.
        EXPECT_EQ(row.reads, reads) << row.size;
    }
}

TEST_F(ReadDebugLogTest, EachLogTypeReadsItsOwnLogWithNulBytesKept)
{
    logs[0] = {'s', 't', 'a', 't', 'e'};
    logs[1] = {'d', 'u', 'm', 'p'};
    // These NUL bytes must survive into the text attribute, so the expected string is built with
    // an explicit length of 6.
    logs[2] = {'b', 'a', 0, 's', 0, 0};
    const struct {
        Arguments arguments;
        std::string text;
        std::string sizeQuery;
        std::string read;
    } rows[] = {
        {{{Log::ATTR_NAME_LOG_TYPE, Log::ATTR_VALUE_LOG_TYPE_CURRENT_STATE}}, "state", "26000000000077000400",
         "26000000000077000501"},
        {CRASH_DUMP, "dump", "26010000000077000400", "26010000000077000401"},
        {{{Log::ATTR_NAME_LOG_TYPE, Log::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG}}, std::string("ba\0s\0\0", 6),
         "26020000000077000400", "26020000000077000601"},
    };
    for (const auto& row : rows) {
        // Clearing the kernel log leaves only this row's two commands in sends().
        machine.kernel().clearLog();
        const Core::OperationReturn result = run(row.arguments);
        ASSERT_TRUE(result.IsSuccess()) << row.text;
        EXPECT_EQ(row.text, result.GetAttributeString(Log::ATTR_NAME_DEBUG_LOG_TEXT));
        EXPECT_EQ(std::to_string(row.text.size()), result.GetAttributeString(Log::ATTR_NAME_DEBUG_LOG_SIZE));
        // The size query and the read carry the same selector; the last CDB byte is the phase.
        const std::string prefix = CONTROLLER_NODE + " lun:" + std::string(16, '0') + " ";
        // Each row expects exactly two commands: the size query with a length field of 0004 and
        // phase 00, then one read of the whole log with phase 01.
        EXPECT_EQ((std::vector<std::string>{prefix + row.sizeQuery, prefix + row.read}), machine.sends());
    }
}

TEST_F(ReadDebugLogTest, ArgumentFaultsSendNothing)
{
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Log::ATTR_NAME_LOG_TYPE},
        {{{Log::ATTR_NAME_LOG_TYPE, "ATTR_VALUE_LOG_TYPE_OTHER"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Log::ATTR_NAME_LOG_TYPE},
        {{{Log::ATTR_NAME_LOG_TYPE, Log::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
         Log::ATTR_NAME_CLEAR_CRASH_DUMP_LOG},
    };
    for (const auto& row : rows) {
        machine.kernel().clearLog();
        const Core::OperationReturn result = run(row.arguments);
        EXPECT_EQ(row.status, result.GetAttributeString(Return::ATTR_NAME_STATUS)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        // A rejected argument must be caught before any command reaches the controller.
        EXPECT_EQ(0u, machine.sendCount()) << row.argument;
    }
}

// A failed read leaves no partial log behind, and a size no controller keeps is not allocated.
TEST_F(ReadDebugLogTest, FailuresPublishNeitherSizeNorText)
{
    logs[1] = pattern(40000);
    failOffset = 16384;
    Core::OperationReturn result = run(CRASH_DUMP);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_FALSE(result.HasAttribute(Log::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_FALSE(result.HasAttribute(Log::ATTR_NAME_DEBUG_LOG_TEXT));
    // The first chunk at offset 0 succeeds, and the second at 16384 fails, so two reads are
    // recorded.
    EXPECT_EQ(2u, reads.size());

    machine.replaceController()->onScsi([](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
        if (request.cdb.size() != 10 || request.cdb[6] != 0x77)
            return false;
        // Four 0xFF bytes read as a size of 0xFFFFFFFF, which the operation refuses after the size
        // query alone.
        reply.data = {0xFF, 0xFF, 0xFF, 0xFF};
        return true;
    });
    result = run(CRASH_DUMP);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_FALSE(result.HasAttribute(Log::ATTR_NAME_DEBUG_LOG_TEXT));
    EXPECT_EQ(1u, machine.sendCount());
}

TEST(ReadDebugLogFilterTest, OnlyTheThreeLogKeepingFamiliesOfferIt)
{
    const struct {
        const char* family; // nullptr: no attribute
        bool available;
    } rows[] = {
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, true},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, true},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, true},
        {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK, false},
        {nullptr, false},
    };
    for (const auto& row : rows) {
        SchemaTest::TestTree tree;
        SchemaTest::DevicePtr controller = addController(tree.root);
        if (row.family != nullptr)
            controller->SetAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                     Core::AttributeValue(std::string(row.family))));
        // Each row builds its own tree, so the family attribute set on one controller cannot leak
        // into the next verdict.
        const Core::FilterReturn verdict = Operations::ReadDebugLog().filter()->apply(controller);
        EXPECT_EQ(row.available, verdict.available) << (row.family ? row.family : "none");
    }
}

} // namespace
