/*
 * Tests of how CReportGenerator turns diagnostic attribute-composite nodes into property nodes.
 * The fixture builds a library tree holding a controller and, below it, a drive with device number
 * 7, makes the controller the generator's current device, and gives conversions an empty "Device"
 * parent. convert dispatches one node and returns the property it appended, or null when none was
 * appended. Tests then check the made properties through children and rows. Most tests share the
 * fixture's generator; two build a fresh one, one to compare results and one with no message
 * parent set.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/LibraryTree.h"

namespace {

using namespace LibraryTest;
using namespace Interface::DiagnosticMod::AttributeComposite;
using YLMSDL_PRIVATE::PropertyPtr;
namespace AC = Interface::StorageMod::ArrayController;

// A member node carrying a name and a value, the shape most tests convert.
NodePtr member(const std::string& name, const std::string& value)
{
    return diagnosticNode(ATTR_NAME_MEMBER, {{ATTR_NAME_NAME, name}, {ATTR_NAME_VALUE, value}});
}

NodePtr structure(const std::string& name)
{
    return diagnosticNode(ATTR_NAME_STRUCTURE, {{ATTR_NAME_NAME, name}});
}

// Copies the children in iteration order so tests can count and index them.
std::vector<PropertyPtr> children(const PropertyPtr& node)
{
    std::vector<PropertyPtr> list;
    for (YLMSDL_PRIVATE::PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
        list.push_back(*child);
    return list;
}

// "id=value" of every row below the node.
std::vector<std::string> rows(const PropertyPtr& node)
{
    std::vector<std::string> list;
    for (const PropertyPtr& row : children(node))
        list.push_back(row->GetAttribute("id") + "=" + row->GetAttribute("value"));
    return list;
}

class DiagnosticConversionTest : public ::testing::Test {
protected:
    DiagnosticConversionTest()
    {
        // Device number 7 on the drive is what the drive-map test's first association matches; its
        // number 99 matches no device in this tree.
        controller = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-1");
        drive = tree.add(controller, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "drive-7",
                         {{"ATTR_NAME_DEVICE_NUMBER", "7"}});
        // Every conversion through the fixture runs with the controller as the current device.
        generator.m_pCurrentDevice = controller;
        parent = YLMSDL_PRIVATE::NewNode("Device");
    }

    PropertyPtr convert(const NodePtr& node)
    {
        // Child counts are compared before and after, so a node the generator drops gives a null
        // pointer for EXPECT_FALSE, while a kept node is the last child.
        const size_t before = children(parent).size();
        generator.DispatchDiagnosticNode(node, parent);
        const std::vector<PropertyPtr> made = children(parent);
        return made.size() == before ? PropertyPtr() : made.back();
    }

    LibraryTree tree;
    DevicePtr controller;
    DevicePtr drive;
    YLMSDL_PRIVATE::CReportGenerator generator;
    PropertyPtr parent;
};

// The entries of a drive error log that the report shows, by the log's two counts.
TEST_F(DiagnosticConversionTest, DriveErrorLogShowsTheLoggedEntriesInRingOrder)
{
    // Expected orders match a ring of size min(entry count, entries present) starting at errors
    // logged mod that size once more errors than that were logged: 20 in 16 starts at 4, 5 in 4
    // starts at 1, 9 in 3 starts at 0.
    const struct {
        const char* what;
        const char* errorsLogged;
        const char* entryCount;
        unsigned present;
        std::vector<std::string> shown;
    } cases[] = {
        {"fewer errors than entries", "0x0000000A", "0x0010", 16, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"a wrapped ring", "0x00000014", "0x0010", 16,
         {"4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "0", "1", "2", "3"}},
        {"nothing logged", "0x00000000", "0x0000", 16, {}},
        {"no entry count: no wrap", "0x00000003", "0x0000", 4, {"0", "1", "2"}},
        {"a count beyond the entries present", "0x00000005", "0x0010", 4, {"1", "2", "3", "0"}},
        {"more errors than entries present", "0x00000009", "0x0020", 3, {"0", "1", "2"}},
        {"short count texts", "0x", "", 4, {}},
        {"a count that is no number", "0xZZ", "0x0004", 4, {}},
    };
    for (const auto& row : cases) {
        NodePtr log = structure("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG");
        addChild(log, member("dwErrorsLogged", row.errorsLogged));
        addChild(log, member("wEntryCount", row.entryCount));
        NodePtr entries = addChild(log, diagnosticNode(ATTR_NAME_MEMBER_STRUCTURE, {{ATTR_NAME_NAME, "PhysicalDriveErrorLogEntries"}}));
        for (unsigned i = 0; i < row.present; ++i)
            addChild(entries, diagnosticNode(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, {{ATTR_NAME_VARIATION, std::to_string(i)}}));
        const PropertyPtr converted = convert(log);
        ASSERT_TRUE(converted) << row.what;
        const std::vector<PropertyPtr> parts = children(converted);
        // The converted log has three parts, the third holding the entries, each keeping its
        // variation as its number.
        ASSERT_EQ(3u, parts.size()) << row.what;
        std::vector<std::string> shown;
        for (const PropertyPtr& entry : children(parts[2]))
            shown.push_back(entry->GetAttribute("variation"));
        EXPECT_EQ(row.shown, shown) << row.what;
    }
}

TEST_F(DiagnosticConversionTest, StructuresAreShownByTheirRules)
{
    NodePtr failed = structure("SENSE_BUS_PARAMETERS");
    addChild(failed, diagnosticNode(ATTR_NAME_ERROR, {{ATTR_NAME_NAME, "Command Status"}, {ATTR_NAME_VALUE, "0x0001"}}));
    // An error child inside a structure is expected to mark the structure's first part Critical.
    EXPECT_EQ("Critical", children(convert(failed))[0]->GetAttribute("statusLevel"));

    // Both structures are dropped under a plain "Device" parent, but SURFACE_STATUS is kept once
    // the parent says ArrayController; the attribute stays set for the rest of this test.
    EXPECT_FALSE(convert(structure("CREATED_BY_DATA")));
    EXPECT_FALSE(convert(structure("SURFACE_STATUS")));
    parent->m_attributes["deviceType"] = "ArrayController";
    EXPECT_EQ("MetaStructure", convert(structure("SURFACE_STATUS"))->m_name);

    NodePtr sense = structure("REQUEST_SENSE");
    addChild(sense, member("bQualifier", "0x01"));
    addChild(sense, member("bSenseCode", "0x04"));
    addChild(sense, member("bQualifier", "0x02"));
    std::vector<std::string> names;
    for (const PropertyPtr& row : children(convert(sense)))
        names.push_back(row->GetAttribute("value"));
    // The sense code is expected first, then both qualifiers in the order they were added.
    EXPECT_EQ(std::vector<std::string>({"0x04", "0x01", "0x02"}), names);
}

// One generator converts node after node: each node shows its own attributes only, alike
// whether a node with more or longer texts was converted before it or none was.
TEST_F(DiagnosticConversionTest, ANodeShowsNothingOfTheNodeConvertedBeforeIt)
{
    // Each first node carries more or longer attributes than the second, so anything left over
    // from it would show in the second's attribute list.
    const std::string longHex = "0x0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    const NodePtr before[] = {
        diagnosticNode(ATTR_NAME_MEMBER, {{ATTR_NAME_NAME, "dwLongerMemberName"}, {ATTR_NAME_VALUE, longHex},
                                          {ATTR_NAME_STATUS, "Critical"}, {ATTR_NAME_OFFSET, "0x0010"},
                                          {ATTR_NAME_SIZE, "4"}}),
        diagnosticNode(ATTR_NAME_ERROR, {{ATTR_NAME_NAME, "Command Status"}, {ATTR_NAME_VALUE, "0x0001"}}),
        member("bBits", "0xAB"),
    };
    const NodePtr after[] = {
        member("bBits", "0x01"),
        diagnosticNode(ATTR_NAME_MEMBER, {{ATTR_NAME_NAME, "wOther"}}),
        diagnosticNode(ATTR_NAME_MEMBER, {{ATTR_NAME_VALUE, "plain"}}),
    };
    const auto attributesOf = [](const PropertyPtr& node) {
        std::vector<std::string> list;
        for (const auto& attribute : node->m_attributes)
            list.push_back(std::string(attribute.first) + "=" + std::string(attribute.second));
        return list;
    };
    for (const NodePtr& second : after) {
        YLMSDL_PRIVATE::CReportGenerator fresh;
        fresh.m_pCurrentDevice = controller;
        // The reference list comes from a fresh generator that has converted nothing before.
        const std::vector<std::string> alone = attributesOf(fresh.CreateDiagnosticProperty(second, false));
        for (const NodePtr& first : before) {
            // The shared generator converts each earlier node right before the same second node.
            generator.CreateDiagnosticProperty(first, false);
            EXPECT_EQ(alone, attributesOf(generator.CreateDiagnosticProperty(second, false)))
                << alone.front() << " after " << attributesOf(generator.CreateDiagnosticProperty(first, false)).front();
        }
    }
}

TEST_F(DiagnosticConversionTest, RawBuffersBecomeByteLists)
{
    // Only the three whole bytes joined by blanks become a byte list without prefixes; two bytes,
    // a one-digit byte or a "|" separator leave the text, only lower-cased.
    const struct {
        const char* value;
        const char* shown;
    } buffers[] = {
        {"0x01 0x02 0x03", "01 02 03"},
        {"0x01 0x02", "0x01 0x02"},
        {"0x1A 0x2B 0x3C 0x4", "0x1a 0x2b 0x3c 0x4"},
        {"0x1A 0x2B|0x3C", "0x1a 0x2b|0x3c"},
    };
    for (const auto& buffer : buffers)
        EXPECT_EQ(buffer.shown, convert(member("bBuffer", buffer.value))->GetAttribute("value")) << buffer.value;
}

TEST_F(DiagnosticConversionTest, PortInformationElementsAreIndexed)
{
    NodePtr ports = diagnosticNode(ATTR_NAME_MEMBER_STRUCTURE, {{ATTR_NAME_NAME, "internalPortInfo"}});
    addChild(ports, diagnosticNode(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, {{ATTR_NAME_OFFSET, "96"}, {ATTR_NAME_SIZE, "32"}}));
    addChild(ports, diagnosticNode(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, {{ATTR_NAME_OFFSET, "40"}, {ATTR_NAME_SIZE, "0"}}));
    addChild(ports, diagnosticNode(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, {{ATTR_NAME_OFFSET, "-2147483648"}, {ATTR_NAME_SIZE, "-1"}}));
    std::vector<std::string> indexes;
    for (const PropertyPtr& group : children(convert(ports)))
        indexes.push_back(rows(group).front());
    // 96 / 32 gives index 3, while size 0 and size -1 leave the offset itself as the index.
    EXPECT_EQ(std::vector<std::string>({"Index=3", "Index=40", "Index=-2147483648"}), indexes);
}

TEST_F(DiagnosticConversionTest, BitAnnotationsBecomeRowsOfPositionMeaningAndStatus)
{
    // The first bit annotation carries value, meta-value and status; the second carries only its
    // value.
    NodePtr flags = member("dwFlags", "0x00000020");
    Core::AttributeMap bit;
    bit[ATTR_NAME_VALUE] = Core::AttributeValue("5");
    bit[ATTR_NAME_META_VALUE] = Core::AttributeValue(Core::Attribute("ATTR_NAME_CACHE_FLAG", Core::AttributeValue("x")));
    bit[ATTR_NAME_STATUS] = Core::AttributeValue(ATTR_VALUE_STATUS_WARNING);
    addChild(flags, NodePtr(new Core::AttributeComposite(ATTR_NAME_BIT_POSITION, Core::AttributeValue(bit))));
    addChild(flags, diagnosticNode(ATTR_NAME_BIT_POSITION, {{ATTR_NAME_VALUE, "7"}}));
    const std::vector<PropertyPtr> groups = children(convert(flags));
    ASSERT_EQ(2u, groups.size());
    const std::vector<PropertyPtr> first = children(groups[0]);
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ("Position=5", rows(groups[0])[0]);
    EXPECT_EQ("1", first[0]->GetAttribute("size"));
    EXPECT_EQ("Status=Warning", rows(groups[0])[2]);
    EXPECT_EQ(std::vector<std::string>({"Status=Informational"}), rows(groups[1]));
    // The second group, with no meta-value or status, keeps only a status row, expected
    // Informational with size 13.
    EXPECT_EQ("13", children(groups[1])[0]->GetAttribute("size"));
}

TEST_F(DiagnosticConversionTest, EntriesOfAnUnknownDeviceSayNone)
{
    NodePtr map = member("wDriveMap", "0x0003");
    Core::AttributeMap found;
    found["ATTR_NAME_DEVICE_NUMBER"] = Core::AttributeValue("7");
    Core::AttributeMap missing;
    missing["ATTR_NAME_DEVICE_NUMBER"] = Core::AttributeValue("99");
    const Core::AttributeMap* criteria[] = {&found, &missing};
    // Two index entries, each with value 0 and one set bit: one associated with device 7, which
    // the fixture's drive has, and one with device 99, which no device has.
    for (const Core::AttributeMap* association : criteria) {
        Core::AttributeMap entry;
        entry[ATTR_NAME_VALUE] = Core::AttributeValue("0");
        entry[ATTR_NAME_ASSOCIATION] = Core::AttributeValue(*association);
        NodePtr index = addChild(map, NodePtr(new Core::AttributeComposite(ATTR_NAME_INDEX, Core::AttributeValue(entry))));
        addChild(index, diagnosticNode(ATTR_NAME_BIT_POSITION, {{ATTR_NAME_VALUE, "1"}}));
    }
    const std::vector<PropertyPtr> groups = children(convert(map));
    ASSERT_EQ(2u, groups.size());
    EXPECT_NE("Device=None", rows(groups[0])[1]);
    EXPECT_EQ("Device=None", rows(groups[1])[1]);
    EXPECT_EQ("4", children(groups[1])[1]->GetAttribute("size"));
}

TEST_F(DiagnosticConversionTest, AnUncollectedSectionIsAnInfoMessageOfTheDevice)
{
    // With a message parent set, the generator is expected to append exactly one Info message
    // there whose text starts with the fixed prefix.
    generator.m_pMessageParent = YLMSDL_PRIVATE::NewNode("Errors");
    NodePtr section = diagnosticNode(ATTR_NAME_STRUCTURE, {{ATTR_NAME_NAME, "SENSE_MNP_STATISTICS"}, {ATTR_NAME_VARIATION, "v2"}});
    generator.ReportUncollectedSection(section);
    const std::vector<PropertyPtr> messages = children(generator.m_pMessageParent);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Info", messages[0]->GetAttribute("severity"));
    EXPECT_EQ(0u, messages[0]->GetAttribute("message").find("Did not collect diagnostics for section: "));

    YLMSDL_PRIVATE::CReportGenerator fresh;
    // A fresh generator has no message parent; the test only needs this call to return.
    fresh.ReportUncollectedSection(section);
}

// Dumpers hold a value as a text, as a text constant or as a number: a node converts alike
// whichever way its names and values are held, also where its name picks the conversion.
TEST_F(DiagnosticConversionTest, ANodeConvertsAlikeWhateverWayItsTextsAreHeld)
{
    enum Way { Text, Constant, Number };
    struct Held {
        const char* key;
        const char* text;
        unsigned number; // the text's number, for the rows that hold one
    };
    struct Node {
        const char* kind;
        std::vector<Held> attributes;
        std::vector<std::vector<Held>> members;
    };
    const Node nodes[] = {
        {ATTR_NAME_MEMBER, {{ATTR_NAME_NAME, "bBuffer", 0}, {ATTR_NAME_VALUE, "0x01 0x02 0x03", 0}}, {}},
        {ATTR_NAME_MEMBER,
         {{ATTR_NAME_NAME, "dwBlockCount", 0}, {ATTR_NAME_VALUE, "4096", 4096}, {ATTR_NAME_OFFSET, "16", 16},
          {ATTR_NAME_SIZE, "4", 4}, {ATTR_NAME_STATUS, "Warning", 0}},
         {}},
        {ATTR_NAME_STRUCTURE,
         {{ATTR_NAME_NAME, "REQUEST_SENSE", 0}},
         {{{ATTR_NAME_NAME, "bQualifier", 0}, {ATTR_NAME_VALUE, "0x01", 0}},
          {{ATTR_NAME_NAME, "bSenseCode", 0}, {ATTR_NAME_VALUE, "0x04", 0}},
          {{ATTR_NAME_NAME, "wPlain", 0}, {ATTR_NAME_VALUE, "", 0}}}},
    };
    // Number stores the row's number only where it is nonzero and otherwise falls back to a
    // constant, so zero-number texts are held as constants in that way too.
    const auto map = [](const std::vector<Held>& attributes, Way way) {
        Core::AttributeMap held;
        for (const Held& attribute : attributes) {
            if (way == Number && attribute.number != 0)
                held[attribute.key] = Core::AttributeValue(attribute.number);
            else if (way == Text)
                held[attribute.key] = Core::AttributeValue(std::string(attribute.text));
            else
                held[attribute.key] = Core::AttributeValue::FromConstant(attribute.text);
        }
        return held;
    };
    // Writes each property's name, its attributes and its children depth-first into one string, so
    // two converted trees compare as text.
    std::function<void(const PropertyPtr&, std::string&)> flatten = [&](const PropertyPtr& node, std::string& out) {
        out += node->m_name + "{";
        for (const auto& attribute : node->m_attributes)
            out += std::string(attribute.first) + "=" + std::string(attribute.second) + ";";
        for (const PropertyPtr& child : children(node))
            flatten(child, out);
        out += "}";
    };
    // bBuffer picks the byte-list conversion by name, dwBlockCount holds numbers, and
    // REQUEST_SENSE reorders members by name and has one empty value.
    for (const Node& node : nodes) {
        std::string shown[3];
        for (const Way way : {Text, Constant, Number}) {
            NodePtr built(new Core::AttributeComposite(node.kind, Core::AttributeValue(map(node.attributes, way))));
            for (const std::vector<Held>& member : node.members)
                addChild(built, NodePtr(new Core::AttributeComposite(ATTR_NAME_MEMBER, Core::AttributeValue(map(member, way)))));
            // All three ways append to the same parent, and convert still returns the property
            // just made.
            const PropertyPtr converted = convert(built);
            ASSERT_TRUE(converted) << node.attributes[0].text;
            flatten(converted, shown[way]);
        }
        EXPECT_EQ(shown[Text], shown[Constant]) << node.attributes[0].text;
        EXPECT_EQ(shown[Text], shown[Number]) << node.attributes[0].text;
    }
}

} // namespace
