/*
 * Tests of device operations on a small tree from TreeFixture: a root, one controller and one
 * drive under it. DispatchTest performs operations through served(), which joins the result's
 * status with its SERVED attribute. Each expectation thus shows both whether the operation ran and
 * which visit answered. The other tests check scripted and controller operation defaults,
 * operation identity, argument lists, OperationContext modes and how AttributeComposite shares its
 * children.
 */
#include "core/AttributeComposite.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

using namespace Test;
using Core::AttributeValue;
using Core::DeviceOperation;
namespace Names = Interface::ZOLTMod::OperationReturn;

class DispatchTest : public TreeFixture {
protected:
    // The controller is added under the root and read back as child 0, then the drive is added
    // under it. m_controller and m_drive are therefore the devices as the tree holds them.
    void SetUp() override
    {
        TreeFixture::SetUp();
        m_root->AddDevice(device(new Controller("1")));
        m_controller = child(*m_root, 0);
        m_controller->AddDevice(device(new Drive(1)));
        m_drive = child(*m_controller, 0);
    }
    // The shared_ptr takes ownership of the raw operation. An operation that did not run leaves
    // SERVED empty, giving "status/".
    static std::string served(Core::Device& device, Core::DeviceOperation* operation)
    {
        Core::OperationReturn result = device.PerformOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
        return result.GetAttributeString(Names::ATTR_NAME_STATUS) + "/" + result.GetAttributeString("SERVED");
    }
    Common::shared_ptr<Core::Device> m_controller;
    Common::shared_ptr<Core::Device> m_drive;
};

// Controller-only operations run on the controller alone, and combined ones on the controller and
// the drive. The any-device operation runs on every device, and its SERVED text is expected to be
// "MR:0" on the root and "AC:1,PD:1" on the drive.
TEST_F(DispatchTest, EachKindReachesOnlyItsOwnVisit)
{
    const std::string success = Names::ATTR_VALUE_STATUS_SUCCESS;
    const std::string unreachable = Names::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE;
    EXPECT_EQ(success + "/controller", served(*m_controller, new ControllerOperation()));
    EXPECT_EQ(unreachable + "/", served(*m_drive, new ControllerOperation()));
    EXPECT_EQ(unreachable + "/", served(*m_root, new ControllerOperation()));
    EXPECT_EQ(success + "/controller", served(*m_controller, new ControllerAndDriveOperation()));
    EXPECT_EQ(success + "/drive", served(*m_drive, new ControllerAndDriveOperation()));
    EXPECT_EQ(unreachable + "/", served(*m_root, new ControllerAndDriveOperation()));
    EXPECT_EQ(success + "/MR:0", served(*m_root, new AnyDeviceOperation()));
    EXPECT_EQ(success + "/AC:1,PD:1", served(*m_drive, new AnyDeviceOperation()));
}

TEST_F(DispatchTest, AnOperationWithMaskZeroRunsOnlyWhenPerformed)
{
    // Adds an any-device operation to the Controller registry directly, so the controller has one
    // more operation than the scripted one.
    DeviceOperationRegistry<Controller>::sm_operations.push_back(
        Common::shared_ptr<Core::DeviceOperation>(new AnyDeviceOperation()));
    // The scripted operation is registered for Controller with MASK_NO_PASS, which the test
    // expects reenumeration never to run.
    Common::shared_ptr<ScriptedOperation> never = enable<Controller>("OPERATION_NEVER", DeviceOperation::TYPE_READ,
            DeviceOperation::MASK_NO_PASS);
    Core::Device::ReenumeratePredicate everything;
    m_controller->Reenumerate(everything);
    // m_log records each scripted run, so an empty log after a full reenumeration means the pass
    // skipped the operation.
    EXPECT_TRUE(m_log.empty());
    ASSERT_TRUE(m_controller->HasOperation("OPERATION_NEVER"));
    // Performing it directly still runs it, logged as its name, "@", then the controller's key.
    m_controller->PerformOperation(m_controller->GetOperation("OPERATION_NEVER"));
    EXPECT_EQ(std::vector<std::string>{"OPERATION_NEVER@AC:1"}, m_log);
    EXPECT_TRUE(m_controller->HasOperation("OPERATION_ANY_DEVICE"));
}

