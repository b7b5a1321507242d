/*
 * Checks the DiagnosticDump helpers that make drive keys and attach index and bit nodes to a
 * member. These nodes may carry an association, a meta value and a status, and some are built from
 * cached lasting meanings. Each test builds the expected map key by key and compares both sides
 * through valueText, so number widths and constant texts must match exactly. The shared-map test
 * runs its cases twice and then changes one node to show its neighbours keep their text.
 */
#include "DiagnosticTreeText.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "schema/PhysicalDriveValueTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using DiagnosticTest::valueText;

// Each case attaches its nodes as children of a fresh member like this one.
DiagnosticTree::NodePtr newMember()
{
    return DiagnosticTree::newNode(Tree::ATTR_NAME_MEMBER, Core::AttributeMap());
}

// The node's map as built key by key, the way every reader expects it.
std::string expectedText(Core::AttributeMap keys)
{
    // Wrapping the map in a value gives the same {…} form that valueText produces for a node's own
    // map.
    return valueText(Core::AttributeValue(keys));
}

// The key made for a number must equal the association made for it. Pairing each number with
// number ^ 1 (300 with 301, 0xFFFF with 0xFFFE) checks that two keys made one after another stay
// distinct.
TEST(DumpSupport, DriveKeysAreThePhysicalDriveAssociationsEachOnItsOwn)
{
    for (unsigned short number : {0, 1, 300, 0xFFFF}) {
        const Core::AttributeValue first = DiagnosticDump::physicalDriveKey(number);
        const Core::AttributeValue second = DiagnosticDump::physicalDriveKey(static_cast<unsigned short>(number ^ 1));
        EXPECT_EQ(valueText(Core::AttributeValue(makePhysicalDriveAssociation(number))), valueText(first)) << number;
        EXPECT_EQ(valueText(Core::AttributeValue(makePhysicalDriveAssociation(static_cast<unsigned short>(number ^ 1)))),
                  valueText(second))
            << number;
    }
}

TEST(DumpSupport, IndexAndBitNodesHoldTheirPartsInKeyOrder)
{
    const Core::AttributeMap association = makePhysicalDriveAssociation(9);
    const Core::AttributeValue metaValue = DiagnosticTree::meaning("ATTR_NAME_SOME", "ATTR_VALUE_SOME");
    const char* const severity = Tree::ATTR_VALUE_STATUS_WARNING;
    // Bit 0 of parts adds the association, bit 1 the meta value and bit 2 the status. For example,
    // parts 5 gives an association and a status but no meta value, covering all eight
    // combinations.
    for (unsigned parts = 0; parts < 8; ++parts) {
        const bool associated = (parts & 1) != 0, meant = (parts & 2) != 0, graded = (parts & 4) != 0;
        const DiagnosticTree::NodePtr member = newMember();
        const DiagnosticTree::NodePtr node = DiagnosticDump::addIndex(
            member, 0x1234, associated ? &association : nullptr, meant ? &metaValue : nullptr, graded ? severity : nullptr);
        Core::AttributeMap keys;
        // The index is expected as an unsigned short, so it prints as u16:4660.
        keys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(0x1234));
        if (associated)
            keys[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
        if (meant)
            keys[Tree::ATTR_NAME_META_VALUE] = metaValue;
        if (graded)
            keys[Tree::ATTR_NAME_STATUS] = DiagnosticTree::constantText(severity);
        EXPECT_EQ(std::string(Tree::ATTR_NAME_INDEX), node->first) << parts;
        EXPECT_EQ(expectedText(keys), valueText(node->second)) << parts;
        // A fresh member each time means the new node must be its first and only child.
        ASSERT_EQ(node.get(), member->ChildrenBegin()->get()) << parts;
    }

    const DiagnosticTree::NodePtr member = newMember();
    // The first number is the index value and the second is the drive whose association is
    // attached.
    const DiagnosticTree::NodePtr byDrive = DiagnosticDump::addDriveIndex(member, 3, 9, severity);
    Core::AttributeMap driveKeys;
    driveKeys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(3));
    driveKeys[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    driveKeys[Tree::ATTR_NAME_STATUS] = DiagnosticTree::constantText(severity);
    EXPECT_EQ(expectedText(driveKeys), valueText(byDrive->second));

    // A drive bit uses the same number for the bit value and the drive association.
    const DiagnosticTree::NodePtr bit = DiagnosticDump::addDriveBit(member, 9);
    Core::AttributeMap bitKeys;
    bitKeys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(9));
    bitKeys[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    EXPECT_EQ(std::string(Tree::ATTR_NAME_BIT_POSITION), bit->first);
    EXPECT_EQ(expectedText(bitKeys), valueText(bit->second));

    // A wide bit holds its position as u16 and carries only the meta value.
    const DiagnosticTree::NodePtr wide = DiagnosticDump::addWideBit(member, 200, metaValue);
    Core::AttributeMap wideKeys;
    wideKeys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(200));
    wideKeys[Tree::ATTR_NAME_META_VALUE] = metaValue;
    EXPECT_EQ(expectedText(wideKeys), valueText(wide->second));
}

