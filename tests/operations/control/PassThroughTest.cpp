/*
 * Tests the BMIC, SCSI, ATA and SMP pass-through operations against a ScriptedRoute that the
 * fixture installs, so every send is logged and answered by a script chosen by opcode. Each test
 * builds a caller's command object or request record and attaches it as a pointer argument with
 * ACTION_APPLY. It then visits a controller, a drive, an expander or a bare stub device with the
 * operation. Finally it checks the returned status attributes, the route's send log, and what came
 * back in the caller's buffers and record. Table-driven loops clear the route's log at the start
 * of each row so the send counts are per row.
 */
#include <gtest/gtest.h>

#include "ControlTree.h"
#include "ScriptedRoute.h"
#include "commands/ATACommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/InquiryCommands.h"
#include "common/Clock.h"
#include "operations/control/ReadBMICCommand.h"
#include "operations/control/ReadSCSICommand.h"
#include "operations/control/SendATACommand.h"
#include "operations/control/SendSMPCommand.h"
#include "operations/control/WriteBMICCommand.h"
#include "operations/control/WriteSCSICommand.h"
#include "schema/Expander.h"

#include <cstring>
#include <string>
#include <vector>

// The pass-through operations: the caller's command or request record reaches the transport as
// the caller described it, the reply lands in the caller's buffers, and the outcome is the
// operation's status. Status decoding reads the caller's sense bytes only within its length.

using namespace ControlTest;
using Bytes = std::vector<std::uint8_t>;

namespace {

// SCSI status CHECK CONDITION, which the scripts write into the record they are sent; the
// operations report it back as ATTR_NAME_SCSI_STATUS "2".
const std::uint8_t CHECK_CONDITION = 2;

// The AttributeValue is built from T* exactly as passed. OnlyTheExactPointerTypeIsTaken shows that
// the operations accept only the exact pointer type, so callers cast to the base command type
// before calling this.
template <typename T>
void addPointer(Core::DeviceOperation& operation, const char* name, T* pointer)
{
    operation.addArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_APPLY,
                                                          Core::Attribute(name, Core::AttributeValue(pointer))));
}

// The operation's outcome as text, such as ATTR_VALUE_STATUS_SUCCESS or
// ATTR_VALUE_STATUS_ARGUMENT_INVALID.
std::string status(const Core::OperationReturn& result)
{
    return result.GetAttributeString("ATTR_NAME_STATUS");
}

// The argument an argument error names; rows that expect no such error expect an empty string
// here.
std::string argumentNamed(const Core::OperationReturn& result)
{
    return result.GetAttributeString("ATTR_NAME_ARGUMENT_NAME");
}

// A device with no transport of any kind the pass-through operations use.
DevicePtr bareDevice(SchemaTest::TestTree& tree)
{
    // Added under a separate tree's root, apart from the fixture's controller and drives.
    return SchemaTest::add(tree.root, SchemaTest::make(new SchemaTest::ArrayStub(1)));
}

// Members are built in declaration order and destroyed in reverse, so the scripted route is
// installed before the control tree is built and is restored only after the tree is gone; test
// bodies set scripts on route.bmic, scsi, ata or smp and read its logs.
class PassThroughTest : public ::testing::Test {
protected:
    ScriptedRoute route;
    ControlTree tree;
};

