/*
 * Checks the discovery settings helpers by scripting the write operations they run on a test tree
 * and recording the arguments of each run. SettingsFixture::settings enables a scripted operation
 * of the given name on one device kind, and its body appends the arguments of every run to the
 * caller's runs vector. The tests compare those runs with the sequences the helpers must send: a
 * cache flush and then an enable on the root, a cache clear on a controller, and the
 * allowed-controller mask.
 */
#include "operations/DiscoverySettings.h"

#include "core/vocabulary/StorageModOperations.h"
#include "identity/AllowedControllerNames.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Test;

namespace {

typedef std::vector<std::string> Arguments;

const char* const CACHE_SETTINGS = "OPERATION_WRITE_CACHE_SETTINGS";
const char* const ALLOWED_CONTROLLERS = "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY";

// The arguments of every run of a settings operation, each as "action:name=value".
class SettingsFixture : public TreeFixture {
protected:
    // Kind picks the device kind that gets the operation.
    template <class Kind>
    Common::shared_ptr<ScriptedOperation> settings(const char* name, std::vector<Arguments>& runs)
    {
        Common::shared_ptr<ScriptedOperation> operation = enable<Kind>(name, Core::DeviceOperation::TYPE_WRITE, 7);
        // The body captures the raw pointer, so the body stored in the operation holds no shared
        // reference to that same operation.
        ScriptedOperation* seen = operation.get();
        // runs is captured by reference, so the vector must outlive every run of the operation,
        // which here means the test body.
        operation->m_body = [seen, &runs](Core::Device&) {
            Arguments arguments;
            for (Core::DeviceOperation::ArgumentIterator it = seen->argumentsBegin(); it != seen->argumentsEnd(); ++it)
                arguments.push_back(std::to_string(it->first) + ":" + it->second.first + "=" + it->second.second.GetText());
            runs.push_back(arguments);
            // Every run returns a failure status. The flush test still records two runs, so the
            // helpers go on after a failing run.
            return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
        };
        return operation;
    }

    Common::shared_ptr<Core::Device> addController()
    {
        Common::shared_ptr<Core::Device> controller = device(new Controller("1"));
        m_root->AddDevice(controller);
        controller->Refresh();
        return controller;
    }
};

} // namespace

TEST_F(SettingsFixture, CacheSettingsFlushTheRootCacheAndEnableIt)
{
    std::vector<Arguments> runs;
    settings<Root>(CACHE_SETTINGS, runs);
    m_root->Refresh();

    ApplyCommandCacheSettings(m_root);
    // The root gets two runs, first disabling the command cache and then enabling it with the
    // device cache default. EnableCommandCache sends only the second run.
    const std::vector<Arguments> flushed = {
        {"8:ATTR_NAME_COMMAND_CACHE=ATTR_VALUE_COMMAND_CACHE_DISABLED"},
        {"8:ATTR_NAME_COMMAND_CACHE=ATTR_VALUE_COMMAND_CACHE_ENABLED",
         "8:ATTR_NAME_DEVICE_CACHE_DEFAULT=ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"},
    };
    EXPECT_EQ(flushed, runs);

    runs.clear();
    EnableCommandCache(m_root);
    EXPECT_EQ(std::vector<Arguments>{flushed[1]}, runs);
}

TEST_F(SettingsFixture, CacheSettingsOfAControllerClearItsOwnCache)
{
    std::vector<Arguments> runs;
    settings<Controller>(CACHE_SETTINGS, runs);
    Common::shared_ptr<Core::Device> controller = addController();

    ApplyCommandCacheSettings(controller);
    // A controller gets a single run that carries both the device cache and the clear-cache
    // arguments.
    const std::vector<Arguments> cleared = {
        {"8:ATTR_NAME_DEVICE_CACHE=ATTR_VALUE_DEVICE_CACHE_ENABLED",
         "8:ATTR_NAME_CLEAR_DEVICE_CACHE=ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE"},
    };
    EXPECT_EQ(cleared, runs);
}

// A device without the operation, or whose filter refuses it, is left alone.
TEST_F(SettingsFixture, DevicesWithoutTheOperationAreLeftAlone)
{
    std::vector<Arguments> runs;
    Common::shared_ptr<ScriptedOperation> refused = settings<Controller>(CACHE_SETTINGS, runs);
    // The operation exists on the controller, but its filter refuses every device.
    refused->m_accepts = [](Core::Device&) { return false; };
    Common::shared_ptr<Core::Device> controller = addController();
    // The root is refreshed too, yet no operation was enabled on it, so none of the root calls
    // below may record a run.
    m_root->Refresh();

    ApplyCommandCacheSettings(controller);
    ApplyCommandCacheSettings(m_root);
    EnableCommandCache(m_root);
    ApplyAllowedControllerMask(m_root);
    EXPECT_TRUE(runs.empty());
}

// The mask takes every allowed name once, in the list's order; a second application holds the
// same list, not twice as many names.
TEST_F(SettingsFixture, AllowedControllerMaskListsEveryAllowedName)
{
    std::vector<Arguments> runs;
    settings<Root>(ALLOWED_CONTROLLERS, runs);
    m_root->Refresh();

    ApplyAllowedControllerMask(m_root);
    ApplyAllowedControllerMask(m_root);
    // Two applications give two runs with the same list, so the mask is not built up across calls.
    ASSERT_EQ(2u, runs.size());
    Arguments expected = {"8:ATTR_NAME_MASK_TYPE=ATTR_VALUE_MASK_TYPE_ENABLED"};
    for (const std::string& name : allowedControllerNames())
        expected.push_back("8:ATTR_NAME_CONTROLLER_NAME=" + name);
    EXPECT_EQ(expected, runs[0]);
    EXPECT_EQ(expected, runs[1]);
    // Past the mask type argument, the list holds 55 distinct names.
    EXPECT_EQ(55u, std::set<std::string>(runs[0].begin() + 1, runs[0].end()).size());
}
