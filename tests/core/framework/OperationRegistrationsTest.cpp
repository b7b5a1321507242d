/*
 * Checks the operation registration tables, which map device type names to operation lists and
 * record, per type and operation name, a creator and whether it starts enabled. Enabling a
 * registered pair creates an operation and adds it to that type's list. The tests cover repeated
 * and unknown entries, exact name matching, table capacity and name length limits, once-only keys,
 * the static lists that DeviceOperationRegistry shares per kind, and scoped tables that put the
 * process-wide tables and lists back. The fixture gives each test fresh tables and three empty
 * lists.
 */
#include "core/OperationRegistrations.h"

#include "TestOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Constant character arrays can serve as non-type template arguments, so each NamedOperation
// instantiation reports its array's text as its name.
constexpr char READ_ALPHA[] = "OPERATION_READ_ALPHA";
constexpr char READ_BETA[] = "OPERATION_READ_BETA";
typedef FrameworkTest::NamedOperation<READ_ALPHA> ReadAlpha;
typedef FrameworkTest::NamedOperation<READ_BETA> ReadBeta;

// Incomplete tag types whose only use is to give DeviceOperationRegistry distinct instantiations,
// each with a static list of its own.
struct KindOne;
struct KindTwo;
struct KindThree;

typedef Core::OperationRegistry::OperationList OperationList;

// Returns the names in list order, so a test can compare a whole list, including its order, with
// one vector.
std::vector<std::string> namesIn(OperationList& operations)
{
    std::vector<std::string> names;
    for (OperationList::iterator it = operations.begin(); it != operations.end(); ++it)
        names.push_back((*it)->name());
    return names;
}

// Each test works on tables of its own and on lists it empties first.
class OperationRegistrationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        one.clear();
        two.clear();
        three.clear();
    }

    OperationRegistrations tables;
    OperationList one;
    OperationList two;
    OperationList three;
};

} // namespace

TEST_F(OperationRegistrationsTest, RepeatedRegistrationChangesNothing)
{
    tables.registerDeviceType("TYPE_ONE", &one);
    // Registered but not enabled, so the list stays empty; the later call for the same pair is
    // ignored even though it asks for default enabling.
    tables.registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), false);
    tables.registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), true);

    EXPECT_EQ(1, tables.registrationCount());
    EXPECT_EQ(1u, tables.creators().size());
    EXPECT_TRUE(one.empty());
}

TEST_F(OperationRegistrationsTest, SecondTypeAddsARowAndAnObjectOfItsOwnButNoCreator)
{
    tables.registerDeviceType("TYPE_ONE", &one);
    tables.registerDeviceType("TYPE_TWO", &two);
    tables.registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), true);
    tables.registerOperation("TYPE_TWO", creatorOf<ReadAlpha>(), true);

    EXPECT_EQ(2, tables.registrationCount());
    // Creators are kept per operation name and shared between types, yet each type that enables by
    // default gets its own created object, which the pointer check confirms.
    EXPECT_EQ(1u, tables.creators().size());
    ASSERT_EQ(1u, one.size());
    ASSERT_EQ(1u, two.size());
    EXPECT_NE(one.begin()->get(), two.begin()->get());
}

TEST_F(OperationRegistrationsTest, DeviceTypeKeepsTheFirstList)
{
    tables.registerDeviceType("TYPE_ONE", &one);
    // A repeated type name is ignored, so enabling fills the first list and leaves the second
    // empty.
    tables.registerDeviceType("TYPE_ONE", &two);
    tables.registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), true);

    EXPECT_EQ(1, tables.deviceTypeCount());
    EXPECT_EQ(1u, one.size());
    EXPECT_TRUE(two.empty());
}

TEST_F(OperationRegistrationsTest, UnknownTypeIsRecordedButNeverEnabled)
{
    // Registering before the type is known still records the pair and its creator; enabling it
    // afterwards has no list to add to.
    tables.registerOperation("TYPE_UNSEEN", creatorOf<ReadAlpha>(), true);
    tables.enableOperation("TYPE_UNSEEN", READ_ALPHA);

    EXPECT_TRUE(tables.isRegistered("TYPE_UNSEEN", READ_ALPHA));
    EXPECT_EQ(1u, tables.creators().size());
}