TEST_F(PassThroughTest, BmicArgumentChecks)
{
    SchemaTest::TestTree other;
    const DevicePtr bare = bareDevice(other);
    // In each row, write picks WriteBMICCommand over ReadBMICCommand and onController picks the
    // fixture's controller over the bare device; command and request say which arguments are
    // added, and status, argument and sends are the expected outcome and log size.
    struct Row {
        const char* what;
        bool write;
        bool onController;
        bool command;
        bool request;
        const char* status;
        const char* argument;
        unsigned sends;
    } rows[] = {
        {"read without argument, no transport", false, false, false, false, "ATTR_VALUE_STATUS_ARGUMENT_MISSING",
         "ATTR_NAME_BMIC_COMMAND", 0},
        {"write without argument, no transport", true, false, false, false, "ATTR_VALUE_STATUS_SUCCESS", "", 0},
        {"read with a command, no transport", false, false, true, false, "ATTR_VALUE_STATUS_SUCCESS", "", 0},
        {"write without argument", true, true, false, false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID",
         "ATTR_NAME_BMIC_COMMAND", 0},
        {"write with both: the command goes", true, true, true, true, "ATTR_VALUE_STATUS_SUCCESS", "", 1},
        {"write with a record", true, true, false, true, "ATTR_VALUE_STATUS_SUCCESS", "", 1},
        {"read with a command", false, true, true, false, "ATTR_VALUE_STATUS_SUCCESS", "", 1},
    };
    for (const Row& row : rows) {
        // Start each row's send count at zero.
        route.bmics.clear();
        SenseControllerCommand<IdentifyControllerTrait> identify;
        // Held as a BmicCommand* so addPointer stores the base pointer type that the operation
        // accepts.
        BmicCommand* command = &identify;
        Bytes data(512);
        BMICRequest request = {};
        // The record's opcode differs from the one the command sends, so the check at the end can
        // tell which of the two reached the route.
        request.opcode = 0x64;
        request.data = data.data();
        request.dataLength = 512;
        Operations::ReadBMICCommand read;
        Operations::WriteBMICCommand write;
        // The cast gives both branches of the conditional the common base type.
        Core::DeviceOperation& operation = row.write ? static_cast<Core::DeviceOperation&>(write) : read;
        if (row.command)
            addPointer(operation, "ATTR_NAME_BMIC_COMMAND", command);
        if (row.request)
            addPointer(operation, "ATTR_NAME_BMIC_REQUEST", &request);
        const Core::OperationReturn result = operation.visit(row.onController ? *tree.controller : *bare);
        EXPECT_EQ(row.status, status(result)) << row.what;
        EXPECT_EQ(row.argument, argumentNamed(result)) << row.what;
        // ASSERT ends the row before route.bmics[0] is read when nothing was logged.
        ASSERT_EQ(row.sends, route.bmics.size()) << row.what;
        if (row.sends == 1) {
            // A row with a command expects 0x11 on the wire, otherwise the record's 0x64; in the
            // write-with-both row the command is therefore preferred over the record.
            EXPECT_EQ(row.command ? 0x11 : 0x64, route.bmics[0].request.opcode) << row.what;
        }
    }
}

TEST_F(PassThroughTest, OnlyTheExactPointerTypeIsTaken)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    BMICRequest request = {};
    // One argument per row on a write. Only a non-null BmicCommand* is accepted. A pointer typed
    // as the derived class, a null, a string and a const BMICRequest* are each expected as
    // ARGUMENT_INVALID.
    struct Row {
        const char* what;
        const char* name;
        Core::AttributeValue value;
        const char* status;
    } rows[] = {
        {"a derived command pointer", "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(&identify),
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a null command", "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(static_cast<BmicCommand*>(nullptr)),
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"text", "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue("0x1234"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a const record pointer", "ATTR_NAME_BMIC_REQUEST",
         Core::AttributeValue(static_cast<const BMICRequest*>(&request)), "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"the base pointer", "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(static_cast<BmicCommand*>(&identify)),
         "ATTR_VALUE_STATUS_SUCCESS"},
    };
    for (const Row& row : rows) {
        route.bmics.clear();
        Operations::WriteBMICCommand write;
        write.addArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_APPLY,
                                                          Core::Attribute(row.name, row.value)));
        EXPECT_EQ(row.status, status(write.visit(*tree.controller))) << row.what;
        // A send is logged only for the accepted row: 1 on success, 0 otherwise.
        EXPECT_EQ(std::string(row.status) == "ATTR_VALUE_STATUS_SUCCESS" ? 1u : 0u, route.bmics.size()) << row.what;
    }
}

