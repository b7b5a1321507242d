/*
 * Checks the report property tree: the factory's static root sm_pRoot, which CreateProperty either
 * returns or replaces, the attribute map on each node, child order with plain parent pointers, and
 * owning pointers from GetSharedThis and GetParent. All tests share sm_pRoot, so each one first
 * resets it or builds a new root through NewReport.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ReportTestSupport.h"
#include "report/PropertyFactory.h"

using namespace ReportTest;
using YLMSDL_PRIVATE::PropertyFactory;
using YLMSDL_PRIVATE::PropertyIterator;
using YLMSDL_PRIVATE::PropertyPtr;

TEST(PropertyFactory, EmptyNameFetchesOrCreatesTheCurrentRoot)
{
    // Clearing the static root first makes the empty-name call below create a node instead of
    // returning a root left by an earlier test.
    PropertyFactory::sm_pRoot = PropertyPtr();
    PropertyPtr first = PropertyFactory::CreateProperty("");
    ASSERT_TRUE(first.get() != nullptr);
    EXPECT_EQ("", first->m_name);
    EXPECT_TRUE(first->ChildrenBegin() == first->ChildrenEnd());
    // An empty name creates no second root: the same object comes back while sm_pRoot holds it.
    EXPECT_EQ(first.get(), PropertyFactory::CreateProperty("").get());

    PropertyPtr report = PropertyFactory::CreateProperty("PlumexWearGaugeReport");
    EXPECT_NE(first.get(), report.get());
    // A named call makes a new root and installs it, so the empty name now returns that one.
    EXPECT_EQ(report.get(), PropertyFactory::CreateProperty("").get());
    EXPECT_EQ("PlumexWearGaugeReport", report->m_name);
}

TEST(PropertyFactory, NewReportReleasesThePreviousTreeUnlessHeld)
{
    PropertyPtr held = NewReport("KRUReport");
    PropertyPtr child = Add(held, Node("MetaProperty", {{"id", "kept"}}));
    // The factory drops its hold on the first root here, and only the local held pointer keeps
    // that tree alive.
    PropertyPtr next = NewReport("KRUReport");
    EXPECT_NE(held.get(), next.get());
    // The holder's tree stays intact.
    ASSERT_TRUE(held->ChildrenBegin() != held->ChildrenEnd());
    EXPECT_EQ("kept", (*held->ChildrenBegin())->GetAttribute("id"));
    // m_pParent is a plain pointer compared by address, so it is valid only while the parent
    // object lives.
    EXPECT_EQ(held.get(), child->m_pParent);
}

TEST(Property, AttributesReadEmptyWhenMissingAndIterateInByteOrder)
{
    PropertyPtr node = Node("MetaProperty");
    EXPECT_EQ("", node->GetAttribute("value"));
    node->m_attributes["value"] = "1";
    node->m_attributes["value"] = "2";
    EXPECT_EQ("2", node->GetAttribute("value"));
    // Lookup is case-sensitive: "Value" is another key and reads as empty.
    EXPECT_EQ("", node->GetAttribute("Value"));

    node->m_attributes["id"] = "a";
    node->m_attributes["Index"] = "b";
    node->m_attributes["metaValue"] = "c";
    std::vector<std::string> keys;
    for (auto it = node->m_attributes.begin(); it != node->m_attributes.end(); ++it)
        keys.emplace_back((*it).first);
    // Keys come out sorted by byte value, so the upper-case "Index" precedes every lower-case key.
    EXPECT_EQ((std::vector<std::string>{"Index", "id", "metaValue", "value"}), keys);
}

TEST(Property, ChildrenKeepTheirOrderAndKnowTheirParent)
{
    PropertyPtr root = NewReport();
    EXPECT_TRUE(root->ChildrenBegin() == root->ChildrenEnd());
    PropertyPtr a = Add(root, Node("a"));
    PropertyPtr b = Add(root, Node("b"));
    PropertyPtr c = Add(root, Node("c"));
    std::vector<std::string> names;
    for (PropertyIterator it = root->ChildrenBegin(); it != root->ChildrenEnd(); ++it) {
        names.push_back((*it)->m_name);
        EXPECT_EQ(root.get(), (*it)->m_pParent);
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), names);
    EXPECT_FALSE(root->HasParent());
    EXPECT_TRUE(b->HasParent());
}

TEST(Property, SharedThisAndParentClimbToTheRoot)
{
    PropertyPtr root = NewReport();
    PropertyPtr device = Add(root, Node("Device"));
    PropertyPtr section = Add(device, Node("MetaStructure"));

    EXPECT_EQ(root.get(), root->GetSharedThis().get());
    EXPECT_EQ(PropertyFactory::sm_pRoot.get(), root->GetSharedThis().get());
    PropertyPtr up = section->GetParent();
    EXPECT_EQ(device.get(), up.get());
    EXPECT_EQ(root.get(), up->GetParent().get());

    // A pointer from GetSharedThis keeps the node alive after its tree is released.
    PropertyPtr kept = section->GetSharedThis();
    section = PropertyPtr();
    device = PropertyPtr();
    root = PropertyPtr();
    // Replacing the factory root drops the last other owner of the old tree, yet kept must still
    // reach the node.
    NewReport();
    EXPECT_EQ("MetaStructure", kept->m_name);
}
