/*
 * Tests the XML debug writer. The first test builds a controller carrying a quoted attribute,
 * three operations (plain, refused and one with an argument tree), two drives and an association.
 * It visits the controller into an in-memory buffer and compares the whole text. A second test
 * visits the fixture's holder, which has no type. The last two switch on the module's debug-file
 * flag, move into a fresh temporary directory so the relative dump file lands there, refresh the
 * root and read "application.exe.xml" back. Each of these two then changes directory back and
 * removes what it made.
 */
#include "common/OutputStreamToBuffer.h"
#include "core/DeviceFactory.h"
#include "core/Module.h"
#include "core/VisitorDebugXML.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace Test;

namespace {

// An operation whose argument tree has one class with one instance.
class WithCapability : public ScriptedOperation {
public:
    // Registered as a write operation, so it is written as an Operation element whose body is its
    // argument tree.
    WithCapability() : ScriptedOperation("OPERATION_WITH_ARGS", Core::DeviceOperation::TYPE_WRITE,
            Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION) {}
    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device>) override
    {
        // The bare root capability is written as the ATTR_NAME_CAPABILITY element. The class's
        // five values become attributes of ATTR_NAME_CAPABILITY_CLASS, which the expected text
        // shows sorted by attribute name.
        Common::shared_ptr<Core::Capability> root(new Core::Capability());
        Common::shared_ptr<Core::Capability> argument(new CapabilityClass(
            Core::AttributeValue("ATTR_NAME_MODE"), Core::AttributeValue("STRING"), Core::AttributeValue("SINGLE"),
            Core::AttributeValue("ABSOLUTE"), Core::AttributeValue("CLOSED")));
        root->AddCapability(argument);
        // Default true and current false. The expected text shows only ATTR_NAME_DEFAULT_VALUE,
        // and "ON" stored under the class's argument name ATTR_NAME_MODE.
        argument->AddCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue("ON"), true, false)));
        return root;
    }
};

} // namespace

// The factory's root and the module's switches are the test's own.
class VisitorDebugXMLTest : public TreeFixture {
protected:
    Core::ScopedDeviceFactoryRoot m_factoryRoot;
    ScopedDeviceModule m_module;
};