TEST(DeviceOperation, DefaultsAreFreshObjects)
{
    Common::shared_ptr<ScriptedOperation> operation = scripted("OPERATION_X", DeviceOperation::TYPE_READ,
            DeviceOperation::MASK_EVERY_PASS);
    EXPECT_EQ("OPERATION_X", operation->name());
    // TYPE_READ is expected to be 0 and MASK_EVERY_PASS to be 15.
    EXPECT_EQ(0, operation->type());
    EXPECT_EQ(15, operation->mask());
    // No context is set until setContext is called.
    EXPECT_FALSE(operation->context());

    ControllerOperation plain;
    Common::shared_ptr<Core::Filter> first = plain.filter();
    // filter() builds a new object on each call, and the default filter marks any device, even a
    // null one, as available.
    Common::shared_ptr<Core::Filter> second = plain.filter();
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first->apply(Common::shared_ptr<Core::Device>()).available);

    // pCapabilityImpl also builds a new capability on each call, named ATTR_NAME_CAPABILITY and
    // with no children.
    Common::shared_ptr<Core::Capability> capability = plain.pCapabilityImpl(Common::shared_ptr<Core::Device>());
    EXPECT_NE(capability.get(), plain.pCapabilityImpl(Common::shared_ptr<Core::Device>()).get());
    EXPECT_EQ(Interface::ZOLTMod::Capability::ATTR_NAME_CAPABILITY, capability->GetName());
    EXPECT_EQ(capability->ChildrenBegin(), capability->ChildrenEnd());
}

TEST(DeviceOperation, SameOperationMeansSameNameAndType)
{
    ControllerOperation a;
    ControllerOperation b;
    // isSameOperation compares name and type only; the mask plays no part, as the two scripted
    // operations below show.
    EXPECT_TRUE(a.isSameOperation(b));
    ScriptedOperation sameNameOtherType("OPERATION_CONTROLLER_ONLY", DeviceOperation::TYPE_WRITE,
            DeviceOperation::MASK_TOP_DOWN_AND_ASSOCIATION);
    EXPECT_FALSE(a.isSameOperation(sameNameOtherType));
    ScriptedOperation sameNameSameType("OPERATION_CONTROLLER_ONLY", DeviceOperation::TYPE_READ,
            DeviceOperation::MASK_NO_PASS);
    EXPECT_TRUE(a.isSameOperation(sameNameSameType));
}

namespace {

DeviceOperation::Argument argument(DeviceOperation::EnAction action, const std::string& name, const AttributeValue& value)
{
    return DeviceOperation::Argument(action, Core::Attribute(name, value));
}

// Lists each argument as "action:name=text" in stored order, so the tests see both duplicates and
// order.
std::vector<std::string> arguments(const DeviceOperation& operation)
{
    std::vector<std::string> texts;
    for (DeviceOperation::ArgumentIterator it = operation.argumentsBegin(); it != operation.argumentsEnd(); ++it)
        texts.push_back(std::to_string(it->first) + ":" + it->second.first + "=" + it->second.second.GetText());
    return texts;
}

} // namespace

TEST(DeviceOperation, ArgumentsKeepOneCopyOfEachEqualArgument)
{
    ControllerOperation operation;
    operation.clearArguments();
    const DeviceOperation::EnAction apply = DeviceOperation::ACTION_APPLY;
    operation.addArgument(argument(apply, "ATTR_NAME_CONTROLLER_NAME", AttributeValue("A")));
    operation.addArgument(argument(apply, "ATTR_NAME_CONTROLLER_NAME", AttributeValue("B")));
    operation.addArgument(argument(apply, "ATTR_NAME_OTHER", AttributeValue("x")));
    // Adding an argument equal to one already stored drops the earlier copy and appends this one,
    // so A moves after B and x in the expected list.
    operation.addArgument(argument(apply, "ATTR_NAME_CONTROLLER_NAME", AttributeValue("A")));
    // A different action makes a different argument, listed with action 1 beside the apply entries
    // with 8.
    operation.addArgument(argument(DeviceOperation::ACTION_RELATIVE_DEFAULT, "ATTR_NAME_OTHER", AttributeValue("x")));
    operation.addArgument(argument(apply, "ATTR_NAME_OTHER", AttributeValue(5u)));
    operation.addArgument(argument(apply, "ATTR_NAME_NONE", AttributeValue::Adopt(nullptr)));
    // Values holding nothing never compare equal, so both NONE entries stay.
    operation.addArgument(argument(apply, "ATTR_NAME_NONE", AttributeValue::Adopt(nullptr)));
    EXPECT_EQ((std::vector<std::string>{"8:ATTR_NAME_CONTROLLER_NAME=B", "8:ATTR_NAME_OTHER=x", "8:ATTR_NAME_CONTROLLER_NAME=A",
                                        "1:ATTR_NAME_OTHER=x", "8:ATTR_NAME_OTHER=5", "8:ATTR_NAME_NONE=",
                                        "8:ATTR_NAME_NONE="}),
              arguments(operation));

    // With two CONTROLLER_NAME entries, the lookup answers B, the first in stored order.
    EXPECT_EQ("B", operation.getArgumentString("ATTR_NAME_CONTROLLER_NAME"));
    EXPECT_TRUE(operation.argumentEquals("ATTR_NAME_CONTROLLER_NAME", "B"));
    EXPECT_FALSE(operation.argumentEquals("ATTR_NAME_CONTROLLER_NAME", "A"));
    EXPECT_EQ("", operation.getArgumentString("ATTR_NAME_NONE"));
    // The NONE argument reads as an empty text but holds no value.
    EXPECT_FALSE(operation.getArgument("ATTR_NAME_NONE").HoldsValue());

    EXPECT_FALSE(operation.hasArgument("ATTR_NAME_MISSING"));
    EXPECT_TRUE(operation.getArgument("ATTR_NAME_MISSING") == AttributeValue(""));
    // A missing argument reads as an empty value, yet argumentEquals with "" is still false.
    EXPECT_FALSE(operation.argumentEquals("ATTR_NAME_MISSING", ""));

    operation.removeArgument(argument(apply, "ATTR_NAME_OTHER", AttributeValue(5u)));
    // Of the seven entries only the 5u one is removed. An argument holding nothing equals no
    // other, so neither NONE entry matches, leaving 6.
    operation.removeArgument(argument(apply, "ATTR_NAME_NONE", AttributeValue::Adopt(nullptr)));
    EXPECT_EQ(6u, arguments(operation).size());
    operation.clearArguments();
    EXPECT_TRUE(arguments(operation).empty());
}

