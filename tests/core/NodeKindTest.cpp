// A node's name is one text per distinct name, shared by every node so named, and always the
// text it was given.
#include "core/AttributeComposite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using Core::NodeKind;

// However it is given, a name reads as its text, and equal texts share one.
TEST(NodeKind, EqualTextsShareOneWhicheverWayTheyAreGiven)
{
    static const char kMember[] = "ATTR_NAME_MEMBER_STRUCTURE_INSTANCE";
    const std::string text(kMember);
    char buffer[sizeof kMember];
    std::memcpy(buffer, kMember, sizeof kMember);
    const NodeKind kinds[] = {
        NodeKind(kMember), NodeKind(kMember), NodeKind(text), NodeKind(std::string_view(text)), NodeKind(buffer),
        Core::AttributeComposite(Core::Attribute(text, Core::AttributeValue())).first,
    };
    for (const NodeKind& kind : kinds) {
        EXPECT_EQ(text, kind.str());
        EXPECT_EQ(&kinds[0].str(), &kind.str());
        EXPECT_TRUE(kind == kinds[0]);
        EXPECT_TRUE(kind == kMember);
        EXPECT_TRUE(std::string_view(kMember) == kind);
        EXPECT_FALSE(kind != text);
        EXPECT_TRUE(kind != "ATTR_NAME_MEMBER");
        EXPECT_EQ(text.size(), kind.size());
        EXPECT_STREQ(kMember, kind.c_str());
        const std::string& asText = kind;
        EXPECT_EQ(&kind.str(), &asText);
    }
    EXPECT_FALSE(NodeKind("ATTR_NAME_MEMBER") == kinds[0]);
    EXPECT_TRUE(NodeKind("ATTR_NAME_MEMBER") != kinds[0]);
}

TEST(NodeKind, NothingGivenReadsAsTheEmptyName)
{
    const NodeKind kinds[] = {NodeKind(), NodeKind(static_cast<const char*>(nullptr)), NodeKind(""),
                              NodeKind(std::string()), Core::AttributeComposite().first};
    for (const NodeKind& kind : kinds) {
        EXPECT_TRUE(kind.empty());
        EXPECT_TRUE(kind == "");
        EXPECT_TRUE(kind == kinds[0]);
    }
}

// A caller's buffer given as a name and then reused for another: the second name is its own
// text, not the one first found at that address.
TEST(NodeKind, ABufferReusedForAnotherTextGivesThatText)
{
    char buffer[32];
    std::strcpy(buffer, "ATTR_NAME_STRUCTURE");
    const NodeKind structure(buffer);
    std::strcpy(buffer, "ATTR_NAME_ERROR");
    const NodeKind error(buffer);
    std::strcpy(buffer, "ATTR_NAME_STRUCTURE");
    const NodeKind again(buffer);
    EXPECT_EQ("ATTR_NAME_STRUCTURE", structure.str());
    EXPECT_EQ("ATTR_NAME_ERROR", error.str());
    EXPECT_TRUE(structure == again);
    EXPECT_TRUE(structure != error);
}

// More distinct names than a thread remembers by address, given in turn twice: each keeps its text.
TEST(NodeKind, ManyNamesInTurnKeepTheirTexts)
{
    std::string names[20];
    for (unsigned i = 0; i < 20; ++i)
        names[i] = "ATTR_NAME_KIND_" + std::to_string(i);
    const std::string* first[20];
    for (int round = 0; round < 2; ++round) {
        for (unsigned i = 0; i < 20; ++i) {
            const NodeKind kind(names[i].c_str());
            EXPECT_EQ(names[i], kind.str());
            if (round == 0)
                first[i] = &kind.str();
            else
                EXPECT_EQ(first[i], &kind.str()) << i;
        }
    }
}

// Nodes made with a name and a value, by copy or by taking the value over, read the same.
TEST(NodeKind, NodesMadeEveryWayCarryTheirNameAndValue)
{
    const std::string name("ATTR_NAME_BIT_POSITION");
    Core::AttributeValue value1("1"), value2("1");
    const Core::AttributeComposite nodes[] = {
        Core::AttributeComposite(name, Core::AttributeValue("1")),
        Core::AttributeComposite(name.c_str(), Core::AttributeValue("1")),
        Core::AttributeComposite(name, value1),
        Core::AttributeComposite("ATTR_NAME_BIT_POSITION", value2),
        Core::AttributeComposite(Core::Attribute(name, Core::AttributeValue("1"))),
    };
    for (const Core::AttributeComposite& node : nodes) {
        EXPECT_TRUE(node.first == name);
        EXPECT_EQ("1", node.second.GetText());
    }
    const Common::shared_ptr<Core::AttributeComposite> made =
        Common::make_shared<Core::AttributeComposite>("ATTR_NAME_BIT_POSITION", Core::AttributeValue("1"));
    EXPECT_TRUE(made->first == nodes[0].first);
    Core::AttributeComposite assigned;
    assigned = *made;
    EXPECT_TRUE(assigned.first == name);
    EXPECT_EQ("1", assigned.second.GetText());
    // Renamed and printed as the text it holds.
    assigned.first = std::string("ATTR_NAME_INDEX");
    EXPECT_TRUE(assigned.first == NodeKind("ATTR_NAME_INDEX"));
    EXPECT_TRUE(made->first == name);
    std::ostringstream printed;
    printed << assigned.first;
    EXPECT_EQ("ATTR_NAME_INDEX", printed.str());
}

} // namespace