// The record's buffers receive the reply and the sense; its own status fields are left as the
// caller wrote them; its sense is read only as far as its length goes.
TEST_F(PassThroughTest, ABmicRecordSenseIsReadWithinItsLength)
{
    // senseLength is how much of the caller's 32-byte sense buffer the record declares; asc is the
    // ASC text expected back.
    struct Row {
        const char* what;
        std::uint32_t senseLength;
        const char* asc;
    } rows[] = {
        {"a full sense buffer", 32, "41"},
        {"a short one: the ASC lies past it", 4, "0"},
        {"none at all", 0, "0"},
    };
    for (const Row& row : rows) {
        // The sense buffer is prefilled with 0xEE, so bytes past a short senseLength are not zero.
        Bytes data(16, 0), sense(32, 0xEE);
        BMICRequest request = {};
        request.opcode = 0x64;
        request.data = data.data();
        request.dataLength = 16;
        request.sense = sense.data();
        request.senseLength = row.senseLength;
        request.commandStatus = 0x1234; // the caller's, kept
        // The script fills the data buffer and copies at most senseLength bytes of its reply into
        // the sense. It then reports CHECK CONDITION and returns false. With a length of 4 or 0
        // the copy ends before the byte holding 41, so those rows expect ASC 0.
        route.bmic[0x64] = [](BMICRequest& sent) {
            std::memset(sent.data, 0xA5, sent.dataLength);
            std::uint8_t reply[14] = {0x70, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 41, 1};
            std::memcpy(sent.sense, reply, sent.senseLength < sizeof reply ? sent.senseLength : sizeof reply);
            sent.scsiStatus = CHECK_CONDITION;
            sent.commandStatus = 1;
            return false;
        };
        Operations::WriteBMICCommand write;
        addPointer(write, "ATTR_NAME_BMIC_REQUEST", &request);
        const Core::OperationReturn result = write.visit(*tree.controller);
        EXPECT_EQ(row.asc, result.GetAttributeString("ATTR_NAME_SCSI_ASC")) << row.what;
        EXPECT_EQ("2", result.GetAttributeString("ATTR_NAME_SCSI_STATUS")) << row.what;
        // The reply's data reaches the caller's buffer: its last byte is the script's 0xA5.
        EXPECT_EQ(0xA5, data[15]) << row.what;
        // The caller's commandStatus and scsiStatus stay as written, even though the script set 1
        // and CHECK CONDITION on the record it was sent.
        EXPECT_EQ(0x1234, request.commandStatus) << row.what;
        EXPECT_EQ(0, request.scsiStatus) << row.what;
    }
}

// Unit attention keeps the command going: 60 resends two seconds apart, each carrying the
// caller's record afresh.
TEST_F(PassThroughTest, ABmicRecordIsResentAsTheCallerDescribedIt)
{
    // The fake clock is installed for the test's scope, so the waits between resends are counted
    // in sleptMilliseconds rather than slept.
    Common::FakeClock clock(0);
    Common::ScopedClock installed(clock);
    Bytes data(16), sense(32);
    BMICRequest request = {};
    request.opcode = 0x64;
    request.timeout = 7;
    request.data = data.data();
    request.dataLength = 16;
    request.sense = sense.data();
    request.senseLength = 32;
    // Every send answers with sense key 6 and CHECK CONDITION. It succeeds only while the record
    // still carries the caller's timeout 7, then sets 99, so a resend of a record the script had
    // changed would see 99 and fail.
    route.bmic[0x64] = [](BMICRequest& sent) {
        const bool asCalled = sent.timeout == 7;
        sent.timeout = 99;
        static_cast<std::uint8_t*>(sent.sense)[2] = 0x06;
        sent.scsiStatus = CHECK_CONDITION;
        return asCalled;
    };
    Operations::WriteBMICCommand write;
    addPointer(write, "ATTR_NAME_BMIC_REQUEST", &request);
    const Core::OperationReturn result = write.visit(*tree.controller);
    // 61 sends are the first plus 60 resends; 60 waits of 2000 ms give the 120000 ms lower bound.
    EXPECT_EQ(61u, route.bmics.size());
    EXPECT_GE(clock.sleptMilliseconds(), 120000u);
    EXPECT_EQ("6", result.GetAttributeString("ATTR_NAME_SCSI_SENSE_KEY"));
    // SentBmic takes the request before the script runs, so each logged timeout is what reached
    // the route.
    for (const SentBmic& sent : route.bmics)
        EXPECT_EQ(7u, sent.request.timeout);
}

