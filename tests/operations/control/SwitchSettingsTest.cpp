/*
 * Tests two module-root write operations through the global switches they set:
 * WriteSetCapabilityMask flips the flags on GlobalCapabilityMaskClass, and WriteBusRescanType sets
 * the bus-rescan and discovery-rescan flags together. Each test builds an operation with
 * addArguments and visits a fresh Schema::ModRoot. It then checks the returned status attribute,
 * the globals, and the capability tree that classesOf flattens into (argument name, instances)
 * pairs. The switches are process-wide state shared by every test, so the capability-mask fixture
 * pins them with scoped switches and the bus-rescan fixture turns both flags back on when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "core/Capability.h"
#include "core/ModRoot.h"
#include "identity/CapabilityMask.h"
#include "operations/BusRescanSwitches.h"
#include "operations/control/WriteBusRescanType.h"
#include "operations/control/WriteSetCapabilityMask.h"

#include <string>
#include <utility>
#include <vector>

// The module root's switches: the fourteen capability-mask switches and the two bus-rescan
// switches, set from arguments and reported by capability trees.

namespace {

using Interface::StorageMod::GlobalCapabilityMaskClass;
using Interface::StorageMod::ScopedCapabilitySwitch;

// One operation argument as a test writes it; name and value stay plain strings until addArguments
// wraps them.
struct Argument {
    Core::DeviceOperation::EnAction action;
    std::string name;
    std::string value;
};

// Adds the arguments in vector order, each as an attribute whose value is the string as given, so
// a row's listed order is the order the operation sees.
void addArguments(Core::DeviceOperation& operation, const std::vector<Argument>& arguments)
{
    for (const Argument& argument : arguments)
        operation.addArgument(Core::DeviceOperation::Argument(
            argument.action, Core::Attribute(argument.name, Core::AttributeValue(argument.value))));
}

// Most rows use the apply action; rows that need another action spell the Argument out in full.
Argument apply(const std::string& name, const std::string& value)
{
    return {Core::DeviceOperation::ACTION_APPLY, name, value};
}

// (class argument name, [(instance value, default, current)]) of a capability tree.
struct Instance {
    std::string value;
    bool isDefault;
    bool isCurrent;
    // Compares all three fields, so a wrong default or current marking fails just as a wrong value
    // does; std::vector's == then also checks count and order.
    bool operator==(const Instance& other) const
    {
        return value == other.value && isDefault == other.isDefault && isCurrent == other.isCurrent;
    }
};

// Flattens a two-level capability tree: each child of root is a class and each grandchild one of
// its values, kept in the tree's order so tests can compare by position.
std::vector<std::pair<std::string, std::vector<Instance>>> classesOf(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::pair<std::string, std::vector<Instance>>> classes;
    for (Core::Capability::iterator c = root->ChildrenBegin(); c != root->ChildrenEnd(); ++c) {
        // A class keeps each value under its argument's name.
        const std::string argument = (*c)->GetAttributeString("ATTR_NAME_ATTRIBUTE_NAME");
        std::vector<Instance> instances;
        for (Core::Capability::iterator i = (*c)->ChildrenBegin(); i != (*c)->ChildrenEnd(); ++i)
            instances.push_back({(*i)->GetAttributeString(argument),
                                 (*i)->HasAttribute("ATTR_NAME_DEFAULT_VALUE"),
                                 (*i)->HasAttribute("ATTR_NAME_CURRENT_VALUE")});
        classes.push_back(std::make_pair(argument, instances));
    }
    return classes;
}

// Keeps every switch as the process started, whatever a test sets.
class CapabilityMaskTest : public ::testing::Test {
protected:
    // root is made with new and then reached through the shared pointer GetSharedThis returns;
    // owner is what the capability and filter calls receive.
    CapabilityMaskTest() : root(new Schema::ModRoot()), owner(root->GetSharedThis()) {}

    // Each call makes a new operation, so arguments never carry over between calls; only the
    // globals it writes persist.
    Core::OperationReturn run(const std::vector<Argument>& arguments)
    {
        Operations::WriteSetCapabilityMask operation;
        addArguments(operation, arguments);
        return operation.visit(*root);
    }

    Schema::ModRoot* root;
    Common::shared_ptr<Core::Device> owner;
    // The second arguments are the values the capability test below expects before it enables
    // READ_PDRIVE_CONTROLLER_INFO: ANY_SEP_FLASH and the last four on, the rest off.
    ScopedCapabilitySwitch s1{GlobalCapabilityMaskClass::m_EnableExperimental, false};
    ScopedCapabilitySwitch s2{GlobalCapabilityMaskClass::m_EnableKVLMasking, false};
    ScopedCapabilitySwitch s3{GlobalCapabilityMaskClass::m_EnableGenericControllerSupport, false};
    ScopedCapabilitySwitch s4{GlobalCapabilityMaskClass::m_EnableOfflineSupport, false};
    ScopedCapabilitySwitch s5{GlobalCapabilityMaskClass::m_EnableAcousticDebug, false};
    ScopedCapabilitySwitch s6{GlobalCapabilityMaskClass::m_EnableMervoDebug, false};
    ScopedCapabilitySwitch s7{GlobalCapabilityMaskClass::m_EnableYLMScripting, false};
    ScopedCapabilitySwitch s8{GlobalCapabilityMaskClass::m_EnableYLMScriptingSplitJoin, false};
    ScopedCapabilitySwitch s9{GlobalCapabilityMaskClass::m_EnableAnySEPFlash, true};
    ScopedCapabilitySwitch s10{GlobalCapabilityMaskClass::m_PDriveControllerInfo, false};
    ScopedCapabilitySwitch s11{GlobalCapabilityMaskClass::m_EncryptionSupport, true};
    ScopedCapabilitySwitch s12{GlobalCapabilityMaskClass::m_FlivoSupport, true};
    ScopedCapabilitySwitch s13{GlobalCapabilityMaskClass::m_LanwySupport, true};
    ScopedCapabilitySwitch s14{GlobalCapabilityMaskClass::m_SanitizeSupport, true};
};

TEST_F(CapabilityMaskTest, ArgumentsApplyInOrderUntilAnUnknownOne)
{
    // Each row gives the status and the two watched switches expected after its arguments run. The
    // unknown-name row shows the order rule: EXPERIMENTAL, listed first, is enabled; the unknown
    // name then stops the run with ARGUMENT_INVALID, and the LANWY disable after it is never
    // applied, so lanwy stays true. A lower-case value succeeds but changes nothing, and another
    // action fails without changing anything.
    struct Row {
        const char* what;
        std::vector<Argument> arguments;
        const char* status;
        bool lanwy;
        bool experimental;
    } rows[] = {
        {"no argument", {}, "ATTR_VALUE_STATUS_SUCCESS", true, false},
        {"disable", {apply("ATTR_NAME_CAPABILITY_MASK_LANWY_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_LANWY_SUPPORT_DISABLE")},
         "ATTR_VALUE_STATUS_SUCCESS", false, false},
        {"the last of one name decides",
         {apply("ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE"),
          apply("ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_DISABLE")},
         "ATTR_VALUE_STATUS_SUCCESS", true, false},
        {"another case is ignored",
         {apply("ATTR_NAME_CAPABILITY_MASK_LANWY_SUPPORT", "attr_value_capability_mask_lanwy_support_disable")},
         "ATTR_VALUE_STATUS_SUCCESS", true, false},
        {"an unknown name after a known one",
         {apply("ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE"),
          apply("ATTR_NAME_CAPABILITY_MASK_NOTHING", "x"),
          apply("ATTR_NAME_CAPABILITY_MASK_LANWY_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_LANWY_SUPPORT_DISABLE")},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true, true},
        {"another action",
         {{Core::DeviceOperation::ACTION_RELATIVE, "ATTR_NAME_CAPABILITY_MASK_LANWY_SUPPORT",
           "ATTR_VALUE_CAPABILITY_MASK_LANWY_SUPPORT_DISABLE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true, false},
    };
    // Both watched switches are reset before each row, so no row's expectations depend on the row
    // before it.
    for (const Row& row : rows) {
        GlobalCapabilityMaskClass::m_LanwySupport = true;
        GlobalCapabilityMaskClass::m_EnableExperimental = false;
        const Core::OperationReturn result = run(row.arguments);
        EXPECT_EQ(row.status, result.GetAttributeString("ATTR_NAME_STATUS")) << row.what;
        EXPECT_EQ(row.lanwy, GlobalCapabilityMaskClass::m_LanwySupport) << row.what;
        EXPECT_EQ(row.experimental, GlobalCapabilityMaskClass::m_EnableExperimental) << row.what;
    }
}

TEST_F(CapabilityMaskTest, TheCapabilityListsEverySwitchWithItsDefaultAndCurrentValue)
{
    // Enabling READ_PDRIVE_CONTROLLER_INFO first makes that switch differ from its default, so the
    // test can tell the current marking from the default one.
    run({apply("ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO",
               "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE")});
    // A second operation with no arguments builds the capability, so the current markings reflect
    // what the first run left in the globals.
    Operations::WriteSetCapabilityMask operation;
    const auto classes = classesOf(operation.pCapabilityImpl(owner));
    const char* const names[] = {"EXPERIMENTAL", "KVL", "GENERIC_CONTROLLER", "OFFLINE", "ACOUSTIC_DEBUG",
                                 "MERVO_DEBUG", "YLM_SCRIPTING", "YLM_SCRIPTING_SPLITJOIN", "ANY_SEP_FLASH",
                                 "READ_PDRIVE_CONTROLLER_INFO", "ENCRYPTION_SUPPORT", "FLIVO_SUPPORT",
                                 "LANWY_SUPPORT", "SANITIZE_SUPPORT"};
    // Rows 9 and 11 to 14 start enabled, row 10 was just enabled; 11 to 14 default to enabled.
    const bool enabled[] = {false, false, false, false, false, false, false, false, true, true, true, true, true, true};
    // Fourteen classes, one per switch, in the order of names.
    ASSERT_EQ(14u, classes.size());
    for (size_t row = 0; row < 14; ++row) {
        const std::string name = names[row];
        // Zero-based rows 10 to 13, ENCRYPTION_SUPPORT through SANITIZE_SUPPORT, default to
        // enabled: for row 10 the ENABLE instance carries the default marking, while for row 3 the
        // DISABLE instance does.
        const bool enableDefault = row >= 10;
        EXPECT_EQ("ATTR_NAME_CAPABILITY_MASK_" + name, classes[row].first);
        // Each class must hold exactly two instances, ENABLE then DISABLE, with the default
        // marking on exactly one of them and the current marking on exactly one.
        const std::vector<Instance> expected = {
            {"ATTR_VALUE_CAPABILITY_MASK_" + name + "_ENABLE", enableDefault, enabled[row]},
            {"ATTR_VALUE_CAPABILITY_MASK_" + name + "_DISABLE", !enableDefault, !enabled[row]}};
        EXPECT_TRUE(expected == classes[row].second) << name;
    }
    // The filter offers the operation on the module root.
    EXPECT_TRUE(operation.pFilterImpl()->apply(owner).available);
}

class BusRescanTypeTest : public ::testing::Test {
protected:
    BusRescanTypeTest() : root(new Schema::ModRoot()), owner(root->GetSharedThis()) {}
    // Turns both switches on when each test ends, which is the state the last row also expects and
    // the value the capability reports as default.
    ~BusRescanTypeTest() override { setBusRescanSwitches(true, true); }

    Schema::ModRoot* root;
    Common::shared_ptr<Core::Device> owner;
};

TEST_F(BusRescanTypeTest, ThreeValuesSetBothSwitchesAtOnce)
{
    // Rows run in order without a reset, so each row starts from the switches the row before left.
    // The lower-case row and the empty row fail and still expect the ALL_DISABLED state of the row
    // above, which shows that a failing run changes nothing.
    struct Row {
        const char* what;
        std::vector<Argument> arguments;
        const char* status;
        bool bus;
        bool discovery;
        const char* current;
    } rows[] = {
        {"discovery off", {apply("ATTR_NAME_BUS_RESCAN_TYPE", "ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED")},
         "ATTR_VALUE_STATUS_SUCCESS", true, false, "ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED"},
        {"all off", {apply("ATTR_NAME_BUS_RESCAN_TYPE", "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED")},
         "ATTR_VALUE_STATUS_SUCCESS", false, false, "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED"},
        {"a lower-case value leaves them", {apply("ATTR_NAME_BUS_RESCAN_TYPE", "attr_value_bus_rescan_type_all_enabled")},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false, false, "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED"},
        {"no argument leaves them", {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", false, false,
         "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED"},
        {"all on again", {apply("ATTR_NAME_BUS_RESCAN_TYPE", "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED")},
         "ATTR_VALUE_STATUS_SUCCESS", true, true, "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED"},
    };
    for (const Row& row : rows) {
        Operations::WriteBusRescanType operation;
        addArguments(operation, row.arguments);
        const Core::OperationReturn result = operation.visit(*root);
        EXPECT_EQ(row.status, result.GetAttributeString("ATTR_NAME_STATUS")) << row.what;
        // On failure the return also names the argument concerned; both failing rows name
        // ATTR_NAME_BUS_RESCAN_TYPE, whether its value was wrong or it was absent.
        if (!result.IsSuccess()) {
            EXPECT_EQ("ATTR_NAME_BUS_RESCAN_TYPE", result.GetAttributeString("ATTR_NAME_ARGUMENT_NAME")) << row.what;
        }
        EXPECT_EQ(row.bus, isBusRescanEnabled()) << row.what;
        EXPECT_EQ(row.discovery, isDiscoveryBusRescanEnabled()) << row.what;
        const auto classes = classesOf(operation.pCapabilityImpl(owner));
        ASSERT_EQ(1u, classes.size());
        // Joining the current values gives the expected single value only if exactly one instance
        // is marked current; two marked would join into a longer string and fail.
        std::string current;
        for (const Instance& instance : classes[0].second)
            if (instance.isCurrent)
                current += instance.value;
        EXPECT_EQ(row.current, current) << row.what;
        // Index 1 is ALL_ENABLED in the class's value order, and it remains the default whatever
        // the switches hold.
        EXPECT_TRUE(classes[0].second[1].isDefault) << "ALL_ENABLED is the default";
    }
}

} // namespace
