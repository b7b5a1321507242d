/*
 * Tests WriteAllowedControllerDiscovery, which stores a mask type and a list of controller names
 * in the shared Interface::SysMod::AllowedControllers state, together with its static
 * isControllerAllowed check that reads that state. Each run builds a fresh operation from the
 * given arguments and visits a Schema::ModRoot. The tests then read the stored names, ask about
 * one listed and one unlisted name, and inspect the mask-type class of the capability tree.
 * Because the state is global, the fixture resets it before and after every test.
 */
#include <gtest/gtest.h>

#include "core/ModRoot.h"
#include "core/vocabulary/Framework.h"
#include "operations/control/WriteAllowedControllerDiscovery.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ModRootNames.h"
#include "sysmod/discovery/AllowedControllers.h"

#include <string>
#include <vector>

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Cap = Interface::ZOLTMod::Capability;

using Allowed = Operations::WriteAllowedControllerDiscovery;

// Names and values point at string literals or vocabulary constants that outlive every use in the
// test.
struct Argument {
    Core::DeviceOperation::EnAction action;
    const char* name;
    const char* value;
};

// The mask as the process starts, before and after each test.
class WriteAllowedControllerDiscoveryTest : public ::testing::Test {
protected:
    WriteAllowedControllerDiscoveryTest() : root(new Schema::ModRoot()), owner(root->GetSharedThis())
    {
        Interface::SysMod::AllowedControllers::Reset();
    }
    ~WriteAllowedControllerDiscoveryTest() override { Interface::SysMod::AllowedControllers::Reset(); }

    void run(const std::vector<Argument>& arguments)
    {
        Allowed operation;
        for (const Argument& argument : arguments)
            operation.addArgument(Core::DeviceOperation::Argument(
                argument.action, Core::Attribute(argument.name, Core::AttributeValue(std::string(argument.value)))));
        // Every run is expected to succeed, even with no mask type or with names under another
        // action; the effects show only in the stored state.
        EXPECT_TRUE(operation.visit(*root).IsSuccess());
    }

    Schema::ModRoot* root;
    Common::shared_ptr<Core::Device> owner;
};

const Core::DeviceOperation::EnAction APPLY = Core::DeviceOperation::ACTION_APPLY;
const Core::DeviceOperation::EnAction RELATIVE = Core::DeviceOperation::ACTION_RELATIVE;

TEST_F(WriteAllowedControllerDiscoveryTest, TheMaskDecidesWhichNamesAreAllowed)
{
    EXPECT_TRUE(Allowed::isControllerAllowed("KESTRIN_2")) << "everything before any run";
    const Argument enabled = {APPLY, Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED};
    const Argument disabled = {APPLY, Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_DISABLED};
    const Argument kestrin = {APPLY, Controller::ATTR_NAME_CONTROLLER_NAME, "KESTRIN_2"};
    // Rows run in order, and each run replaces what the previous row stored. The first row passes
    // KESTRIN_2 twice yet it is stored once. Under the enabled mask only listed names pass, and
    // under the disabled mask the listed names are the ones refused. Without a mask type nothing
    // passes, though the name is still stored. Names under the relative action are not stored, and
    // matching is case-sensitive: kestrin_2 does not admit KESTRIN_2.
    const struct {
        const char* what;
        std::vector<Argument> arguments;
        std::vector<std::string> names;
        bool kestrinAllowed;
        bool othersAllowed;
    } rows[] = {
        {"enabled with a name", {enabled, kestrin, kestrin}, {"KESTRIN_2"}, true, false},
        {"enabled without names", {enabled}, {}, false, false},
        {"disabled with a name", {disabled, kestrin}, {"KESTRIN_2"}, false, true},
        {"no mask type", {kestrin}, {"KESTRIN_2"}, false, false},
        {"names under another action", {enabled, {RELATIVE, Controller::ATTR_NAME_CONTROLLER_NAME, "KESTRIN_2"}}, {},
         false, false},
        {"names differ by case", {enabled, {APPLY, Controller::ATTR_NAME_CONTROLLER_NAME, "kestrin_2"}}, {"kestrin_2"},
         false, false},
    };
    for (const auto& row : rows) {
        run(row.arguments);
        EXPECT_EQ(row.names, Interface::SysMod::AllowedControllers::Names()) << row.what;
        EXPECT_EQ(row.kestrinAllowed, Allowed::isControllerAllowed("KESTRIN_2")) << row.what;
        EXPECT_EQ(row.othersAllowed, Allowed::isControllerAllowed("MORVAN_4")) << row.what;
    }
}

// The mask type is the first class; the enabled value is current only under the enabled mask.
TEST_F(WriteAllowedControllerDiscoveryTest, TheCapabilityMarksTheCurrentMaskType)
{
    const struct {
        const char* what;
        std::vector<Argument> arguments;
        bool enabledCurrent;
    } rows[] = {
        {"before any run", {}, false},
        {"enabled", {{APPLY, Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED}}, true},
        {"no mask type", {{APPLY, Controller::ATTR_NAME_CONTROLLER_NAME, "KESTRIN_2"}}, false},
    };
    for (const auto& row : rows) {
        if (!row.arguments.empty())
            run(row.arguments);
        // A fresh operation builds the capability, so its current marking comes from the shared
        // state the last run left.
        Common::shared_ptr<Core::Capability> capability = Allowed().pCapabilityImpl(owner);
        Common::shared_ptr<Core::Capability> mask = *capability->ChildrenBegin();
        // Values are read under the attribute name the class itself gives, which is the mask-type
        // name.
        ASSERT_EQ(Root::ATTR_NAME_MASK_TYPE, mask->GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME));
        std::vector<std::string> current;
        for (Core::Capability::iterator value = mask->ChildrenBegin(); value != mask->ChildrenEnd(); ++value)
            if ((*value)->HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE))
                current.push_back((*value)->GetAttributeString(Root::ATTR_NAME_MASK_TYPE));
        // Exactly one value must be current; after the no-mask-type row the disabled value is
        // current again, though the enabled row ran just before it.
        EXPECT_EQ(std::vector<std::string>{row.enabledCurrent ? Root::ATTR_VALUE_MASK_TYPE_ENABLED
                                                                : Root::ATTR_VALUE_MASK_TYPE_DISABLED},
                  current)
            << row.what;
    }
}

} // namespace