TEST_F(VisitorDebugXMLTest, WritesTheTreeWithEverythingItCarries)
{
    // This operation has no argument tree, so the expected text shows an empty Operation element
    // for it.
    enable<Controller>("OPERATION_PLAIN", Core::DeviceOperation::TYPE_READ,
            Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    Common::shared_ptr<ScriptedOperation> refused = enable<Controller>(
        "OPERATION_REFUSED", Core::DeviceOperation::TYPE_READ, Core::DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    // The predicate refuses every device. The operation therefore appears as an
    // UnavailableOperation with reason NOT_APPLICABLE instead of an Operation.
    refused->m_accepts = [](Core::Device&) { return false; };
    // Pushed straight into the registry because the operation is its own subclass with a
    // capability tree, not a scripted one made by enable.
    DeviceOperationRegistry<Controller>::sm_operations.push_back(
        Common::shared_ptr<Core::DeviceOperation>(new WithCapability()));

    Controller* found = new Controller("1");
    // The value holds a double quote and angle brackets; the expected text shows them written as
    // they are.
    found->SetAttribute(attribute("ATTR_NAME_QUOTE", "a\"<b>"));
    m_root->AddDevice(device(found));
    // Fetches the controller back as the shared pointer the tree now holds, so later calls act on
    // the device in the tree.
    Common::shared_ptr<Core::Device> controller = child(*m_root, 0);
    controller->AddDevice(device(new Drive(1)));
    controller->AddDevice(device(new Drive(2)));
    // Both hooks return false. After the re-enumeration with this predicate, the expected output
    // still holds both drives and lists the operations.
    class KeepChildren : public Core::Device::ReenumeratePredicate {
    public:
        bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>&) override { return false; }
        bool RunReadOperation(Common::shared_ptr<Core::Device>&, std::string&) override { return false; }
    } keep;
    controller->Reenumerate(keep);
    // Drive 2 is named before drive 1, and the expected text keeps that order inside the
    // Association element.
    controller->AddAssociation(association("ASSOCIATION_A", {child(*controller, 1), child(*controller, 0)}));

    // The shared pointer owns the buffer; the raw pointer is kept only to read the text back after
    // the visit.
    Common::OutputStreamToBuffer* buffer = new Common::OutputStreamToBuffer();
    Common::shared_ptr<Common::OutputStream> output(buffer);
    VisitorDebugXML visitor(output);
    EXPECT_TRUE(visitor.visit(*controller).IsSuccess());

    // Each drive is written after the association, with its type and a unique id made of
    // controller and drive numbers, e.g. "AC:1,PD:1".
    const std::string drive1 = "<ATTR_VALUE_TYPE_PHYSICAL_DRIVE>"
                               "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_PHYSICAL_DRIVE\" />"
                               "<Attribute ATTR_NAME_UNIQUE_ID=\"AC:1,PD:1\" />"
                               "</ATTR_VALUE_TYPE_PHYSICAL_DRIVE>";
    std::string drive2 = drive1;
    // Replaces the four characters "PD:1" with "PD:2", so drive2 differs from drive1 only in its
    // id.
    drive2.replace(drive2.find("PD:1"), 4, "PD:2");
    // Order checked: the controller's attributes sorted by name (QUOTE, TYPE, UNIQUE_ID), then
    // operations, then unavailable operations, then associations, then child devices.
    const std::string expected =
        "<ATTR_VALUE_TYPE_ARRAY_CONTROLLER>"
        "<Attribute ATTR_NAME_QUOTE=\"a\"<b>\" />"
        "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_ARRAY_CONTROLLER\" />"
        "<Attribute ATTR_NAME_UNIQUE_ID=\"AC:1\" />"
        "<Operation Name=\"OPERATION_PLAIN\"></Operation>"
        "<Operation Name=\"OPERATION_WITH_ARGS\">"
        "<ATTR_NAME_CAPABILITY>"
        "<ATTR_NAME_CAPABILITY_CLASS ATTR_NAME_ACTION=\"ABSOLUTE\" ATTR_NAME_ATTRIBUTE_NAME=\"ATTR_NAME_MODE\""
        " ATTR_NAME_CARDINALITY=\"SINGLE\" ATTR_NAME_INSTANCE_RANGE=\"CLOSED\" ATTR_NAME_INSTANCE_TYPE=\"STRING\">"
        "<ATTR_NAME_CAPABILITY_INSTANCE ATTR_NAME_DEFAULT_VALUE=\"ATTR_VALUE_DEFAULT_VALUE_TRUE\" ATTR_NAME_MODE=\"ON\">"
        "</ATTR_NAME_CAPABILITY_INSTANCE>"
        "</ATTR_NAME_CAPABILITY_CLASS>"
        "</ATTR_NAME_CAPABILITY>"
        "</Operation>"
        "<UnavailableOperation  ATTR_NAME_OPERATION_NAME=\"OPERATION_REFUSED\""
        " ATTR_NAME_UNAVAILABLE_REASON=\"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE\"/>"
        "<Association name=\"ASSOCIATION_A\">"
        "<device ATTR_NAME_UNIQUE_ID=\"AC:1,PD:2\" /><device ATTR_NAME_UNIQUE_ID=\"AC:1,PD:1\" />"
        "</Association>" +
        drive1 + drive2 + "</ATTR_VALUE_TYPE_ARRAY_CONTROLLER>";
    EXPECT_EQ(expected, buffer->getBuffer());
}

TEST_F(VisitorDebugXMLTest, ADeviceWithoutTypeWritesEmptyElementNames)
{
    Common::OutputStreamToBuffer* buffer = new Common::OutputStreamToBuffer();
    // The extra parentheses keep this from being parsed as a function declaration.
    VisitorDebugXML visitor((Common::shared_ptr<Common::OutputStream>(buffer)));
    // The holder has no type attribute, so its element name is empty: "<>" and "</>" wrap the
    // module root below it.
    visitor.visit(*m_holder);
    EXPECT_EQ("<><ATTR_VALUE_TYPE_MOD_ROOT>"
              "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_MOD_ROOT\" />"
              "<Attribute ATTR_NAME_UNIQUE_ID=\"MR:0\" />"
              "</ATTR_VALUE_TYPE_MOD_ROOT></>",
              buffer->getBuffer());
}

// With the switch on, every re-enumeration rewrites the dump of the factory's tree.
TEST_F(VisitorDebugXMLTest, ReenumerationRewritesTheDumpFileWhenSwitchedOn)
{
    // mkdtemp rewrites the six X's in place, so the template must be a writable array, not a
    // string literal.
    char directory[] = "/tmp/qv_debug_xml_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(directory));
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(directory));
    Core::DeviceFactory factory;
    factory.GetRoot(); // made before the switch: the first call refreshes the root

    Interface::ZOLTMod::m_enableDebugXMLFile = true;
    // Two refreshes: the second checks whether the dump replaces the file or adds to it.
    m_root->Refresh();
    m_root->Refresh();

    std::ifstream file("application.exe.xml");
    std::string dump((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 26 is the length of "<ATTR_VALUE_TYPE_MOD_ROOT>".
    EXPECT_EQ("<ATTR_VALUE_TYPE_MOD_ROOT>", dump.substr(0, 26));
    // rfind gives 0 only when the opening tag appears nowhere after the start. An appended second
    // dump would put a later copy in the file.
    EXPECT_EQ(dump.rfind("<ATTR_VALUE_TYPE_MOD_ROOT>"), 0u); // replaced, not appended
    std::remove("application.exe.xml");
    // The directory is empty once the file is removed, so rmdir can delete it.
    EXPECT_EQ(0, chdir(previous));
    rmdir(directory);
}

// Before the factory has a root, the dump must not ask for one: that would refresh a new
// root under the re-enumeration lock this thread holds. The device's own tree is written.
TEST_F(VisitorDebugXMLTest, DumpBeforeTheFactoryHasARootWritesTheOwnTree)
{
    char directory[] = "/tmp/qv_debug_xml_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(directory));
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(directory));

    Interface::ZOLTMod::m_enableDebugXMLFile = true;
    // No factory has been asked for a root here, so the refresh writes the dump while no factory
    // root exists.
    m_root->Refresh();

    std::ifstream file("application.exe.xml");
    std::string dump((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(dump.empty());
    // ExistingRoot still reports no root, so writing the dump did not create one.
    EXPECT_FALSE(Core::DeviceFactory::ExistingRoot());
    std::remove("application.exe.xml");
    EXPECT_EQ(0, chdir(previous));
    rmdir(directory);
}
