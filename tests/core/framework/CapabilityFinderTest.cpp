/*
 * Tests CapabilityFinder over capability trees, and DeviceOperation::validateArguments, which
 * checks given arguments against an operation's tree and fills missing ones from defaults. Helpers
 * build string, single, closed classes and value instances; rescanTree is the shared sample tree.
 * TreeOperation serves a fixed tree, lets a test give arguments, and lists the arguments it ends
 * with as "action name=value" text, so results compare as string vectors. The results seen are 0
 * when valid, 1 when an argument has neither a given value nor a default, and 2 when a given value
 * is not listed.
 */
#include "core/CapabilityFinder.h"

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/Framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Cap = Interface::ZOLTMod::Capability;

namespace {

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// The action defaults to absolute; only the relative-argument test passes another.
CapabilityPtr argumentClass(const std::string& argumentName,
                            const char* action = Cap::ATTR_VALUE_ACTION_ABSOLUTE)
{
    return CapabilityPtr(new CapabilityClass(argumentName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                             Cap::ATTR_VALUE_CARDINALITY_SINGLE, action,
                                             Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

CapabilityPtr instance(const std::string& value, bool isDefault = false)
{
    // The third flag (current) is false everywhere in this file.
    return CapabilityPtr(new CapabilityInstance(value, isDefault, false));
}

// The bus-rescan tree: one class of three values, "NONE" the default; choosing "FULL"
// brings a second argument whose default is "FAST".
CapabilityPtr rescanTree()
{
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr rescan = argumentClass("ATTR_NAME_BUS_RESCAN_TYPE");
    root->AddCapability(rescan);
    rescan->AddCapability(instance("NONE", true));
    rescan->AddCapability(instance("PARTIAL"));
    CapabilityPtr full = instance("FULL");
    rescan->AddCapability(full);
    CapabilityPtr speed = argumentClass("ATTR_NAME_SPEED");
    full->AddCapability(speed);
    speed->AddCapability(instance("FAST", true));
    speed->AddCapability(instance("SLOW"));
    return root;
}

// A criterion that matches a class by the argument name it carries.
Core::Attribute byArgument(const std::string& argumentName)
{
    return Core::Attribute(Cap::ATTR_NAME_ATTRIBUTE_NAME, argumentName);
}

class TreeOperation : public Core::DeviceOperation {
public:
    // The tree may be null, as EmptyTreeOperation shows.
    explicit TreeOperation(CapabilityPtr tree) : Core::DeviceOperation(MASK_NO_PASS), m_tree(tree) {}

    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }
    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device>) override
    {
        return m_tree;
    }
    std::string pNameImpl() const override { return "OPERATION_TREE"; }
    int pTypeImpl() const override { return 1; }

    void give(const std::string& name, const std::string& value)
    {
        // Each call adds one ACTION_APPLY argument naming an argument and its value.
        addArgument(Argument(ACTION_APPLY, Common::pair<std::string, Core::AttributeValue>(name, value)));
    }

    std::vector<std::string> arguments() const
    {
        std::vector<std::string> texts;
        // The vector keeps the operation's own argument order, which the expected vectors below
        // rely on. The leading number is the argument's integer action.
        for (ArgumentIterator it = argumentsBegin(); it != argumentsEnd(); ++it)
            texts.push_back(std::to_string(it->first) + " " + it->second.first + "="
                            + it->second.second.GetText());
        return texts;
    }

private:
    CapabilityPtr m_tree;
};

class EmptyTreeOperation : public TreeOperation {
public:
    // The null tree is never served: the override falls back to DeviceOperation's own
    // pCapabilityImpl.
    EmptyTreeOperation() : TreeOperation(CapabilityPtr()) {}
    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override
    {
        return Core::DeviceOperation::pCapabilityImpl(device);
    }
};

} // namespace

TEST(CapabilityFinderTest, FinderWithoutCriteriaFindsEveryChild)
{
    CapabilityPtr root(new Core::Capability());
    root->AddCapability(argumentClass("ATTR_NAME_A"));
    root->AddCapability(argumentClass("ATTR_NAME_B"));
    Core::CapabilityFinder finder(root);
    Core::CapabilityFinder::CapabilityList found;
    // With no criteria, FindChildren returns both direct children of the root.
    finder.FindChildren(found);
    EXPECT_EQ(2u, found.size());

    Core::CapabilityFinder childless(CapabilityPtr(new Core::Capability()));
    // A root with no children gives FindFirst nothing to find.
    EXPECT_FALSE(childless.FindFirst());
}

TEST(CapabilityFinderTest, CriteriaCompareTextsExactly)
{
    CapabilityPtr root = rescanTree();
    Core::CapabilityFinder finder(root);
    finder.AddCriterion(byArgument("ATTR_NAME_BUS_RESCAN_TYPE"));
    EXPECT_TRUE(finder.FindFirst());

    Core::CapabilityFinder lowerCase(root);
    // The same name in lower case matches nothing, so criteria compare text case by case.
    lowerCase.AddCriterion(byArgument("attr_name_bus_rescan_type"));
    EXPECT_FALSE(lowerCase.FindFirst());
}

TEST(CapabilityFinderTest, PathsJoinSegmentsBelowTheRoot)
{
    CapabilityPtr root = rescanTree();
    {
        Core::CapabilityFinder finder(root);
        finder.AddCriterion(byArgument("ATTR_NAME_BUS_RESCAN_TYPE"));
        Core::CapabilityFinder::CapabilityList found;
        Common::list<std::string> paths;
        // A path starts with "ROOT" and joins, with "|", each class's argument name and each
        // instance's value down to the match.
        finder.FindPaths(found, paths);
        ASSERT_EQ(1u, paths.size());
        EXPECT_EQ("ROOT|ATTR_NAME_BUS_RESCAN_TYPE", *paths.begin());
    }
    {
        Core::CapabilityFinder finder(root);
        // This matches because an instance under a class stores its value under the class's
        // argument name. "SLOW" sits under FULL, giving a five-segment path.
        finder.AddCriterion(Core::Attribute("ATTR_NAME_SPEED", std::string("SLOW")));
        Core::CapabilityFinder::CapabilityList found;
        Common::list<std::string> paths;
        finder.FindPaths(found, paths);
        ASSERT_EQ(1u, paths.size());
        EXPECT_EQ("ROOT|ATTR_NAME_BUS_RESCAN_TYPE|FULL|ATTR_NAME_SPEED|SLOW", *paths.begin());
    }
}

TEST(CapabilityFinderTest, EmptyTreeValidatesWithoutAddingArguments)
{
    EmptyTreeOperation operation;
    // A null device is enough here. With no tree to check, validation returns 0 and adds nothing.
    EXPECT_EQ(0, operation.validateArguments(Common::shared_ptr<Core::Device>()));
    EXPECT_TRUE(operation.arguments().empty());
}

TEST(CapabilityFinderTest, MissingArgumentsAreCompletedFromDefaults)
{
    TreeOperation operation(rescanTree());
    EXPECT_EQ(0, operation.validateArguments(Common::shared_ptr<Core::Device>()));
    // Nothing was given, so the default "NONE" is added. NONE has no children, so no further
    // arguments appear.
    EXPECT_EQ((std::vector<std::string>{"8 ATTR_NAME_BUS_RESCAN_TYPE=NONE"}), operation.arguments());
}

TEST(CapabilityFinderTest, GivenValueWalksIntoItsOwnArguments)
{
    TreeOperation operation(rescanTree());
    // Choosing FULL leads validation into FULL's own class, adding SPEED's default FAST after the
    // given argument.
    operation.give("ATTR_NAME_BUS_RESCAN_TYPE", "FULL");
    EXPECT_EQ(0, operation.validateArguments(Common::shared_ptr<Core::Device>()));
    EXPECT_EQ((std::vector<std::string>{"8 ATTR_NAME_BUS_RESCAN_TYPE=FULL", "8 ATTR_NAME_SPEED=FAST"}),
              operation.arguments());
}

TEST(CapabilityFinderTest, UnlistedValueAndMissingDefaultGiveTheirCodes)
{
    TreeOperation unlisted(rescanTree());
    unlisted.give("ATTR_NAME_BUS_RESCAN_TYPE", "SIDEWAYS");
    // "SIDEWAYS" is none of NONE, PARTIAL or FULL, giving 2.
    EXPECT_EQ(2, unlisted.validateArguments(Common::shared_ptr<Core::Device>()));

    CapabilityPtr root(new Core::Capability());
    CapabilityPtr required = argumentClass("ATTR_NAME_REQUIRED");
    root->AddCapability(required);
    required->AddCapability(instance("ONLY"));
    TreeOperation missing(root);
    // "ONLY" is not a default and nothing was given, giving 1.
    EXPECT_EQ(1, missing.validateArguments(Common::shared_ptr<Core::Device>()));

    // A value that is not listed outweighs a missing argument.
    CapabilityPtr both(new Core::Capability());
    // The same class object is added under a second root, so both trees share it.
    both->AddCapability(required);
    CapabilityPtr listed = argumentClass("ATTR_NAME_LISTED");
    both->AddCapability(listed);
    listed->AddCapability(instance("YES"));
    TreeOperation worst(both);
    worst.give("ATTR_NAME_LISTED", "NO");
    // REQUIRED is missing (1) and LISTED has an unlisted value (2); the result is 2.
    EXPECT_EQ(2, worst.validateArguments(Common::shared_ptr<Core::Device>()));
}

TEST(CapabilityFinderTest, RelativeArgumentsListEveryValue)
{
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr level = argumentClass("ATTR_NAME_LEVEL", Cap::ATTR_VALUE_ACTION_RELATIVE);
    root->AddCapability(level);
    level->AddCapability(instance("LOW", true));
    level->AddCapability(instance("HIGH"));
    TreeOperation operation(root);
    EXPECT_EQ(0, operation.validateArguments(Common::shared_ptr<Core::Device>()));
    // A relative class yields an argument for each of its values, in the order added, and the two
    // carry different action numbers.
    EXPECT_EQ((std::vector<std::string>{"1 ATTR_NAME_LEVEL=LOW", "4 ATTR_NAME_LEVEL=HIGH"}),
              operation.arguments());
}
