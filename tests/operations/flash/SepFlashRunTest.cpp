#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "schema/vocabulary/SEPNames.h"

#include <string>
#include <vector>

// Runs of the enclosure processor flash over every processor of a product behind mixed's
// controller and adapter: serial and parallel, with resets that take the processors away for a
// minute of virtual time, searches for them afterwards, and failures of one processor.

using namespace FlashTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace FlashReturn = Interface::FlashMod::OperationReturn;
namespace Sep = Interface::FlashMod::SEP;

const std::string CONTROLLER = "AC:2602190240";
const std::string ADAPTER = "HBA:0_10_0_0";
// The controller's processors in boxes 1, 2 and 3; their product has no row of its own.
const std::vector<std::string> CONTROLLER_SEPS = {"AC:2602190240,S:7", "AC:2602190240,S:8", "AC:2602190240,S:9"};
const char* const CONTROLLER_PRODUCT = "QVE-12 BAYS     ";
const char* const ADAPTER_PRODUCT = "QVE-12 FAB ENCL ";
const unsigned RESET_WAIT_MS = 135000;

Emu::Model::FaultMatch writeBuffersOf(const std::string& device)
{
    Emu::Model::FaultMatch match;
    match.device = device;
    match.scsi = Emu::Model::FaultMatch::Scsi();
    match.scsi->cdb0 = 0x3B;
    return match;
}

class SepFlashRunTest : public ::testing::Test {
protected:
    SepFlashRunTest() : server("mixed"), image(Emu::Flash::makeImage("0300", 6000))
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        server.clearCommands();
    }

    Core::OperationReturn run(const std::string& device, const char* product, const Arguments& more = {})
    {
        return server.perform(device, Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE,
                              memoryImage(image) + Arguments{{"ATTR_NAME_PRODUCT_ID", product}} + more);
    }

    std::vector<std::string> revisions(const std::vector<std::string>& keys)
    {
        EXPECT_EQ("", server.reenumerate());
        std::vector<std::string> found;
        for (const std::string& key : keys)
            found.push_back(server.attribute(key, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 4));
        return found;
    }

    std::shared_ptr<Emu::EmuSep> controllerSep(const std::string& id) { return server.sep("c1", id); }
    std::shared_ptr<Emu::EmuSep> adapterSep(const std::string& id) { return server.sep("h0", id); }

    // The unique ids of the failure list, in its order.
    static std::vector<std::string> failedIds(const Core::OperationReturn& result)
    {
        std::vector<std::string> ids;
        const Core::AttributeValue value = result.GetAttribute(Return::ATTR_NAME_OPERATION_RETURN_LIST);
        if (const auto* list = value.GetAs<Common::list<Core::OperationReturn>>())
            for (const Core::OperationReturn& failure : *list)
                ids.push_back(failure.GetAttributeString(Return::ATTR_NAME_UNIQUE_ID));
        return ids;
    }

    FlashServer server;
    Bytes image;
};

// Boxes in descending order, each processor downloaded, reset, waited for and found again
// under the controller's pause; every one reports the new firmware afterwards.
TEST_F(SepFlashRunTest, ASerialRunResetsEachProcessorAndFindsItAgain)
{
    const unsigned long long before = server.virtualMilliseconds();
    const Core::OperationReturn result = run(CONTROLLER, CONTROLLER_PRODUCT);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    EXPECT_FALSE(result.HasAttribute(Return::ATTR_NAME_OPERATION_RETURN_LIST));
    EXPECT_GE(server.virtualMilliseconds() - before, 3ull * RESET_WAIT_MS);
    const std::vector<std::string> log = server.flashLog();
    std::vector<std::string> order;
    for (const std::string& line : log)
        if (line.compare(0, 29, "Resetting SEP (Mode F) : SEP ") == 0)
            order.push_back(line.substr(line.size() - 2));
    EXPECT_EQ((std::vector<std::string>{":3", ":2", ":1"}), order);
    EXPECT_EQ("Issuing pause background activity", log.front());
    EXPECT_EQ("Resume background activity completed", log.back());
    EXPECT_EQ((std::vector<std::string>{"0300", "0300", "0300"}), revisions(CONTROLLER_SEPS));
    for (const char* id : {"as0", "as1", "as2"})
        EXPECT_EQ(1u, controllerSep(id)->resets()) << id;
}