TEST(OperationContext, ModesAndAttributes)
{
    Core::OperationContext context(Core::OperationContext::MODE_TOP_DOWN);
    EXPECT_FALSE(context.isBottomUp());
    // MODE_TOP_DOWN counts as reenumerating but not as bottom-up; mode 0 counts as neither.
    EXPECT_TRUE(context.isReenumerating());
    EXPECT_EQ("", context.getAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID));
    context.setAttribute("ATTR_NAME_A", "1");
    // setAttribute replaces the value, so the later "2" is kept.
    context.setAttribute("ATTR_NAME_A", "2");
    EXPECT_TRUE(context.hasAttribute("ATTR_NAME_A"));
    EXPECT_EQ("2", context.getAttribute("ATTR_NAME_A"));
    context.setMode(Core::OperationContext::MODE_BOTTOM_UP);
    EXPECT_TRUE(context.isBottomUp());
    context.setMode(0);
    EXPECT_FALSE(context.isReenumerating());

    ControllerOperation operation;
    Common::shared_ptr<Core::OperationContext> shared(new Core::OperationContext(1));
    operation.setContext(shared);
    operation.setContext(shared);
    // Setting the same context twice holds only one extra reference: use_count is 2, the local one
    // and the operation's.
    EXPECT_EQ(2, shared.use_count());
    EXPECT_EQ(shared.get(), operation.context().get());
}

TEST(AttributeComposite, ChildrenAreSharedInOrder)
{
    Common::shared_ptr<Core::AttributeComposite> root(new Core::AttributeComposite("ATTR_NAME_STRUCTURE", AttributeValue("s")));
    EXPECT_EQ(root->ChildrenBegin(), root->ChildrenEnd());
    Common::shared_ptr<Core::AttributeComposite> member(new Core::AttributeComposite(Core::Attribute("ATTR_NAME_MEMBER", AttributeValue(1u))));
    Common::shared_ptr<Core::AttributeComposite> other(new Core::AttributeComposite());
    root->AddChild(member);
    root->AddChild(other);
    // member is added twice, and the list keeps both entries.
    root->AddChild(member);

    // The copy shares child pointers. A grandchild added to member afterwards shows through the
    // copy, but a child added to root afterwards does not, so the copy counts 3.
    Core::AttributeComposite copy(*root);
    member->AddChild(Common::shared_ptr<Core::AttributeComposite>(new Core::AttributeComposite("ATTR_NAME_BIT_POSITION", AttributeValue("0"))));
    root->AddChild(Common::shared_ptr<Core::AttributeComposite>(new Core::AttributeComposite()));
    EXPECT_EQ("ATTR_NAME_STRUCTURE", copy.first);
    EXPECT_EQ("s", copy.second.GetText());
    Core::AttributeCompositeList::iterator first = copy.ChildrenBegin();
    EXPECT_NE(first->get()->ChildrenBegin(), first->get()->ChildrenEnd()); // seen through the copy
    unsigned int count = 0;
    for (Core::AttributeCompositeList::iterator it = copy.ChildrenBegin(); it != copy.ChildrenEnd(); ++it)
        ++count;
    EXPECT_EQ(3u, count);

    // RemoveChild removes only member's first entry and returns the iterator after it, which is
    // other; member's second entry is now in second place.
    Core::AttributeCompositeList::iterator next = root->RemoveChild(member);
    EXPECT_EQ(other.get(), next->get());
    EXPECT_EQ(member.get(), (++root->ChildrenBegin())->get());

    // Self-assignment first, then assignment from an empty composite clears the name and the
    // children.
    copy = copy;
    copy = Core::AttributeComposite();
    EXPECT_EQ(copy.ChildrenBegin(), copy.ChildrenEnd());
    EXPECT_EQ("", copy.first);

    // A value holding a composite pointer has a non-empty text.
    AttributeValue held(root);
    EXPECT_NE("", held.GetText());
}