TEST_F(PassThroughTest, ScsiArgumentChecks)
{
    SchemaTest::TestTree other;
    const DevicePtr bare = bareDevice(other);
    const DevicePtr drive = tree.drive(1);
    Bytes inquiry(96);
    // An inquiry command over a 96-byte buffer, and a record with a 6-byte CDB describing the same
    // 96 bytes.
    SCSIIdentify identify(inquiry.data(), 96);
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 96, 0};
    SCSIRequest request = {};
    request.cdb = cdb;
    request.cdbLength = 6;
    request.data = inquiry.data();
    request.dataLength = 96;
    // device refers to the two DevicePtrs above, which outlive the rows; command is a raw
    // attribute value, so the same SCSIIdentify can be passed both typed as its own class and as
    // ScsiCommand*.
    struct Row {
        const char* what;
        bool write;
        const DevicePtr& device;
        bool withCommand;
        Core::AttributeValue command;
        bool withRequest;
        const char* status;
        const char* argument;
        unsigned sends;
    } rows[] = {
        {"write without argument", true, drive, false, Core::AttributeValue(), false,
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_SCSI_COMMAND", 0},
        {"write without argument, no transport", true, bare, false, Core::AttributeValue(), false,
         "ATTR_VALUE_STATUS_SUCCESS", "", 0},
        {"read without argument, no transport", false, bare, false, Core::AttributeValue(), false,
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_SCSI_COMMAND", 0},
        {"a command of its own class", false, drive, true, Core::AttributeValue(&identify), false,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_SCSI_COMMAND", 0},
        {"the same as a ScsiCommand", false, drive, true, Core::AttributeValue(static_cast<ScsiCommand*>(&identify)),
         false, "ATTR_VALUE_STATUS_SUCCESS", "", 1},
        {"write with both: the record goes", true, drive, true,
         Core::AttributeValue(static_cast<ScsiCommand*>(&identify)), true, "ATTR_VALUE_STATUS_SUCCESS", "", 1},
    };
    for (const Row& row : rows) {
        route.scsis.clear();
        Operations::ReadSCSICommand read;
        Operations::WriteSCSICommand write;
        Core::DeviceOperation& operation = row.write ? static_cast<Core::DeviceOperation&>(write) : read;
        if (row.withCommand)
            operation.addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_SCSI_COMMAND", row.command)));
        if (row.withRequest)
            addPointer(operation, "ATTR_NAME_SCSI_REQUEST", &request);
        const Core::OperationReturn result = operation.visit(*row.device);
        EXPECT_EQ(row.status, status(result)) << row.what;
        EXPECT_EQ(row.argument, argumentNamed(result)) << row.what;
        // route.scsis holds only addresses, so only the number of sends is checked here.
        EXPECT_EQ(row.sends, route.scsis.size()) << row.what;
    }
}

TEST_F(PassThroughTest, AScsiRecordIsSentOnceAndItsSenseReadWithinItsLength)
{
    const DevicePtr drive = tree.drive(1);
    // senseLength bounds the script's copy: 18 covers both key and ASCQ, 3 only the key, and 0
    // neither; whatever is not covered is expected as 0.
    struct Row {
        const char* what;
        std::uint32_t senseLength;
        const char* key;
        const char* ascq;
    } rows[] = {
        {"a full sense buffer", 18, "5", "2"},
        {"the key only", 3, "5", "0"},
        {"no sense length", 0, "0", "0"},
    };
    for (const Row& row : rows) {
        route.scsis.clear();
        // The CDB's first byte 0x00 selects route.scsi[0x00].
        std::uint8_t cdb[6] = {0x00, 0, 0, 0, 0, 0};
        Bytes sense(18, 0xEE);
        SCSIRequest request = {};
        request.cdb = cdb;
        request.cdbLength = 6;
        request.direction = 5;
        request.sense = sense.data();
        request.senseLength = row.senseLength;
        route.scsi[0x00] = [](SCSIRequest& sent) {
            const std::uint8_t reply[18] = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x02};
            std::memcpy(sent.sense, reply, sent.senseLength < sizeof reply ? sent.senseLength : sizeof reply);
            sent.scsiStatus = CHECK_CONDITION;
            return true;
        };
        Operations::WriteSCSICommand write;
        addPointer(write, "ATTR_NAME_SCSI_REQUEST", &request);
        const Core::OperationReturn result = write.visit(*drive);
        // Exactly one send per row, even though each comes back with CHECK CONDITION.
        EXPECT_EQ(1u, route.scsis.size()) << row.what;
        EXPECT_EQ("2", result.GetAttributeString("ATTR_NAME_SCSI_STATUS")) << row.what;
        EXPECT_EQ(row.key, result.GetAttributeString("ATTR_NAME_SCSI_SENSE_KEY")) << row.what;
        EXPECT_EQ(row.ascq, result.GetAttributeString("ATTR_NAME_SCSI_ASCQ")) << row.what;
        // The script set CHECK CONDITION on the record it was sent, yet the caller's scsiStatus
        // stays 0.
        EXPECT_EQ(0, request.scsiStatus) << row.what << ": the caller's record is not written back";
    }
}

TEST_F(PassThroughTest, AtaArgumentsAndRecord)
{
    SchemaTest::TestTree other;
    const DevicePtr bare = bareDevice(other);
    const DevicePtr drive = tree.drive(1);
    Operations::SendATACommand none;
    // On the bare device the operation is expected as NOT_SUPPORTED; on a drive without a command
    // it names ATTR_NAME_ATA_COMMAND as the faulty argument.
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", status(none.visit(*bare)));
    Operations::SendATACommand missing;
    EXPECT_EQ("ATTR_NAME_ATA_COMMAND", argumentNamed(missing.visit(*drive)));

    // Success: the record comes back with the returned registers and a zero timeout.
    ATARequest request = {};
    request.command = 0xEC;
    request.timeout = 30;
    // The script sets returned register 10 and CHECK CONDITION, then succeeds.
    route.ata[0xEC] = [](ATARequest& sent) {
        sent.returnedRegisters[10] = 0x50;
        sent.scsiStatus = CHECK_CONDITION;
        return true;
    };
    ATAIdentify identify;
    Operations::SendATACommand both;
    addPointer(both, "ATTR_NAME_ATA_REQUEST", &request);
    // Both a record and a command are given; the expectations below are the record's.
    addPointer(both, "ATTR_NAME_ATA_COMMAND", static_cast<ATACommand*>(&identify));
    Core::OperationReturn result = both.visit(*drive);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(result));
    // The 11 returned registers are published as two-digit hex bytes joined by spaces, so 0x50 in
    // register 10 is the last entry.
    EXPECT_EQ("00 00 00 00 00 00 00 00 00 00 50", result.GetAttributeString("ATTR_NAME_ATA_RESULT_REGISTERS"));
    EXPECT_EQ(1u, route.atas.size()) << "the record goes, the command does not";
    EXPECT_EQ(0x50, request.returnedRegisters[10]);
    // On success the record is written back: registers, scsiStatus, and a timeout of 0 where the
    // caller had 30.
    EXPECT_EQ(0u, request.timeout);
    EXPECT_EQ(CHECK_CONDITION, request.scsiStatus);

    // Failure: the register text is published, the caller's record is left as it was.
    ATARequest failing = {};
    failing.command = 0xEC;
    failing.timeout = 30;
    route.ata[0xEC] = [](ATARequest& sent) {
        sent.returnedRegisters[0] = 0x04;
        return false;
    };
    Operations::SendATACommand failed;
    addPointer(failed, "ATTR_NAME_ATA_REQUEST", &failing);
    result = failed.visit(*drive);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(result));
    // On failure the register text still shows the script's 0x04 in register 0, while the caller's
    // record keeps timeout 30 and a zero register 0.
    EXPECT_EQ("04 00 00 00 00 00 00 00 00 00 00", result.GetAttributeString("ATTR_NAME_ATA_RESULT_REGISTERS"));
    EXPECT_EQ(30u, failing.timeout);
    EXPECT_EQ(0, failing.returnedRegisters[0]);
}

