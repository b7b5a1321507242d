#include <gtest/gtest.h>

#include "FlashServer.h"
#include "common/Thread.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/flash/SEPFlashProducts.h"
#include "operations/flash/SEPFlashWorkers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The enclosure processor flash workers on mixed's processors, as the driver runs them: each
// download on a thread of its own, all joined, then resets and the searches for the processors
// on this thread, in virtual time. Downloads of modes 7 and 0x0E, and the ways a processor is
// found again after its reset: its id under a new number, its id moved by 8, its product text,
// its place.

using namespace FlashTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace FlashReturn = Interface::FlashMod::OperationReturn;
namespace Sep = Interface::FlashMod::SEP;
typedef std::unique_ptr<Operations::SEPFlashThreadable> Worker;

const std::string CONTROLLER = "AC:2602190240";
// The controller's processors in boxes 1, 2 and 3 (ids ending E0, 0100 and 0110), and the
// adapter with two.
const std::vector<std::string> CONTROLLER_SEPS = {"AC:2602190240,S:7", "AC:2602190240,S:8", "AC:2602190240,S:9"};
const std::vector<std::string> CONTROLLER_SEP_IDS = {"as0", "as1", "as2"};
const std::string ADAPTER = "HBA:0_10_0_0";
const std::vector<std::string> ADAPTER_SEP_IDS = {"s0", "s1"};
const char* const MODE_7_PRODUCT = "QVE-1U 4 SEP    ";
const char* const SMALL_MODE_E_PRODUCT = "QVE-1U 8 MODE E "; // 256 bytes a transfer
const char* const CONTROLLER_PRODUCT = "QVE-12 BAYS     ";
const unsigned PROCESSOR_RESET_MS = 60000;
const unsigned CHUNK_PAUSE_MS = 50;

// A WRITE BUFFER as its CDB says: mode, offset and length.
struct Transfer {
    unsigned mode;
    unsigned offset;
    unsigned length;
    bool operator==(const Transfer& other) const
    {
        return mode == other.mode && offset == other.offset && length == other.length;
    }
};

std::ostream& operator<<(std::ostream& out, const Transfer& t)
{
    return out << "{mode " << t.mode << ", offset " << t.offset << ", length " << t.length << "}";
}

unsigned hexByte(const std::string& cdb, size_t index)
{
    return static_cast<unsigned>(std::stoul(cdb.substr(2 * index, 2), nullptr, 16));
}

// The WRITE BUFFER commands of each address, in the order they were sent.
std::map<std::string, std::vector<Transfer>> writeBuffers(const std::vector<std::string>& commands)
{
    std::map<std::string, std::vector<Transfer>> found;
    for (const std::string& command : commands) {
        const std::string::size_type blank = command.rfind(' ');
        const std::string cdb = command.substr(blank + 1);
        if (blank == std::string::npos || cdb.size() != 20 || cdb.compare(0, 2, "3B") != 0)
            continue;
        found[command.substr(0, blank)].push_back(
            {hexByte(cdb, 1) & 0x1F, hexByte(cdb, 3) << 16 | hexByte(cdb, 4) << 8 | hexByte(cdb, 5),
             hexByte(cdb, 6) << 16 | hexByte(cdb, 7) << 8 | hexByte(cdb, 8)});
    }
    return found;
}

unsigned countOf(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<unsigned>(std::count(lines.begin(), lines.end(), text));
}

// Every worker's thread body at once, on a thread each, then all joined.
void runOnThreads(const std::vector<Worker>& workers)
{
    std::vector<Common::Synchronization::ThreadHandle> threads(workers.size(), nullptr);
    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_EQ(0, Common::Synchronization::startThread(threads[i], workers[i].get()));
    for (Common::Synchronization::ThreadHandle& thread : threads)
        Common::Synchronization::joinThread(thread);
}

