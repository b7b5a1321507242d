/*
 * Tests the capability node types on their own: the element name each role gives, which attributes
 * a class and an instance carry, and how an instance added under a class is rekeyed by the class's
 * argument name. It also covers duplicate values in a class, removal by object identity, and the
 * copy constructor against CopyTree. childValues reads one named attribute from each child in
 * order, so child lists compare as string vectors.
 */
#include "core/Capability.h"

#include "core/vocabulary/Framework.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace Cap = Interface::ZOLTMod::Capability;

namespace {

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

CapabilityPtr argumentClass(const std::string& argumentName)
{
    return CapabilityPtr(new CapabilityClass(
        argumentName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
        Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// Flags default to false; test NodesAreNamedByTheirRole shows that only set flags become
// attributes.
CapabilityPtr instance(const Core::AttributeValue& value, bool isDefault = false, bool isCurrent = false)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent));
}

std::vector<std::string> childValues(Core::Capability& node, const std::string& argumentName)
{
    std::vector<std::string> values;
    for (Core::Capability::iterator it = node.ChildrenBegin(); it != node.ChildrenEnd(); ++it)
        values.push_back((*it)->GetAttributeString(argumentName));
    return values;
}

} // namespace

TEST(CapabilityTest, NodesAreNamedByTheirRole)
{
    Core::Capability root;
    EXPECT_EQ("ATTR_NAME_CAPABILITY", root.GetName());
    // A bare root starts with no children.
    EXPECT_TRUE(root.ChildrenBegin() == root.ChildrenEnd());

    CapabilityPtr rescan = argumentClass("ATTR_NAME_BUS_RESCAN_TYPE");
    EXPECT_EQ("ATTR_NAME_CAPABILITY_CLASS", rescan->GetName());
    EXPECT_EQ("ATTR_NAME_BUS_RESCAN_TYPE", rescan->GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME));
    EXPECT_EQ("ATTR_VALUE_ACTION_ABSOLUTE", rescan->GetAttributeString(Cap::ATTR_NAME_ACTION));

    CapabilityPtr plain = instance(std::string("X"));
    EXPECT_EQ("ATTR_NAME_CAPABILITY_INSTANCE", plain->GetName());
    // Unset flags leave no attribute at all, not a false value.
    EXPECT_FALSE(plain->HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE));
    EXPECT_FALSE(plain->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE));
    CapabilityPtr marked = instance(std::string("Y"), true, true);
    EXPECT_EQ("ATTR_VALUE_CURRENT_VALUE_TRUE", marked->GetAttributeString(Cap::ATTR_NAME_CURRENT_VALUE));
    EXPECT_EQ("ATTR_VALUE_DEFAULT_VALUE_TRUE", marked->GetAttributeString(Cap::ATTR_NAME_DEFAULT_VALUE));
}

TEST(CapabilityTest, InstanceAddedToAClassIsStoredUnderTheArgumentNameAsText)
{
    CapabilityPtr rescan = argumentClass("ATTR_NAME_BUS_RESCAN_TYPE");
    CapabilityPtr value = instance(std::string("X"));
    // A numeric value; once added to the class it is stored as the text "42".
    CapabilityPtr number = instance(Core::AttributeValue(42u));
    rescan->AddCapability(value);
    rescan->AddCapability(number);

    EXPECT_EQ("X", value->GetAttributeString("ATTR_NAME_BUS_RESCAN_TYPE"));
    // The instance's own value key is dropped and replaced by the class's argument name.
    EXPECT_FALSE(value->HasAttribute(Cap::ATTR_NAME_CAPABILITY_INSTANCE));
    EXPECT_EQ("42", number->GetAttributeString("ATTR_NAME_BUS_RESCAN_TYPE"));
    EXPECT_TRUE(number->GetAttribute("ATTR_NAME_BUS_RESCAN_TYPE").GetAs<std::string>() != nullptr);
}

TEST(CapabilityTest, ClassKeepsOneInstancePerValueTheNewestLast)
{
    CapabilityPtr rescan = argumentClass("ATTR_NAME_BUS_RESCAN_TYPE");
    CapabilityPtr secondA = instance(std::string("A"), true);
    rescan->AddCapability(instance(std::string("A")));
    rescan->AddCapability(instance(std::string("B")));
    // Same value as the first "A": the class drops the older one and appends this one, so the
    // values read B, A.
    rescan->AddCapability(secondA);

    EXPECT_EQ((std::vector<std::string>{"B", "A"}), childValues(*rescan, "ATTR_NAME_BUS_RESCAN_TYPE"));
    // The last child is this very object, not a copy.
    EXPECT_EQ(secondA.get(), std::prev(rescan->ChildrenEnd())->get());
}

TEST(CapabilityTest, InstancesElsewhereKeepTheirAttributes)
{
    Core::Capability root;
    CapabilityPtr value = instance(std::string("X"));
    // The root is not a class, so the instance keeps its value under
    // ATTR_NAME_CAPABILITY_INSTANCE; the same holds for an instance under an instance.
    root.AddCapability(value);
    CapabilityPtr nested = instance(std::string("Y"));
    value->AddCapability(nested);

    EXPECT_EQ("X", value->GetAttributeString(Cap::ATTR_NAME_CAPABILITY_INSTANCE));
    EXPECT_EQ("Y", nested->GetAttributeString(Cap::ATTR_NAME_CAPABILITY_INSTANCE));
}

TEST(CapabilityTest, RemoveTakesOnlyTheSameObject)
{
    Core::Capability root;
    CapabilityPtr child = argumentClass("ATTR_NAME_A");
    root.AddCapability(child);
    // A fresh class with the same attributes is a different object, so nothing is removed.
    root.RemoveCapability(argumentClass("ATTR_NAME_A"));
    EXPECT_TRUE(root.ChildrenBegin() != root.ChildrenEnd());
    root.RemoveCapability(child);
    EXPECT_TRUE(root.ChildrenBegin() == root.ChildrenEnd());
}

TEST(CapabilityTest, CopiesShareChildrenButCopyTreeDoesNot)
{
    Core::Capability root;
    CapabilityPtr rescan = argumentClass("ATTR_NAME_BUS_RESCAN_TYPE");
    root.AddCapability(rescan);
    // The copy holds the same child pointers, while CopyTree builds new nodes.
    Core::Capability copy(root);
    Common::shared_ptr<Core::Capability> deep = root.CopyTree();

    // Added after both copies were taken, to show which copy sees it.
    rescan->AddCapability(instance(std::string("LATE")));

    Core::Capability& sharedChild = **copy.ChildrenBegin();
    EXPECT_EQ(rescan.get(), &sharedChild);
    EXPECT_EQ((std::vector<std::string>{"LATE"}), childValues(sharedChild, "ATTR_NAME_BUS_RESCAN_TYPE"));

    Core::Capability& deepChild = **deep->ChildrenBegin();
    EXPECT_NE(rescan.get(), &deepChild);
    EXPECT_EQ("ATTR_NAME_CAPABILITY_CLASS", deepChild.GetName());
    EXPECT_EQ("ATTR_NAME_BUS_RESCAN_TYPE", deepChild.GetAttributeString(Cap::ATTR_NAME_ATTRIBUTE_NAME));
    // The deep copy was taken before "LATE" was added, so its class has no children.
    EXPECT_TRUE(deepChild.ChildrenBegin() == deepChild.ChildrenEnd());
}