TEST_F(OperationRegistrationsTest, EnablingNeedsTheRegisteredPairAndHappensOnce)
{
    tables.registerDeviceType("TYPE_ONE", &one);
    tables.registerDeviceType("TYPE_TWO", &two);
    tables.registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), false);
    tables.registerOperation("TYPE_ONE", creatorOf<ReadBeta>(), true);

    // Of these five calls only the first READ_ALPHA enable adds an entry, so list one ends as
    // READ_BETA from registration followed by READ_ALPHA.
    tables.enableOperation("TYPE_TWO", READ_ALPHA); // registered for another type only
    tables.enableOperation("TYPE_ONE", "OPERATION_NOT_REGISTERED");
    tables.enableOperation("TYPE_ONE", READ_ALPHA);
    tables.enableOperation("TYPE_ONE", READ_ALPHA);
    tables.enableOperation("TYPE_ONE", READ_BETA); // already enabled by default

    EXPECT_TRUE(two.empty());
    EXPECT_EQ((std::vector<std::string>{READ_BETA, READ_ALPHA}), namesIn(one));
}

TEST_F(OperationRegistrationsTest, NamesCompareExactly)
{
    tables.registerDeviceType("TYPE_ONE", &one);
    tables.registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), false);

    tables.enableOperation("type_one", READ_ALPHA);
    tables.enableOperation("TYPE_ONE", "operation_read_alpha");
    EXPECT_TRUE(one.empty());
    // findDeviceType returns the row index, 0 for the first type, or -1 when the name is absent; a
    // trailing space makes a different name.
    EXPECT_EQ(-1, tables.findDeviceType("TYPE_ONE "));
    EXPECT_EQ(0, tables.findDeviceType("TYPE_ONE"));
}

TEST_F(OperationRegistrationsTest, RegistryObjectsReceiveOperationsThroughAdd)
{
    DeviceOperationRegistry<KindThree> registry;
    DeviceOperationRegistry<KindThree>::sm_operations.clear();
    // The registry object itself is the list target, and its add appends to the kind's static
    // list; clearing the list before and after keeps entries from passing to other tests.
    tables.registerDeviceType("TYPE_THREE", &registry);
    tables.registerOperation("TYPE_THREE", creatorOf<ReadAlpha>(), true);
    tables.enableOperation("TYPE_THREE", READ_ALPHA);

    EXPECT_EQ((std::vector<std::string>{READ_ALPHA}),
              namesIn(DeviceOperationRegistry<KindThree>::sm_operations));
    DeviceOperationRegistry<KindThree>::sm_operations.clear();
}

TEST_F(OperationRegistrationsTest, KindRegistriesShareTheirStaticList)
{
    DeviceOperationRegistry<KindOne> first;
    DeviceOperationRegistry<KindOne> second;
    // Two objects of one kind share a single static list through the interface, while another
    // kind's list stays empty.
    Core::OperationRegistry& asInterface = first;
    EXPECT_TRUE(asInterface.begin() == asInterface.end());

    asInterface.add(creatorOf<ReadAlpha>()->create());
    ASSERT_TRUE(second.begin() != second.end());
    EXPECT_EQ(READ_ALPHA, (*second.begin())->name());
    EXPECT_TRUE(DeviceOperationRegistry<KindTwo>::sm_operations.empty());
    DeviceOperationRegistry<KindOne>::sm_operations.clear();
}

