/*
 * Tests WriteCacheSettings against the global CommandCache. On the module root the operation
 * switches the whole cache and its per-device default; on an array controller it switches, and can
 * clear, that controller's own cache entry. A scripted CommandMachine answers the controller's
 * commands, and a SchemaTest tree holds the controller whose record keys the cache entry. The
 * switch tests turn the cache on through the machine, run the operation, check the reported
 * missing argument and the cache state, and reset the cache after each row. The last two tests
 * check where the operation is offered and when the clear choice appears in its capability.
 */
#include <gtest/gtest.h>

#include "commands/transports/CommandCache.h"
#include "core/ModRoot.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/control/WriteCacheSettings.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ModRootNames.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/schema/LogicalDriveTestSupport.h"

#include <string>
#include <utility>
#include <vector>

using namespace TransportTest;
using SchemaTest::DevicePtr;

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
namespace Cap = Interface::ZOLTMod::Capability;

// Name and value pairs, all applied with the apply action by run.
typedef std::vector<std::pair<const char*, const char*>> Arguments;

class WriteCacheSettingsTest : public ::testing::Test {
protected:
    // Members are built in declaration order: machine, tree, root, controller. controller's
    // initializer reads tree.root, so tree must stay declared before controller.
    WriteCacheSettingsTest()
        : root((new Schema::ModRoot())->GetSharedThis()),
          controller(addController(tree.root))
    {
        // The scripted controller gets a 512-byte zeroed data reply for BMIC opcode 0x11, the
        // opcode storeARead sends, so that read has an answer to store.
        machine.controller->onBmic(0x11, dataReply(Bytes(512, 0)));
    }

    Core::OperationReturn run(Core::Device& device, const Arguments& arguments)
    {
        Operations::WriteCacheSettings operation;
        for (const auto& argument : arguments)
            operation.addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY,
                Core::Attribute(argument.first, Core::AttributeValue(std::string(argument.second)))));
        return operation.visit(device);
    }

    // A read the cache keeps for the controller.
    void storeARead()
    {
        Bytes data(512);
        // The request is zero-initialised, so every field not set below holds zero; the reply goes
        // into data, which is 512 bytes to match dataLength.
        Interface::SysMod::Command::BMICRequest request = {};
        request.opcode = 0x11;
        request.data = data.data();
        request.dataLength = 512;
        CommandCache::sendBMIC(ParsedDeviceAddress(controllerRecord()), request, false, false);
    }

    // Returns the argument name a failing return reports, or an empty string on success, so one
    // comparison checks both the outcome and the argument named.
    static std::string missing(const Core::OperationReturn& result)
    {
        return result.IsSuccess() ? "" : result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME);
    }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    DevicePtr root;
    DevicePtr controller;
};

TEST_F(WriteCacheSettingsTest, TheModuleRootSwitchesTheWholeCache)
{
    // The failing rows show the state that machine.cacheOn() leaves and a failed run keeps: cache
    // on, device default on, and the controller's entry present. Only the exact enabled value
    // turns the cache on; the text ON turns it off. Turning the cache off drops the controller's
    // entry, while enabling it again while it is on keeps the entry. Each argument needs the
    // other: either one alone fails, naming the one that is absent.
    const struct {
        const char* what;
        Arguments arguments;
        std::string missing;
        bool cacheOn;
        bool defaultOn;
        bool entryKept;
    } rows[] = {
        {"off, with a default", {{Root::ATTR_NAME_COMMAND_CACHE, Root::ATTR_VALUE_COMMAND_CACHE_DISABLED},
                                 {Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED}},
         "", false, true, false},
        {"on again while on", {{Root::ATTR_NAME_COMMAND_CACHE, Root::ATTR_VALUE_COMMAND_CACHE_ENABLED},
                               {Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED}},
         "", true, false, true},
        {"any other text is off", {{Root::ATTR_NAME_COMMAND_CACHE, "ON"}}, "", false, false, false},
        {"on without a default", {{Root::ATTR_NAME_COMMAND_CACHE, Root::ATTR_VALUE_COMMAND_CACHE_ENABLED}},
         Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, true, true, true},
        {"a default alone", {{Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED}},
         Root::ATTR_NAME_COMMAND_CACHE, true, true, true},
    };
    for (const auto& row : rows) {
        // Every row starts from a cache the machine has turned on and ends with a reset, because
        // CommandCache is shared by all rows and tests.
        machine.cacheOn();
        const Core::OperationReturn result = run(*root, row.arguments);
        EXPECT_EQ(row.missing, missing(result)) << row.what;
        EXPECT_EQ(row.cacheOn, CommandCache::isEnabled()) << row.what;
        EXPECT_EQ(row.defaultOn, CommandCache::isDeviceDefaultEnabled()) << row.what;
        EXPECT_EQ(row.entryKept, CommandCache::hasDeviceEntry(controllerRecord())) << row.what;
        CommandCache::reset();
    }
}

