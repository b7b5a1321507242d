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

DiagnosticTree::NodePtr newMember()
{
    return DiagnosticTree::newNode(Tree::ATTR_NAME_MEMBER, Core::AttributeMap());
}

// The node's map as built key by key, the way every reader expects it.
std::string expectedText(Core::AttributeMap keys)
{
    return valueText(Core::AttributeValue(keys));
}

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
    for (unsigned parts = 0; parts < 8; ++parts) {
        const bool associated = (parts & 1) != 0, meant = (parts & 2) != 0, graded = (parts & 4) != 0;
        const DiagnosticTree::NodePtr member = newMember();
        const DiagnosticTree::NodePtr node = DiagnosticDump::addIndex(
            member, 0x1234, associated ? &association : nullptr, meant ? &metaValue : nullptr, graded ? severity : nullptr);
        Core::AttributeMap keys;
        keys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(0x1234));
        if (associated)
            keys[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
        if (meant)
            keys[Tree::ATTR_NAME_META_VALUE] = metaValue;
        if (graded)
            keys[Tree::ATTR_NAME_STATUS] = DiagnosticTree::constantText(severity);
        EXPECT_EQ(std::string(Tree::ATTR_NAME_INDEX), node->first) << parts;
        EXPECT_EQ(expectedText(keys), valueText(node->second)) << parts;
        ASSERT_EQ(node.get(), member->ChildrenBegin()->get()) << parts;
    }

    const DiagnosticTree::NodePtr member = newMember();
    const DiagnosticTree::NodePtr byDrive = DiagnosticDump::addDriveIndex(member, 3, 9, severity);
    Core::AttributeMap driveKeys;
    driveKeys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(3));
    driveKeys[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    driveKeys[Tree::ATTR_NAME_STATUS] = DiagnosticTree::constantText(severity);
    EXPECT_EQ(expectedText(driveKeys), valueText(byDrive->second));

    const DiagnosticTree::NodePtr bit = DiagnosticDump::addDriveBit(member, 9);
    Core::AttributeMap bitKeys;
    bitKeys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(9));
    bitKeys[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    EXPECT_EQ(std::string(Tree::ATTR_NAME_BIT_POSITION), bit->first);
    EXPECT_EQ(expectedText(bitKeys), valueText(bit->second));

    const DiagnosticTree::NodePtr wide = DiagnosticDump::addWideBit(member, 200, metaValue);
    Core::AttributeMap wideKeys;
    wideKeys[Tree::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(200));
    wideKeys[Tree::ATTR_NAME_META_VALUE] = metaValue;
    EXPECT_EQ(expectedText(wideKeys), valueText(wide->second));
}

TEST(DumpSupport, CodeMeaningsGiveEachCodesOwnMeaning)
{
    DiagnosticDump::CodeMeanings rates("ATTR_NAME_RATE", Schema::negotiatedLinkRateValue);
    for (unsigned char code : {0x00, 0x08, 0x09, 0x00, 0xFF, 0x08}) {
        const Core::AttributeValue expected = DiagnosticTree::meaning("ATTR_NAME_RATE", Schema::negotiatedLinkRateValue(code));
        EXPECT_EQ(valueText(expected), valueText(rates.of(code))) << int(code);
    }
}

} // namespace