class SepFlashWorkersTest : public ::testing::Test {
protected:
    SepFlashWorkersTest() : server("mixed"), image(Emu::Flash::makeImage("0300", 10000))
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        server.clearCommands();
    }

    std::shared_ptr<Emu::EmuSep> controllerSep(const std::string& id) { return server.sep("c1", id); }
    std::shared_ptr<Emu::EmuSep> adapterSep(const std::string& id) { return server.sep("h0", id); }

    // The processors the adapter reaches, in the tree's order.
    std::vector<Common::shared_ptr<Core::Device>> adapterSeps()
    {
        Core::DeviceFinder finder(server.find(ADAPTER));
        finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
        Core::DeviceList found;
        finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
        return std::vector<Common::shared_ptr<Core::Device>>(found.begin(), found.end());
    }

    FlashServer server;
    Bytes image;
};

// Mode 7 behind the controller, three processors at once: each takes the image in pieces of
// 4 KiB and activates it, with no CSMI request (the driver pauses the controller instead).
TEST_F(SepFlashWorkersTest, Mode7DownloadsInPiecesOf4KiBAndActivates)
{
    std::vector<Worker> workers;
    for (const std::string& key : CONTROLLER_SEPS)
        workers.emplace_back(new Operations::Mode7SEPFlashThreadable(server.find(key), MODE_7_PRODUCT, image.data(),
                                                                     static_cast<std::uint32_t>(image.size()), true));
    const unsigned long long before = server.virtualMilliseconds();
    runOnThreads(workers);
    EXPECT_GE(server.virtualMilliseconds() - before, 2ull * CHUNK_PAUSE_MS);
    for (size_t i = 0; i < workers.size(); ++i) {
        const Core::OperationReturn& result = workers[i]->result();
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
        EXPECT_EQ(CONTROLLER_SEPS[i], result.GetAttributeString(Return::ATTR_NAME_UNIQUE_ID));
    }
    const std::vector<std::string> commands = server.commands();
    const std::map<std::string, std::vector<Transfer>> transfers = writeBuffers(commands);
    ASSERT_EQ(3u, transfers.size());
    for (const auto& processor : transfers)
        EXPECT_EQ((std::vector<Transfer>{{7, 0, 4096}, {7, 4096, 4096}, {7, 8192, 1808}}), processor.second)
            << processor.first;
    for (const std::string& command : commands)
        EXPECT_EQ(std::string::npos, command.find("CSMI")) << command;
    const std::vector<std::string> log = server.flashLog();
    EXPECT_EQ(3u, countOf(log, "Flash started"));
    EXPECT_EQ(3u, countOf(log, "Flash succeeded"));
    for (const std::string& key : CONTROLLER_SEPS)
        EXPECT_EQ("0300", server.inquiryRevision(key)) << key;
}