TEST_F(WriteCacheSettingsTest, AControllerSwitchesAndClearsItsOwnEntry)
{
    // Each row first stores one read in the controller's entry. Disabling leaves no stored reads,
    // even when the clear is also asked; enabling keeps them unless the clear value is TRUE.
    // Without the switch argument the run fails, naming that argument, and both the enabled flag
    // and the stored read stay as they were.
    const struct {
        const char* what;
        Arguments arguments;
        std::string missing;
        bool enabled;
        bool readsKept;
    } rows[] = {
        {"off, the clear not run", {{Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_VALUE_DEVICE_CACHE_DISABLED},
                                    {Controller::ATTR_NAME_CLEAR_DEVICE_CACHE, Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}},
         "", false, false},
        {"on and cleared", {{Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_VALUE_DEVICE_CACHE_ENABLED},
                            {Controller::ATTR_NAME_CLEAR_DEVICE_CACHE, Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}},
         "", true, false},
        {"on, no clear asked", {{Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_VALUE_DEVICE_CACHE_ENABLED},
                                {Controller::ATTR_NAME_CLEAR_DEVICE_CACHE, Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE}},
         "", true, true},
        {"no switch given", {{Controller::ATTR_NAME_CLEAR_DEVICE_CACHE, Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}},
         Controller::ATTR_NAME_DEVICE_CACHE, true, true},
    };
    for (const auto& row : rows) {
        machine.cacheOn();
        storeARead();
        const Core::OperationReturn result = run(*controller, row.arguments);
        EXPECT_EQ(row.missing, missing(result)) << row.what;
        EXPECT_EQ(row.enabled, CommandCache::isDeviceCacheEnabled(controllerRecord())) << row.what;
        EXPECT_EQ(row.readsKept, CommandCache::hasCachedReads(controllerRecord())) << row.what;
        CommandCache::reset();
    }
    // The last reset removed the controller's entry, so this run finds nothing to change.
    EXPECT_TRUE(run(*controller, {{Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_VALUE_DEVICE_CACHE_ENABLED}})
                    .IsSuccess())
        << "a controller without an entry changes nothing and succeeds";
    EXPECT_FALSE(CommandCache::hasDeviceEntry(controllerRecord()));
}

TEST_F(WriteCacheSettingsTest, ControllersAreOfferedTheOperationOnlyWithAnEntry)
{
    // A logical drive under the controller, used only as a device kind the operation does not
    // apply to.
    const DevicePtr drive = SchemaTest::add(
        controller, SchemaTest::make(new Schema::LogicalDrive(0, deviceRecord("0000004000000000", "LOCAL_LOGICAL_DEVICE", "0"))));
    // prepare is a plain function pointer, so each row's setup is a capture-free lambda that
    // receives the controller's record. An empty reason means the operation must be available and
    // report no reason. The root is offered even with the cache off, while a controller needs the
    // cache on and an entry of its own.
    const struct {
        const char* what;
        void (*prepare)(const std::string&);
        DevicePtr device;
        std::string reason;
    } rows[] = {
        {"the root with the cache off", [](const std::string&) {}, root, ""},
        {"a controller with the cache off", [](const std::string&) {}, controller,
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED},
        {"a controller without an entry", [](const std::string&) { CommandCache::setEnabled(true); }, controller,
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED},
        {"a controller with an entry",
         [](const std::string& record) {
             CommandCache::setEnabled(true);
             CommandCache::createDeviceEntry(record);
         },
         controller, ""},
        {"another kind", [](const std::string&) {}, drive, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    };
    for (const auto& row : rows) {
        row.prepare(controllerRecord());
        const Core::FilterReturn answer = Operations::WriteCacheSettings().pFilterImpl()->apply(row.device);
        EXPECT_EQ(row.reason.empty(), answer.available) << row.what;
        EXPECT_EQ(row.reason, answer.GetAttributeString(Reason::ATTR_NAME_UNAVAILABLE_REASON)) << row.what;
        CommandCache::reset();
    }
}

// The clear is offered only while the controller's entry holds a reply.
TEST_F(WriteCacheSettingsTest, TheControllersCapabilityOffersTheClearOnlyWithStoredReads)
{
    machine.cacheOn();
    // Collects the first class's attribute name, then the names of classes nested under each of
    // its values; the clear appears only as such a nested class.
    auto classes = [this] {
        std::vector<std::string> names;
        Common::shared_ptr<Core::Capability> capability = Operations::WriteCacheSettings().pCapabilityImpl(controller);
        Common::shared_ptr<Core::Capability> cache = *capability->ChildrenBegin();
        names.push_back(cache->GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME));
        for (Core::Capability::iterator value = cache->ChildrenBegin(); value != cache->ChildrenEnd(); ++value)
            for (Core::Capability::iterator inner = (*value)->ChildrenBegin(); inner != (*value)->ChildrenEnd(); ++inner)
                names.push_back((*inner)->GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME));
        return names;
    };
    // After machine.cacheOn() the controller has an entry but no stored reply, so only the switch
    // is offered.
    EXPECT_EQ(std::vector<std::string>{Controller::ATTR_NAME_DEVICE_CACHE}, classes());
    storeARead();
    EXPECT_EQ((std::vector<std::string>{Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_NAME_CLEAR_DEVICE_CACHE}),
              classes());
}

} // namespace