TEST_F(OperationRegistrationsTest, FullTablesAndOverlongNamesRefuseEntries)
{
    // Every row points at list one; the table holds MAX_DEVICE_TYPES rows and refuses the next
    // type.
    for (int i = 0; i < OperationRegistrations::MAX_DEVICE_TYPES; ++i)
        tables.registerDeviceType("TYPE_" + std::to_string(i), &one);
    tables.registerDeviceType("TYPE_ONE_TOO_MANY", &two);
    EXPECT_EQ(OperationRegistrations::MAX_DEVICE_TYPES, tables.deviceTypeCount());
    EXPECT_EQ(-1, tables.findDeviceType("TYPE_ONE_TOO_MANY"));

    // A name of NAME_FIELD_SIZE - 1 characters is the longest accepted, and one character more is
    // refused for both device types and registrations.
    const std::string longest(OperationRegistrations::NAME_FIELD_SIZE - 1, 'L');
    const std::string tooLong(OperationRegistrations::NAME_FIELD_SIZE, 'L');
    OperationRegistrations other;
    other.registerDeviceType(tooLong, &one);
    other.registerDeviceType(longest, &two);
    EXPECT_EQ(1, other.deviceTypeCount());
    EXPECT_EQ(0, other.findDeviceType(longest.c_str()));
    other.registerOperation(tooLong, creatorOf<ReadAlpha>(), true);
    EXPECT_EQ(0, other.registrationCount());

    OperationRegistrations full;
    // Distinct type names make each registration new, filling the table; the last is refused even
    // though its type exists, so list three stays empty.
    for (int i = 0; i < OperationRegistrations::MAX_REGISTRATIONS; ++i)
        full.registerOperation("TYPE_" + std::to_string(i), creatorOf<ReadAlpha>(), false);
    full.registerDeviceType("TYPE_LAST", &three);
    full.registerOperation("TYPE_LAST", creatorOf<ReadBeta>(), true);
    EXPECT_EQ(OperationRegistrations::MAX_REGISTRATIONS, full.registrationCount());
    EXPECT_FALSE(full.isRegistered("TYPE_LAST", READ_BETA));
    EXPECT_TRUE(three.empty());
}

TEST_F(OperationRegistrationsTest, OnceOnlyFunctionsRunOncePerTables)
{
    // firstRun is true only the first time a key is seen by that tables object; a fresh object
    // keeps its own record.
    EXPECT_TRUE(tables.firstRun("registerSomething"));
    EXPECT_FALSE(tables.firstRun("registerSomething"));
    EXPECT_TRUE(tables.firstRun("registerSomethingElse"));
    EXPECT_TRUE(OperationRegistrations().firstRun("registerSomething"));
}

// A scope starts from empty tables and lists and leaves both as they were before it.
TEST_F(OperationRegistrationsTest, ScopedTablesBringTheTablesAndListsOfBeforeBack)
{
    ScopedOperationRegistrations outer;
    // These free functions act on the process-wide tables, which the scope replaces with empty
    // ones.
    registerDeviceType("TYPE_ONE", &one);
    registerOperation("TYPE_ONE", creatorOf<ReadAlpha>(), true);
    OperationRegistrations::process().firstRun("registerSomething");
    {
        // The inner scope hides the outer registrations and empties list one; on exit its changes
        // are undone, including those to list two.
        ScopedOperationRegistrations inner;
        EXPECT_TRUE(one.empty());
        EXPECT_EQ(0, OperationRegistrations::process().registrationCount());
        EXPECT_TRUE(OperationRegistrations::process().firstRun("registerSomething"));
        registerDeviceType("TYPE_ONE", &one);
        registerDeviceType("TYPE_TWO", &two);
        registerOperation("TYPE_ONE", creatorOf<ReadBeta>(), true);
        registerOperation("TYPE_TWO", creatorOf<ReadBeta>(), true);
        EXPECT_EQ((std::vector<std::string>{READ_BETA}), namesIn(one));
    }
    EXPECT_EQ((std::vector<std::string>{READ_ALPHA}), namesIn(one));
    EXPECT_TRUE(two.empty());
    EXPECT_EQ(1, OperationRegistrations::process().registrationCount());
    EXPECT_FALSE(OperationRegistrations::process().firstRun("registerSomething"));
}