// Mode 0x0E behind the adapter, both processors at once, in the product's pieces of 256 bytes:
// each is paused and resumed around its own download, which waits for an activation. One that
// refuses the image fails alone, with its unique id, and is resumed all the same.
TEST_F(SepFlashWorkersTest, Mode0EDownloadsInTheProductsPiecesBetweenPauseAndResume)
{
    const Bytes small = Emu::Flash::makeImage("0300", 1000);
    Emu::Model::FaultMatch refused;
    refused.device = ADAPTER_SEP_IDS[1];
    refused.scsi = Emu::Model::FaultMatch::Scsi{0x3B, std::nullopt, std::nullopt};
    server.server().faults().on(refused).always().then(flashError(0));
    const std::vector<Common::shared_ptr<Core::Device>> processors = adapterSeps();
    ASSERT_EQ(2u, processors.size());
    std::vector<Worker> workers;
    for (const Common::shared_ptr<Core::Device>& processor : processors)
        workers.emplace_back(new Operations::ModeESEPFlashThreadable(processor, SMALL_MODE_E_PRODUCT, small.data(),
                                                                     static_cast<std::uint32_t>(small.size()), false,
                                                                     256));
    runOnThreads(workers);
    unsigned succeeded = 0;
    for (size_t i = 0; i < workers.size(); ++i) {
        succeeded += workers[i]->result().IsSuccess();
        EXPECT_EQ(processors[i]->GetAttributeString(Return::ATTR_NAME_UNIQUE_ID),
                  workers[i]->result().GetAttributeString(Return::ATTR_NAME_UNIQUE_ID));
    }
    EXPECT_EQ(1u, succeeded);

    const std::vector<std::string> commands = server.commands();
    const std::map<std::string, std::vector<Transfer>> transfers = writeBuffers(commands);
    ASSERT_EQ(2u, transfers.size());
    const std::vector<Transfer> whole = {{0x0E, 0, 256}, {0x0E, 256, 256}, {0x0E, 512, 256}, {0x0E, 768, 232}};
    std::vector<size_t> sent;
    for (const auto& processor : transfers)
        sent.push_back(processor.second.size());
    // The refused processor's first piece ends its download.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ((std::vector<size_t>{1, 4}), sent);
    for (const auto& processor : transfers) {
        if (processor.second.size() == whole.size()) {
            EXPECT_EQ(whole, processor.second);
        }
    }
    ASSERT_FALSE(commands.empty());
    EXPECT_NE(std::string::npos, commands.front().find("CSMI_PAUSE")) << commands.front();
    EXPECT_NE(std::string::npos, commands.back().find("CSMI_RESUME")) << commands.back();
    unsigned pauses = 0, resumes = 0;
    for (const std::string& command : commands) {
        pauses += command.find("CSMI_PAUSE") != std::string::npos;
        resumes += command.find("CSMI_RESUME") != std::string::npos;
    }
    EXPECT_EQ(2u, pauses);
    EXPECT_EQ(2u, resumes);
    for (const std::string& id : ADAPTER_SEP_IDS) {
        EXPECT_FALSE(adapterSep(id)->paused()) << id;
        EXPECT_EQ(0u, adapterSep(id)->resets()) << id;
    }
    for (const Common::shared_ptr<Core::Device>& processor : processors)
        EXPECT_EQ("0100", server.inquiryRevision(processor->GetKey())) << processor->GetKey();
}

// How a processor comes back from its reset, and whether the mode 0x0E worker of that product
// finds it again.
struct ReturnCase {
    const char* what;
    size_t processor;            // of CONTROLLER_SEPS
    const char* productKey;
    Emu::SepReturn how;
    // Text the processor's identify replies carry instead, at an offset in a field's width: a
    // firmware revision (92, 8 bytes), a port (112, 2 bytes).
    struct Patch {
        std::uint32_t offset;
        std::string text;
        size_t width;
    };
    std::optional<Patch> patch;
    bool found;
};

const ReturnCase::Patch REVISION_1_10 = {92, "1.10", 8};
// No valid port: the location rule has nothing to compare.
const ReturnCase::Patch NO_PORT = {112, "??", 2};

const ReturnCase RETURN_CASES[] = {
    {"the same id under a new number", 1, Operations::CATCH_ALL_SEP_PRODUCT_ID, {20u, 0, ""}, std::nullopt, true},
    {"an id 8 higher after a revision of 1.42 or less", 2, "QVE-12 ADDR SEP ", {std::nullopt, 8, ""}, REVISION_1_10,
     true},
    // 0x00 - 8 wraps within the last byte: the id ending F8 plus 8 is the saved id ending 00.
    {"an id 8 lower after a later revision", 1, "QVE-12 ADDR SEP ", {std::nullopt, -8, ""}, std::nullopt, true},
    {"an id moved the other way", 2, "QVE-12 ADDR SEP ", {std::nullopt, -8, ""}, REVISION_1_10, false},
    {"a new id with the product text", 0, "QVE-25 SAS SEP  ", {std::nullopt, 0x20, "QVE-25 SAS SEP"}, NO_PORT, true},
    {"a new id at the same port and box", 0, "QVE-12 SEP      ", {std::nullopt, 0x20, ""}, std::nullopt, true},
    {"a new id and no place to compare", 0, "QVE-12 SEP      ", {std::nullopt, 0x20, ""}, NO_PORT, false},
    {"a new id and nothing else to go by", 0, Operations::CATCH_ALL_SEP_PRODUCT_ID, {std::nullopt, 0x20, ""},
     std::nullopt, false},
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.what;
}

class SepRediscoveryTest : public testing::TestWithParam<ReturnCase> {};