// With a wait shorter than the processors' reset, none is found again: each result is a flash
// error with bit 31 of its additional status, and the list names all three. They come back a
// minute later with the new firmware all the same.
TEST_F(SepFlashRunTest, AProcessorThatIsNotBackInTimeIsReportedAsNotFoundAgain)
{
    const Core::OperationReturn result = run(CONTROLLER, CONTROLLER_PRODUCT, {{Sep::ATTR_NAME_RESCAN_DELAY, "10"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST, status(result));
    EXPECT_EQ((std::vector<std::string>{CONTROLLER_SEPS[2], CONTROLLER_SEPS[1], CONTROLLER_SEPS[0]}), failedIds(result));
    const Core::AttributeValue value = result.GetAttribute(Return::ATTR_NAME_OPERATION_RETURN_LIST);
    const auto* list = value.GetAs<Common::list<Core::OperationReturn>>();
    ASSERT_NE(nullptr, list);
    for (const Core::OperationReturn& failure : *list) {
        EXPECT_EQ(FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(failure));
        EXPECT_EQ("2147483648", failure.GetAttributeString(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS));
    }
    server.wait(60000);
    EXPECT_EQ((std::vector<std::string>{"0300", "0300", "0300"}), revisions(CONTROLLER_SEPS));
}

// In a serial run the failures so far decide the resets of the later processors: after box 2
// fails (a product that is not reset after a flash error), box 1 downloads but is neither reset
// nor activated, while box 3, flashed first, is. The list holds box 2 alone.
TEST_F(SepFlashRunTest, ASerialRunStopsResettingOnceAProcessorFailed)
{
    server.server().faults().on(writeBuffersOf("c1/pd:8")).always().then(flashError(4096));
    const Core::OperationReturn result = run(CONTROLLER, CONTROLLER_PRODUCT);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST, status(result));
    EXPECT_EQ((std::vector<std::string>{CONTROLLER_SEPS[1]}), failedIds(result));
    EXPECT_EQ((std::vector<std::string>{"0100", "0100", "0300"}), revisions(CONTROLLER_SEPS));
    EXPECT_EQ(0u, controllerSep("as0")->resets());
    EXPECT_EQ(1u, controllerSep("as2")->resets());
}

// Parallel in batches of two behind the controller: one thread per processor, the failed one
// listed; a failure of this product means no resets at all, and the controller is resumed.
TEST_F(SepFlashRunTest, AParallelRunListsTheFailedProcessorAndResumesTheController)
{
    server.server().faults().on(writeBuffersOf("c1/pd:7")).always().then(flashError(0));
    const Core::OperationReturn result =
        run(CONTROLLER, CONTROLLER_PRODUCT,
            {{Sep::ATTR_NAME_FLASH_TYPE, Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL}, {Sep::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE, "2"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST, status(result));
    EXPECT_EQ((std::vector<std::string>{CONTROLLER_SEPS[0]}), failedIds(result));
    const std::vector<std::string> log = server.flashLog();
    EXPECT_EQ("Resume background activity completed", log.back());
    for (const char* id : {"as0", "as1", "as2"})
        EXPECT_EQ(0u, controllerSep(id)->resets()) << id;
}

// Parallel and successful: the downloads run at once, then one reset each, one wait for all,
// and the search for each processor.
TEST_F(SepFlashRunTest, AParallelRunWaitsOnceForAllResets)
{
    const unsigned long long before = server.virtualMilliseconds();
    const Core::OperationReturn result =
        run(CONTROLLER, CONTROLLER_PRODUCT, {{Sep::ATTR_NAME_FLASH_TYPE, Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    const unsigned long long spent = server.virtualMilliseconds() - before;
    EXPECT_GE(spent, 1ull * RESET_WAIT_MS);
    EXPECT_LT(spent, 2ull * RESET_WAIT_MS);
    EXPECT_EQ((std::vector<std::string>{"0300", "0300", "0300"}), revisions(CONTROLLER_SEPS));
}

// Behind the adapter: CSMI pause and resume of each processor around its download and reset,
// no controller command, no search. A failed processor is listed and, like every processor that
// was not reset, resumed: none stays paused.
TEST_F(SepFlashRunTest, BehindTheAdapterEveryProcessorIsResumed)
{
    Core::OperationReturn result =
        run(ADAPTER, ADAPTER_PRODUCT, {{Sep::ATTR_NAME_FLASH_TYPE, Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    for (const char* id : {"s0", "s1"}) {
        EXPECT_EQ(1u, adapterSep(id)->resets()) << id;
        EXPECT_FALSE(adapterSep(id)->paused()) << id;
    }
    unsigned pauses = 0, resumes = 0;
    for (const std::string& command : server.commands()) {
        EXPECT_EQ(std::string::npos, command.find("BMIC")) << command;
        pauses += command.find("CSMI_PAUSE") != std::string::npos;
        resumes += command.find("CSMI_RESUME") != std::string::npos;
    }
    EXPECT_EQ(2u, pauses);
    EXPECT_EQ(2u, resumes);

    server.clearCommands();
    server.server().faults().on(writeBuffersOf("s1")).always().then(flashError(0));
    result = run(ADAPTER, ADAPTER_PRODUCT, {{Sep::ATTR_NAME_FLASH_TYPE, Sep::ATTR_VALUE_FLASH_TYPE_PARALLEL}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST, status(result));
    EXPECT_EQ(1u, failedIds(result).size());
    for (const char* id : {"s0", "s1"}) {
        EXPECT_EQ(1u, adapterSep(id)->resets()) << id;
        EXPECT_FALSE(adapterSep(id)->paused()) << id;
    }
}

// Argument checks end the run before anything is sent; a product that no processor carries
// selects nothing and succeeds without a command.
TEST_F(SepFlashRunTest, RefusedArgumentsAndAnEmptySelectionSendNothing)
{
    const char* const uniqueId = "ATTR_NAME_UNIQUE_ID";
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {memoryImage(image), Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, uniqueId},
        {memoryImage(image) + Arguments{{"ATTR_NAME_PRODUCT_ID", "UNKNOWN"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, uniqueId},
        {{{"ATTR_NAME_PRODUCT_ID", CONTROLLER_PRODUCT}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Sep::ATTR_NAME_BUFFER_SIZE},
        {memoryImage(image) + Arguments{{uniqueId, "AC:2602190240,S:99"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, uniqueId},
        {memoryImage(image) + Arguments{{"ATTR_NAME_PRODUCT_ID", CONTROLLER_PRODUCT}, {uniqueId, CONTROLLER_SEPS[0]}},
         Return::ATTR_VALUE_STATUS_FAILURE, ""},
        {memoryImage(image) + Arguments{{"ATTR_NAME_PRODUCT_ID", "QVE-NOT HERE    "}}, Return::ATTR_VALUE_STATUS_SUCCESS, ""},
    };
    for (const auto& row : rows) {
        server.clearCommands();
        const Core::OperationReturn result =
            server.perform(CONTROLLER, Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE, row.arguments);
        EXPECT_EQ(row.status, status(result)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(server.commands().empty()) << row.argument;
    }
}

// One processor by its unique id, then the one-processor path on the processor itself: its
// fixed wait of 135 s after the reset.
TEST_F(SepFlashRunTest, OneProcessorByUniqueIdAndOnItsOwn)
{
    Core::OperationReturn result = server.perform(CONTROLLER, Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE,
                                                  memoryImage(image) + Arguments{{"ATTR_NAME_UNIQUE_ID", CONTROLLER_SEPS[1]}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    EXPECT_EQ((std::vector<std::string>{"0100", "0300", "0100"}), revisions(CONTROLLER_SEPS));

    const Bytes next = Emu::Flash::makeImage("0400", 5000);
    const unsigned long long before = server.virtualMilliseconds();
    result = server.perform(CONTROLLER_SEPS[0], Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE, memoryImage(next));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    EXPECT_EQ(1ull * RESET_WAIT_MS, server.virtualMilliseconds() - before - 50);
    EXPECT_EQ((std::vector<std::string>{"0400", "0300", "0100"}), revisions(CONTROLLER_SEPS));

    result = server.perform(CONTROLLER_SEPS[2], Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE,
                            memoryImage(next) + Arguments{{Sep::ATTR_NAME_RESET_SEP, Sep::ATTR_VALUE_RESET_SEP_FALSE}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result));
    EXPECT_EQ(0u, controllerSep("as2")->resets());
}

} // namespace
