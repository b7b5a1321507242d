/*
 * Tests WriteStorageReenumerate's three scopes, its LogicalReenumeratePredicate, and the scopes
 * and filter it offers. The fixture enables scripted discover and read operations on the test
 * kinds and builds the tree with one full re-enumeration in SetUp. It then clears the log, so each
 * run sees only the operations it set off; the tests look for entries of the form operation name,
 * an @, then the device path. run() performs the operation on controller 1 with an optional
 * ATTR_NAME_REENUMERATE_TYPE scope, and ran() asks whether a given entry was logged.
 */
#include "core/Capability.h"
#include "operations/control/WriteStorageReenumerate.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The storage re-enumeration's three scopes on a tree of test kinds: a root discovering one
// controller, which discovers its drives and its enclosures. The test kinds take their type
// attribute from the test, so a drive may stand for any kind below the controller.

using namespace Test;
using Core::DeviceOperation;

namespace {

// The type value that makes drive 7 stand in for a storage enclosure.
const char* const ENCLOSURE = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

class StorageReenumerateTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The root's discovery adds controller 1; array discovery is enabled with no body set
        // here, and the tests only check whether it ran.
        enable<Root>("OPERATION_DISCOVER_CONTROLLERS", DeviceOperation::TYPE_DISCOVER,
                     DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION)
            ->m_body = [](Core::Device& root) {
            root.AddDevice(device(new Controller("1")));
            return Core::OperationReturn();
        };
        m_arrays = enable<Controller>("OPERATION_DISCOVER_ARRAYS", DeviceOperation::TYPE_DISCOVER,
                                      DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        m_drives = enable<Controller>("OPERATION_DISCOVER_PHYSICAL_DRIVES", DeviceOperation::TYPE_DISCOVER,
                                      DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        m_drives->m_body = [](Core::Device& controller) {
            controller.AddDevice(device(new Drive(1)));
            return Core::OperationReturn();
        };
        m_enclosures = enable<Controller>("OPERATION_DISCOVER_STORAGE_ENCLOSURES", DeviceOperation::TYPE_DISCOVER,
                                          DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        // Adds drive 7 typed as an enclosure and returns m_enclosureResult, which a test can set
        // to a failure before calling run.
        m_enclosures->m_body = [this](Core::Device& controller) {
            Common::shared_ptr<Core::Device> enclosure = device(new Drive(7));
            enclosure->SetAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(ENCLOSURE)));
            controller.AddDevice(enclosure);
            return m_enclosureResult;
        };
        // A read logged on PD:7 is how the tests see that the enclosure itself was re-enumerated.
        m_reads = enable<Drive>("OPERATION_READ_DRIVE", DeviceOperation::TYPE_READ,
                                DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
        // A default predicate re-enumerates everything, so controller 1 with its drive and
        // enclosure exists before any test runs.
        Core::Device::ReenumeratePredicate everything;
        m_root->Reenumerate(everything);
        m_controller = child(*m_root, 0);
        // Drop the setup's entries so tests see only their own.
        m_log.clear();
    }

    Core::OperationReturn run(const char* scope)
    {
        Common::shared_ptr<DeviceOperation> operation(new Operations::WriteStorageReenumerate());
        // With a null scope no argument is added; the first scope row treats that as everything.
        if (scope)
            operation->addArgument(DeviceOperation::Argument(
                DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_REENUMERATE_TYPE", Core::AttributeValue(scope))));
        return m_controller->PerformOperation(operation);
    }

    bool ran(const std::string& entry) const
    {
        // Linear search of the log for an exact match.
        for (const std::string& logged : m_log)
            if (logged == entry)
                return true;
        return false;
    }

    Common::shared_ptr<ScriptedOperation> m_arrays, m_drives, m_enclosures, m_reads;
    Common::shared_ptr<Core::Device> m_controller;
    // Default-constructed for the normal case; a test assigns a failure to it and restores the
    // default afterwards.
    Core::OperationReturn m_enclosureResult;
};

TEST_F(StorageReenumerateTest, ScopesChooseWhatIsRediscovered)
{
    struct Row {
        const char* what;
        const char* scope;
        bool arrays;
        bool drives;
        bool enclosures;
        bool enclosureRead;
    } rows[] = {
        {"no argument: everything", nullptr, true, true, true, true},
        {"an unknown scope: everything", "ATTR_VALUE_REENUMERATE_TYPE_SOMETHING", true, true, true, true},
        {"logical: the arrays alone", "ATTR_VALUE_REENUMERATE_TYPE_LOGICAL", true, false, false, true},
        {"physical: the enclosures, then each re-enumerated", "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL", false, false,
         true, true},
    };
    for (const Row& row : rows) {
        m_log.clear();
        // No scope or an unknown one rediscovers arrays, drives and enclosures. Logical runs only
        // the array discovery yet still reads the enclosure. Physical runs the enclosure discovery
        // and then reads the enclosure.
        EXPECT_TRUE(run(row.scope).IsSuccess()) << row.what;
        EXPECT_EQ(row.arrays, ran("OPERATION_DISCOVER_ARRAYS@AC:1")) << row.what;
        EXPECT_EQ(row.drives, ran("OPERATION_DISCOVER_PHYSICAL_DRIVES@AC:1")) << row.what;
        EXPECT_EQ(row.enclosures, ran("OPERATION_DISCOVER_STORAGE_ENCLOSURES@AC:1")) << row.what;
        EXPECT_EQ(row.enclosureRead, ran("OPERATION_READ_DRIVE@AC:1,PD:7")) << row.what;
        // Two children remain after every scope, so drives and enclosures that a scope does not
        // rediscover stay in place.
        EXPECT_EQ(2u, childKeys(*m_controller).size()) << row.what << ": nothing the scope skips is removed";
    }
}

TEST_F(StorageReenumerateTest, AFailedEnclosureDiscoveryEndsThePhysicalScope)
{
    // A failed enclosure discovery fails the physical run and ends it before the enclosure is
    // read; a failing read then fails the unscoped run as well.
    m_enclosureResult = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", run("ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL").GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_FALSE(ran("OPERATION_READ_DRIVE@AC:1,PD:7")) << "no enclosure is re-enumerated";
    m_enclosureResult = Core::OperationReturn();
    m_reads->m_body = [](Core::Device&) { return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE"); };
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", run(nullptr).GetAttributeString("ATTR_NAME_STATUS"));
}

// The logical scope's answers by kind: the controller runs only its array discovery and is not
// emptied; arrays and logical drives are rediscovered from scratch; other kinds are read only.
TEST(LogicalReenumeratePredicate, AnswersByKind)
{
    // For each kind, the row says whether a discover operation other than the array discovery runs
    // and whether the array discovery runs. It also says whether to descend, which is also the
    // expected answer for registering a write, and whether children are marked deleted.
    struct Row {
        const char* kind;
        bool discover;     // an operation other than the array discovery
        bool arrays;       // the array discovery
        bool descend;
        bool markDeleted;
    } rows[] = {
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", false, true, true, false},
        {"ATTR_VALUE_TYPE_ARRAY", true, true, true, true},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", true, true, true, true},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", false, false, false, false},
        {"", false, false, false, false},
    };
    Operations::LogicalReenumeratePredicate logical;
    for (const Row& row : rows) {
        Common::shared_ptr<Core::Device> device(new Drive(1));
        // An empty kind removes the type attribute, covering a device with no type at all.
        if (row.kind[0] != '\0')
            device->SetAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(row.kind)));
        else
            device->RemoveAttribute("ATTR_NAME_TYPE");
        std::string other = "OPERATION_DISCOVER_PORTS", arrays = "OPERATION_DISCOVER_ARRAYS";
        EXPECT_EQ(row.discover, logical.RunDiscoverOperation(device, other)) << row.kind;
        EXPECT_EQ(row.arrays, logical.RunDiscoverOperation(device, arrays)) << row.kind;
        EXPECT_EQ(row.descend, logical.DescendInto(device, true)) << row.kind;
        EXPECT_EQ(row.descend, logical.RegisterWriteOperation(device, other)) << row.kind;
        EXPECT_EQ(row.markDeleted, logical.MarkChildrenDeleted(device)) << row.kind;
        // Reads and associations run for every kind listed.
        EXPECT_TRUE(logical.RunReadOperation(device, other)) << row.kind;
        EXPECT_TRUE(logical.RunAssociationOperation(device, other)) << row.kind;
    }
}

TEST(WriteStorageReenumerate, OnlyAControllerIsOfferedTheNarrowScopes)
{
    Operations::WriteStorageReenumerate operation;
    Common::shared_ptr<Core::Device> controller(new Controller("1"));
    Common::shared_ptr<Core::Device> drive(new Drive(1));
    for (const auto& device : {controller, drive}) {
        Common::shared_ptr<Core::Capability> root = operation.pCapabilityImpl(device);
        std::vector<std::string> values;
        // The capability tree has two levels, and the scope values sit on the grandchildren,
        // gathered in order.
        for (Core::Capability::iterator c = root->ChildrenBegin(); c != root->ChildrenEnd(); ++c)
            for (Core::Capability::iterator i = (*c)->ChildrenBegin(); i != (*c)->ChildrenEnd(); ++i)
                values.push_back((*i)->GetAttributeString("ATTR_NAME_REENUMERATE_TYPE"));
        const std::vector<std::string> expected =
            device == controller ? std::vector<std::string>{"ATTR_VALUE_REENUMERATE_TYPE_DEFAULT",
                                                            "ATTR_VALUE_REENUMERATE_TYPE_LOGICAL",
                                                            "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL"}
                                 : std::vector<std::string>{"ATTR_VALUE_REENUMERATE_TYPE_DEFAULT"};
        EXPECT_EQ(expected, values);
    }
    // A controller created here, outside any tree and with nothing set by the test, is expected to
    // be filtered with CONTROLLER_STATUS_NOT_OK.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
              operation.pFilterImpl()->apply(controller).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
}

} // namespace