// Nodes alike share one map: each node must still read exactly its own parts, whichever node of
// a like key was made first, and a change to one node must leave the others alone.
TEST(DumpSupport, SharedNumberedNodesHoldOnlyTheirOwnParts)
{
    const char* const warning = Tree::ATTR_VALUE_STATUS_WARNING;
    const char* const critical = Tree::ATTR_VALUE_STATUS_CRITICAL;
    // lastingMeaning returns a reference. Equal arguments give the very same object, and its text
    // equals a fresh meaning().
    const Core::AttributeValue& on = DiagnosticDump::lastingMeaning("ATTR_NAME_SOME", "ATTR_VALUE_ON");
    const Core::AttributeValue& off = DiagnosticDump::lastingMeaning("ATTR_NAME_SOME", "ATTR_VALUE_OFF");
    EXPECT_EQ(valueText(DiagnosticTree::meaning("ATTR_NAME_SOME", "ATTR_VALUE_ON")), valueText(on));
    EXPECT_EQ(&on, &DiagnosticDump::lastingMeaning("ATTR_NAME_SOME", "ATTR_VALUE_ON"));

    // Each row holds a node made by a helper, its expected kind and number (with width), its drive
    // number or -1, and its meaning and severity pointers.
    struct Made {
        DiagnosticTree::NodePtr node;
        const char* kind;
        Core::AttributeValue number;
        int device; // -1: none
        const Core::AttributeValue* meaning;
        const char* severity;
    };
    const DiagnosticTree::NodePtr member = newMember();
    // These lambdas fix the number's width, so the expected text carries the u8: or u16: tag.
    const auto u8 = [](unsigned n) { return Core::AttributeValue(static_cast<unsigned char>(n)); };
    const auto u16 = [](unsigned n) { return Core::AttributeValue(static_cast<unsigned short>(n)); };
    const char* const bit = Tree::ATTR_NAME_BIT_POSITION;
    const char* const index = Tree::ATTR_NAME_INDEX;
    // Twice over: the second round finds every key already kept.
    for (int round = 0; round < 2; ++round) {
        using namespace DiagnosticDump;
        // The rows differ in one part at a time: meaning, severity, width (5 as u8 or u16), 0x105
        // (261, sharing its low byte with 5), bit versus index, and drive versus number.
        const Made made[] = {
            {addLastingBit(member, 5, on), bit, u8(5), -1, &on, nullptr},
            {addLastingBit(member, 5, on, warning), bit, u8(5), -1, &on, warning},
            {addLastingBit(member, 5, on, critical), bit, u8(5), -1, &on, critical},
            {addLastingBit(member, 5, off), bit, u8(5), -1, &off, nullptr},
            {addLastingBit(member, 6, on), bit, u8(6), -1, &on, nullptr},
            {addLastingWideBit(member, 5, on), bit, u16(5), -1, &on, nullptr},
            {addLastingWideBit(member, 0x105, on), bit, u16(0x105), -1, &on, nullptr},
            {addLastingIndex(member, 5, on), index, u16(5), -1, &on, nullptr},
            {addDriveBit(member, 5), bit, u16(5), 5, nullptr, nullptr},
            {addDriveBit(member, 0xFFFF), bit, u16(0xFFFF), 0xFFFF, nullptr, nullptr},
            {addDriveIndex(member, 5, 5), index, u16(5), 5, nullptr, nullptr},
            {addDriveIndex(member, 5, 6), index, u16(5), 6, nullptr, nullptr},
            {addDriveIndex(member, 5, 0), index, u16(5), 0, nullptr, nullptr},
            {addDriveIndex(member, 5, 5, warning), index, u16(5), 5, nullptr, warning},
        };
        for (const Made& one : made) {
            Core::AttributeMap keys;
            keys[Tree::ATTR_NAME_VALUE] = one.number;
            if (one.device >= 0)
                keys[Tree::ATTR_NAME_ASSOCIATION] =
                    Core::AttributeValue(makePhysicalDriveAssociation(static_cast<unsigned short>(one.device)));
            if (one.meaning != nullptr)
                keys[Tree::ATTR_NAME_META_VALUE] = *one.meaning;
            if (one.severity != nullptr)
                keys[Tree::ATTR_NAME_STATUS] = DiagnosticTree::constantText(one.severity);
            // The round and row index tag any failure message.
            const std::string where = std::to_string(round) + " " + std::to_string(&one - made);
            EXPECT_EQ(std::string(one.kind), one.node->first) << where;
            EXPECT_EQ(expectedText(keys), valueText(one.node->second)) << where;
        }
    }

    // Two nodes with equal parts: raising one node's severity must leave the other node unchanged,
    // and also any node made later with those parts.
    const DiagnosticTree::NodePtr first = DiagnosticDump::addDriveIndex(member, 7, 7);
    const DiagnosticTree::NodePtr second = DiagnosticDump::addDriveIndex(member, 7, 7);
    const std::string before = valueText(second->second);
    DiagnosticDump::setSeverity(first, critical);
    EXPECT_EQ(before, valueText(second->second));
    EXPECT_NE(before, valueText(first->second));
    EXPECT_EQ(before, valueText(DiagnosticDump::addDriveIndex(member, 7, 7)->second));
}

