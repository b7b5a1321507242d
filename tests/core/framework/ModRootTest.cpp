/*
 * Tests the module root device. It covers factory creation and key numbering ("MR:n"), a scoped
 * factory root restoring the earlier root and numbering, Clone and IsSameDevice, visitor dispatch
 * through PerformOperation, and the clearing of arguments after a run. RootOperation and
 * CountingRead also derive from VisitorModRoot, so dispatch on a ModRoot reaches their visit.
 * ControllerOperation visits only array controllers, so on a root it reports not reachable.
 */
#include "core/ModRoot.h"

#include "core/DeviceFactory.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/Visitors.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOLT = Interface::ZOLTMod;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

DevicePtr newRoot()
{
    // The root is held only through the shared pointer GetSharedThis returns.
    return (new Schema::ModRoot())->GetSharedThis();
}

std::string statusOf(const Core::OperationReturn& result)
{
    return result.GetAttributeString(ZOLT::OperationReturn::ATTR_NAME_STATUS);
}

// Serves the module root and remembers the argument it was given.
class RootOperation : public Schema::VisitorModRoot, public Core::DeviceOperation {
public:
    RootOperation() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ModRoot& root) override
    {
        // Captures the argument during the run, since the test checks after the run that it is
        // gone.
        m_seenArgument = getArgumentString("ATTR_NAME_WANTED");
        Core::OperationReturn result;
        result.SetAttribute(Core::Attribute("ATTR_NAME_VISITED", root.BuildKey()));
        return result;
    }
    std::string pNameImpl() const override { return "OPERATION_ROOT"; }
    int pTypeImpl() const override { return 1; }

    std::string m_seenArgument;
};

// A read of the module root that counts its runs.
class CountingRead : public Schema::VisitorModRoot, public Core::DeviceOperation {
public:
    CountingRead() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ModRoot&) override
    {
        ++m_runs;
        return Core::OperationReturn();
    }
    std::string pNameImpl() const override { return "OPERATION_COUNTING_READ"; }
    int pTypeImpl() const override { return 0; }

    int m_runs = 0;
};

// Serves array controllers only.
class ControllerOperation : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    ControllerOperation() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController&) override { return Core::OperationReturn(); }
    std::string pNameImpl() const override { return "OPERATION_CONTROLLER"; }
    int pTypeImpl() const override { return 0; }
};

} // namespace

