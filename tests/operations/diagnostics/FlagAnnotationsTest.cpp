#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/visits/FlagAnnotations.h"

#include <gtest/gtest.h>

// The table-driven annotation routine on a hand-made structure: rows apply in their order,
// each in the form it names, under its condition, and a member the structure lacks loses its
// records without harm.

using namespace DumpTest;
using namespace FlagAnnotations;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

const char* const WARN = Tree::ATTR_VALUE_STATUS_WARNING;
const char* const CRIT = Tree::ATTR_VALUE_STATUS_CRITICAL;

NodePtr structureWith(std::initializer_list<const char*> members)
{
    const NodePtr structure = DiagnosticTree::newNode(Tree::ATTR_NAME_STRUCTURE, Core::AttributeMap());
    for (const char* member : members) {
        Core::AttributeMap map;
        map[Tree::ATTR_NAME_NAME] = DiagnosticTree::constantText(member);
        map[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(std::string("raw"));
        DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER, map);
    }
    return structure;
}

std::string record(unsigned bit, const char* value, const char* severity = nullptr)
{
    return std::string("ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(NAME, \"") + value + "\"), " +
           (severity ? std::string("ATTR_NAME_STATUS=c\"") + severity + "\", " : "") + "ATTR_NAME_VALUE=u8:" +
           std::to_string(bit);
}

bool highBitOfByteTwo(const Context& context)
{
    return (context.reply.byte(2) & 0x80) != 0;
}

int g_stepRuns = 0;
void countStep(const NodePtr& structure, const Context&)
{
    ++g_stepRuns;
    DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER, Core::AttributeMap());
}

} // namespace

TEST(FlagAnnotations, RowsApplyInTheirOrderInTheFormTheyName)
{
    const Row rows[] = {
        setBit("flags", 0, 1, 0, "NAME", "ZERO", WARN),
        setBit("flags", 0, 1, 7, "NAME", "SEVEN"),
        // Bits count over the whole member: bit 9 of a word is bit 1 of its second byte.
        setBit("word", 0, 2, 9, "NAME", "NINE", CRIT),
        // A state row gives a record whichever state the bit is in; here out of bit order.
        stateBit("word", 0, 2, 3, "NAME", "THREE_SET", "THREE_CLEAR"),
        stateBit("word", 0, 2, 8, "NAME", "EIGHT_SET", "EIGHT_CLEAR", nullptr, WARN, CRIT),
        memberMeta("code", "NAME", "CODE_MEANING", CRIT, highBitOfByteTwo),
        memberMeta("other", "NAME", "NOT_THIS", nullptr, [](const Context&) { return false; }),
        setBit("flags", 0, 1, 1, "NAME", "CONDITIONAL", nullptr, [](const Context& c) { return c.maxPhysicalDevices > 128; }),
    };
    const std::uint8_t bytes[] = {0x83, 0x02, 0x80};
    const NodePtr structure = structureWith({"flags", "word", "code", "other"});
    annotate(structure, Context{ReplyBytes(bytes, sizeof bytes), 129, nullptr}, rows);

    EXPECT_EQ(std::vector<std::string>({record(0, "ZERO", WARN), record(7, "SEVEN"), record(1, "CONDITIONAL")}),
              entries(memberNamed(structure, "flags")));
    EXPECT_EQ(std::vector<std::string>({record(9, "NINE", CRIT), record(3, "THREE_CLEAR"), record(8, "EIGHT_CLEAR", CRIT)}),
              entries(memberNamed(structure, "word")));
    const NodePtr code = memberNamed(structure, "code");
    EXPECT_EQ("(NAME, \"CODE_MEANING\")", key(code, Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("c\"ATTR_VALUE_STATUS_CRITICAL\"", key(code, Tree::ATTR_NAME_STATUS));
    EXPECT_EQ("\"raw\"", key(code, Tree::ATTR_NAME_VALUE)); // the member's own keys stay
    EXPECT_TRUE(children(code).empty());
    EXPECT_EQ("<absent>", key(memberNamed(structure, "other"), Tree::ATTR_NAME_META_VALUE));
}

TEST(FlagAnnotations, MemberMetaReplacesItsKeysAndStepsRunAtTheirPlace)
{
    const Row rows[] = {
        memberMeta("code", "NAME", "FIRST", CRIT, nullptr),
        step(countStep),
        memberMeta("code", "NAME", "SECOND", nullptr, nullptr),
        step(countStep, [](const Context&) { return false; }),
    };
    const std::uint8_t bytes[] = {0};
    const NodePtr structure = structureWith({"code"});
    g_stepRuns = 0;
    annotate(structure, Context{ReplyBytes(bytes, sizeof bytes)}, rows);
    EXPECT_EQ(1, g_stepRuns);
    ASSERT_EQ(2u, children(structure).size()); // the step's node after the member
    const NodePtr code = memberNamed(structure, "code");
    EXPECT_EQ("(NAME, \"SECOND\")", key(code, Tree::ATTR_NAME_META_VALUE));
    // A row without a severity leaves an earlier one as it was: only the keys a row sets change.
    EXPECT_EQ("c\"ATTR_VALUE_STATUS_CRITICAL\"", key(code, Tree::ATTR_NAME_STATUS));
}

TEST(FlagAnnotations, AMissingMemberOrAShortReplyAddsNothingToTheTree)
{
    const Row rows[] = {
        setBit("absent", 0, 1, 0, "NAME", "LOST"),
        stateBit("flags", 0, 1, 0, "NAME", "SET", "CLEAR"),
        // Past the bytes held: the member reads as 0.
        stateBit("flags", 4, 4, 31, "NAME", "HIGH_SET", "HIGH_CLEAR"),
        setBit("flags", 60000, 8, 63, "NAME", "FAR"),
    };
    const std::uint8_t bytes[] = {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const NodePtr structure = structureWith({"flags"});
    annotate(structure, Context{ReplyBytes(bytes, sizeof bytes)}, rows);
    EXPECT_EQ(1u, children(structure).size());
    EXPECT_EQ(std::vector<std::string>({record(0, "SET"), record(31, "HIGH_CLEAR")}),
              entries(memberNamed(structure, "flags")));
}