// of(code) must give meaning(name, text for code). Codes 0x00 and 0x08 repeat to check that a
// second lookup returns the same meaning, and a table under another name keeps its own.
TEST(DumpSupport, CodeMeaningsGiveEachCodesOwnMeaning)
{
    DiagnosticDump::CodeMeanings rates("ATTR_NAME_RATE", Schema::negotiatedLinkRateValue);
    for (unsigned char code : {0x00, 0x08, 0x09, 0x00, 0xFF, 0x08}) {
        const Core::AttributeValue expected = DiagnosticTree::meaning("ATTR_NAME_RATE", Schema::negotiatedLinkRateValue(code));
        EXPECT_EQ(valueText(expected), valueText(rates.of(code))) << int(code);
    }
    // Another table of the same texts under another name keeps its own meanings.
    DiagnosticDump::CodeMeanings other("ATTR_NAME_OTHER_RATE", Schema::negotiatedLinkRateValue);
    EXPECT_EQ(valueText(DiagnosticTree::meaning("ATTR_NAME_OTHER_RATE", Schema::negotiatedLinkRateValue(0x08))),
              valueText(other.of(0x08)));
    EXPECT_EQ(valueText(DiagnosticTree::meaning("ATTR_NAME_RATE", Schema::negotiatedLinkRateValue(0x08))),
              valueText(rates.of(0x08)));
}

} // namespace