// Roots are numbered from 0 per process.
TEST(ModRootTest, FactoryMakesTheFirstRootMR0AndRefreshesItOnce)
{
    // Starts numbering from 0 with no root, as in a fresh process.
    Core::ScopedDeviceFactoryRoot freshProcess;
    CountingRead* read = new CountingRead();
    // The registry owns the read; the raw pointer is kept to read the count. The registry is
    // cleared at the end so other tests do not run it.
    DeviceOperationRegistry<Schema::ModRoot>::sm_operations.push_back(
        Common::shared_ptr<Core::DeviceOperation>(read));

    Core::DeviceFactory factory;
    DevicePtr first = factory.GetRoot();
    EXPECT_EQ("MR:0", first->GetKey());
    EXPECT_EQ("ATTR_VALUE_TYPE_MOD_ROOT", first->GetAttributeString(ZOLT::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("MR:0", first->GetAttributeString(ZOLT::Device::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("8.4.13.0", first->GetAttributeString(ZOLT::ModRoot::ATTR_NAME_ZOLTMOD_VERSION));
    // The first GetRoot builds MR:0 and refreshes it, running the registered read once.
    EXPECT_EQ(1, read->m_runs);

    EXPECT_EQ(first.get(), factory.GetRoot().get());
    // A second GetRoot returns the same root without refreshing it.
    EXPECT_EQ(1, read->m_runs);
    // A root made outside the factory takes the next number, MR:1.
    EXPECT_EQ("MR:1", newRoot()->GetKey());
    DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
}

TEST(ModRootTest, ScopedFactoryRootBringsTheRootAndNumberingOfBeforeBack)
{
    Core::DeviceFactory factory;
    Core::ScopedDeviceFactoryRoot outer;
    // Made after the outer scope starts, so this root belongs to the outer scope.
    DevicePtr before = factory.GetRoot();
    {
        Core::ScopedDeviceFactoryRoot inner;
        // The inner scope hides the outer root, and its numbering starts again at MR:0.
        EXPECT_FALSE(Core::DeviceFactory::ExistingRoot());
        DevicePtr made = factory.GetRoot();
        EXPECT_EQ("MR:0", made->GetKey());
        EXPECT_NE(before.get(), made.get());
        newRoot();
        // These take MR:1 and MR:2 inside the inner scope only.
        newRoot();
    }
    EXPECT_EQ(before.get(), Core::DeviceFactory::ExistingRoot().get());
    // After the inner scope, the outer root and numbering are back: only MR:0 was made there, so
    // the next is MR:1.
    EXPECT_EQ("MR:1", newRoot()->GetKey());
}

TEST(ModRootTest, CloneIsTheSameDeviceAndSharesOneCount)
{
    DevicePtr root = newRoot();
    DevicePtr copy = root->Clone();
    EXPECT_NE(root.get(), copy.get());
    EXPECT_EQ(root->GetKey(), copy->GetKey());
    EXPECT_EQ(root->GetAttributeString(ZOLT::ModRoot::ATTR_NAME_ZOLTMOD_VERSION),
              copy->GetAttributeString(ZOLT::ModRoot::ATTR_NAME_ZOLTMOD_VERSION));
    // The clone has the same key, and sameness holds both ways.
    EXPECT_TRUE(root->IsSameDevice(copy.get()));
    EXPECT_TRUE(copy->IsSameDevice(root.get()));
    // Clone copies no children.
    EXPECT_TRUE(copy->ChildrenBegin() == copy->ChildrenEnd());

    EXPECT_EQ(1, copy.use_count());
    DevicePtr again = copy->GetSharedThis();
    // GetSharedThis shares the clone's existing count, raising it from 1 to 2.
    EXPECT_EQ(2, copy.use_count());
    EXPECT_EQ(copy.get(), again.get());
}

TEST(ModRootTest, OtherDevicesAreNotTheRoot)
{
    DevicePtr root = newRoot();
    DevicePtr other = newRoot();
    EXPECT_FALSE(root->IsSameDevice(nullptr));
    // Two roots get different keys and are not the same device.
    EXPECT_FALSE(root->IsSameDevice(other.get()));
}

TEST(ModRootTest, DispatchReachesOnlyTheRootsVisitor)
{
    DevicePtr root = newRoot();
    Common::shared_ptr<Core::DeviceOperation> served(new RootOperation());
    Common::shared_ptr<Core::DeviceOperation> other(new ControllerOperation());

    const Core::OperationReturn reached = root->PerformOperation(served);
    EXPECT_TRUE(reached.IsSuccess());
    EXPECT_EQ(root->GetKey(), reached.GetAttributeString("ATTR_NAME_VISITED"));

    const Core::OperationReturn missed = root->PerformOperation(other);
    // ControllerOperation cannot visit a ModRoot, so the status is PERFORM_NOT_REACHABLE and no
    // visit attribute is set.
    EXPECT_EQ(ZOLT::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, statusOf(missed));
    EXPECT_FALSE(missed.HasAttribute("ATTR_NAME_VISITED"));
}

TEST(ModRootTest, ArgumentsAreClearedAfterEveryRun)
{
    DevicePtr root = newRoot();
    RootOperation* operation = new RootOperation();
    Common::shared_ptr<Core::DeviceOperation> held(operation);
    operation->addArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_WANTED", std::string("YES"))));

    root->PerformOperation(held);
    EXPECT_EQ("YES", operation->m_seenArgument);
    // The argument is gone once the run ends.
    EXPECT_FALSE(operation->hasArgument("ATTR_NAME_WANTED"));

    root->PerformOperation(held);
    // The second run finds no argument and reads an empty string.
    EXPECT_EQ("", operation->m_seenArgument);
}