// The download on a thread, then the reset, the processor's minute away and the search, as a
// parallel run does them. A processor not found again turns a success into a flash error marked
// with bit 31.
TEST_P(SepRediscoveryTest, TheProcessorIsFoundAgainByTheProductsRule)
{
    const ReturnCase& c = GetParam();
    FlashServer server("mixed");
    ASSERT_TRUE(server.started()) << server.error();
    ASSERT_EQ("", server.reenumerate());
    const std::string key = CONTROLLER_SEPS[c.processor];
    const Common::shared_ptr<Core::Device> device = server.find(key);
    ASSERT_TRUE(device);
    const unsigned number = static_cast<unsigned>(std::stoul(key.substr(key.find(",S:") + 3)));
    Emu::Model::FaultMatch identify;
    identify.device = "c1";
    identify.bmic = Emu::Model::FaultMatch::Bmic{0x15, number << 24, std::nullopt};
    if (c.patch) {
        std::vector<std::uint8_t> text(c.patch->text.begin(), c.patch->text.end());
        text.resize(c.patch->width, 0);
        server.server().faults().on(identify).always().then(Emu::FaultActions::patch(c.patch->offset, text));
    }
    const std::shared_ptr<Emu::EmuSep> processor = server.sep("c1", CONTROLLER_SEP_IDS[c.processor]);
    ASSERT_TRUE(processor);
    processor->returnAfterReset(c.how);
    const Bytes binary = Emu::Flash::makeImage("0300", 6000);
    const std::string text = Emu::Flash::sRecordText(binary);
    const Bytes image = Operations::isRawModeEProduct(c.productKey) ? binary : Bytes(text.begin(), text.end());
    server.clearCommands();

    std::vector<Worker> workers;
    workers.emplace_back(new Operations::ModeEFSEPFlashThreadable(device, c.productKey, image.data(),
                                                                  static_cast<std::uint32_t>(image.size()), true));
    runOnThreads(workers);
    Operations::SEPFlashThreadable& worker = *workers.front();
    ASSERT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(worker.result())) << DiscoveryTest::failureText(worker.result());
    worker.reset();
    EXPECT_EQ(1u, processor->resets());
    server.wait(PROCESSOR_RESET_MS + 1000);
    worker.rediscover();

    const std::vector<std::string> log = server.flashLog();
    EXPECT_EQ(1u, countOf(log, c.found ? "Discovery succeeded" : "Discovery failed"));
    if (c.found) {
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(worker.result()));
        EXPECT_FALSE(worker.result().HasAttribute(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS));
    } else {
        EXPECT_EQ(FlashReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(worker.result()));
        EXPECT_EQ("2147483648", worker.result().GetAttributeString(FlashReturn::ATTR_NAME_ADDITIONAL_STATUS));
    }
    EXPECT_TRUE(server.server().strictProblems().empty());
}

INSTANTIATE_TEST_SUITE_P(Returns, SepRediscoveryTest, testing::ValuesIn(RETURN_CASES));

// A serial run of the driver whose processors all come back under new numbers: each is found
// again, and the next discovery names them by their new numbers.
TEST_F(SepFlashWorkersTest, ADriverRunFindsProcessorsThatComeBackUnderNewNumbers)
{
    for (size_t i = 0; i < CONTROLLER_SEP_IDS.size(); ++i)
        controllerSep(CONTROLLER_SEP_IDS[i])->returnAfterReset({20u + static_cast<unsigned>(i), 0, ""});
    const Core::OperationReturn result = server.perform(
        CONTROLLER, Sep::OPERATION_WRITE_FLASH_SEP_FIRMWARE,
        memoryImage(image) + Arguments{{"ATTR_NAME_PRODUCT_ID", CONTROLLER_PRODUCT}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    EXPECT_EQ(3u, countOf(server.flashLog(), "Discovery succeeded"));
    EXPECT_EQ("", server.reenumerate());
    for (const char* key : {"AC:2602190240,S:20", "AC:2602190240,S:21", "AC:2602190240,S:22"}) {
        EXPECT_TRUE(server.find(key)) << key;
        EXPECT_EQ("0300", server.inquiryRevision(key)) << key;
    }
    for (const std::string& key : CONTROLLER_SEPS)
        EXPECT_FALSE(server.find(key)) << key;
}

} // namespace