TEST_F(PassThroughTest, AtaFilterWantsSataDrives)
{
    struct Row {
        const char* what;
        const char* interface; // null: absent
        const char* reason;
    } rows[] = {
        {"SATA", "ATTR_VALUE_INTERFACE_SATA", ""},
        {"SATA SSD", "ATTR_VALUE_INTERFACE_SATA_SSD", ""},
        {"SAS", "ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"no interface", nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    Operations::SendATACommand operation;
    for (const Row& row : rows) {
        // Each row gets a fresh drive, removed at its end, so an interface set in one row never
        // reaches the next.
        const DevicePtr drive = tree.drive(2);
        if (row.interface)
            set(drive, "ATTR_NAME_INTERFACE", row.interface);
        // SATA and SATA SSD give an empty reason, meaning available; SAS or a missing interface
        // give NOT_APPLICABLE.
        EXPECT_EQ(row.reason, operation.pFilterImpl()->apply(drive).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"))
            << row.what;
        tree.controller->RemoveDevice(drive);
    }
    SchemaTest::TestTree other;
    // The bare stub device is refused with NOT_AN_ATA_DEVICE instead.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE",
              operation.pFilterImpl()->apply(bareDevice(other)).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST_F(PassThroughTest, SmpRecordGetsTheResponseHeaderWhateverTheOutcome)
{
    // Two expanders that differ only in address-record fields 19 and 20; the filter offers the
    // operation on the first and answers NOT_APPLICABLE for the second.
    const DevicePtr expander = SchemaTest::add(
        tree.controller, SchemaTest::make(new Schema::Expander(SchemaTest::addressRecord({{19, "5"}, {20, "1"}, {23, "EXPANDER"}}))));
    Operations::SendSMPCommand operation;
    EXPECT_TRUE(operation.pFilterImpl()->apply(expander).available);
    const DevicePtr behindController = SchemaTest::add(
        tree.controller, SchemaTest::make(new Schema::Expander(SchemaTest::addressRecord({{19, "6"}, {20, "0"}, {23, "EXPANDER"}}))));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              operation.pFilterImpl()->apply(behindController).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));

    // Both outcomes are run. The script writes frame type, function result, response byte 3 and
    // the first frame byte; on failure it also sets lowLevelStatus 5 and function result 2.
    for (bool succeeds : {true, false}) {
        std::uint8_t frame[32] = {};
        SMPRequest request = {};
        request.frameType = 0x40;
        request.function = 0x00;
        request.frame = frame;
        request.responseLength = sizeof frame;
        request.lowLevelStatus = 77; // the caller's, kept
        route.smp[0x00] = [succeeds](SMPRequest& sent) {
            sent.frameType = 0x41;
            sent.functionResult = succeeds ? 0 : 2;
            sent.responseByte3 = 7;
            sent.frame[0] = 0x11;
            if (!succeeds)
                sent.lowLevelStatus = 5;
            return succeeds;
        };
        Operations::SendSMPCommand send;
        addPointer(send, "ATTR_NAME_SMP_REQUEST", &request);
        // visit takes the Expander type, reached by dynamic_cast from the DevicePtr.
        EXPECT_EQ(succeeds ? "ATTR_VALUE_STATUS_SUCCESS" : "ATTR_VALUE_STATUS_FAILURE",
                  status(send.visit(dynamic_cast<Schema::Expander&>(*expander))));
        // Whatever the outcome, the response header fields come back into the caller's record and
        // the frame byte into its buffer, while lowLevelStatus keeps the caller's 77.
        EXPECT_EQ(0x41, request.frameType);
        EXPECT_EQ(succeeds ? 0 : 2, request.functionResult);
        EXPECT_EQ(7, request.responseByte3);
        EXPECT_EQ(0x11, frame[0]);
        EXPECT_EQ(77u, request.lowLevelStatus);
    }
    Operations::SendSMPCommand missing;
    // With no argument at all, the missing one is reported as ATTR_NAME_SMP_COMMAND.
    EXPECT_EQ("ATTR_NAME_SMP_COMMAND", argumentNamed(missing.visit(dynamic_cast<Schema::Expander&>(*expander))));
}

} // namespace
