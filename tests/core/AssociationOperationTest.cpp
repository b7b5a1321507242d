/*
 * Tests device association on a small tree of a root, controller AC:1 and drives PD:1 and PD:2.
 * LinkDrives is an association operation over physical drives, and IndexPredicate accepts drives
 * by index; predicate flags choose which side records a link. The tests cover search from a given
 * or null root, the per-phase candidate list of AssociationPass and how a nested pass resets it,
 * empty results, and associations rebuilt during re-enumeration. keysOf and members turn device
 * lists and named associations into key lists for comparison.
 */
#include "core/AssociationPass.h"
#include "core/DeviceAssociationOperation.h"
#include "core/vocabulary/StorageMod.h"
#include "tests/core/support/TreeFixture.h"

#include <gtest/gtest.h>

using namespace Test;
typedef std::vector<std::string> Texts;

namespace {

class LinkDrives : public Core::DeviceAssociationOperation {
public:
    LinkDrives() : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}
    std::string pNameImpl() const override { return "OPERATION_ASSOCIATION_TEST"; }
};

// Accepts the drives whose index is listed.
class IndexPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    IndexPredicate(unsigned int flags, std::vector<int> wanted)
        : AssociationPredicate("ASSOCIATION_TEST", flags), m_wanted(wanted)
    {
    }
    // The candidate must be a Drive; a dynamic_cast to a reference throws std::bad_cast for any
    // other kind of device.
    bool IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate) override
    {
        const Drive& drive = dynamic_cast<const Drive&>(*candidate);
        return std::find(m_wanted.begin(), m_wanted.end(), drive.m_index) != m_wanted.end();
    }

private:
    std::vector<int> m_wanted;
};

Texts keysOf(const Core::DeviceList& devices)
{
    Texts keys;
    for (Core::DeviceList::const_iterator it = devices.begin(); it != devices.end(); ++it)
        keys.push_back((*it)->GetKey());
    return keys;
}

// Returns an empty list when the device has no association of that name.
Texts members(Core::Device& device, const std::string& name)
{
    Texts keys;
    Common::shared_ptr<Core::DeviceAssociation> found = device.GetAssociation(name);
    if (found) {
        for (Core::DeviceList::iterator it = found->DevicesBegin(); it != found->DevicesEnd(); ++it)
            keys.push_back((*it)->GetKey());
    }
    return keys;
}

} // namespace

class AssociationOperationTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Keys list the path from the root, so the drives below AC:1 are AC:1,PD:1 and AC:1,PD:2.
        m_root->AddDevice(device(new Controller("1")));
        m_controller = child(*m_root, 0);
        m_controller->AddDevice(device(new Drive(1)));
        m_controller->AddDevice(device(new Drive(2)));
    }
    Common::shared_ptr<Core::Device> m_controller;
    LinkDrives m_operation;
};

TEST_F(AssociationOperationTest, FlagsChooseWhichSideRecordsTheLink)
{
    IndexPredicate both(3, {1});
    // Flags 3 record the link on both sides, and the return counts records: one matching drive ×
    // two sides = 2.
    EXPECT_EQ(2, m_operation.associateWith(m_controller, both, m_controller));
    EXPECT_EQ(Texts{"AC:1,PD:1"}, members(*m_controller, "ASSOCIATION_TEST"));
    EXPECT_EQ(Texts{"AC:1"}, members(*child(*m_controller, 0), "ASSOCIATION_TEST"));

    // Running again counts again but lists each device once; a new candidate is appended.
    IndexPredicate deviceSide(2, {1, 2});
    // Flags 2 record only on the searching device: two matches × one side = 2. PD:1 is not listed
    // twice, and PD:2 gets no association of its own.
    EXPECT_EQ(2, m_operation.associateWith(m_controller, deviceSide, m_controller));
    EXPECT_EQ((Texts{"AC:1,PD:1", "AC:1,PD:2"}), members(*m_controller, "ASSOCIATION_TEST"));
    EXPECT_FALSE(child(*m_controller, 1)->HasAssociation("ASSOCIATION_TEST"));
}

TEST_F(AssociationOperationTest, ANullRootSearchesBelowTheModuleRoot)
{
    m_root->AddDevice(device(new Controller("2")));
    child(*m_root, 1)->AddDevice(device(new Drive(1)));
    IndexPredicate one(2, {1});
    IndexPredicate two(2, {2});
    Common::list<Core::DeviceAssociationOperation::AssociationPredicate*> predicates;
    predicates.push_back(&one);
    predicates.push_back(&two);
    Common::shared_ptr<Core::Device> root;
    // The null root is filled in with the module root. The members follow predicate order, then
    // tree order: predicate one matches index 1 under both controllers, predicate two matches
    // PD:2, 3 in all.
    EXPECT_EQ(3, m_operation.CreateAssociations(m_controller, predicates, root));
    EXPECT_EQ(m_root.get(), root.get());
    EXPECT_EQ((Texts{"AC:1,PD:1", "AC:2,PD:1", "AC:1,PD:2"}), members(*m_controller, "ASSOCIATION_TEST"));
}

// An association phase collects the candidates below a root once, in the finder's order, and
// hands the same list to every search of the phase; a phase nested in it (a re-enumeration an
// operation started) makes it collect afresh.
TEST_F(AssociationOperationTest, APhaseCollectsTheFindersCandidatesOnce)
{
    m_root->AddDevice(device(new Controller("2")));
    child(*m_root, 1)->AddDevice(device(new Drive(3)));
    child(*m_controller, 0)->AddDevice(device(new Drive(5)));
    const char* kind = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    Core::DeviceList byFinder;
    // The finder walks depth first, so PD:5, a child of PD:1, comes right after it and before
    // PD:2.
    const Texts expected = keysOf(Core::devicesOfKind(m_root, kind, byFinder));
    EXPECT_EQ((Texts{"AC:1,PD:1", "AC:1,PD:1,PD:5", "AC:1,PD:2", "AC:2,PD:3"}), expected);

    Core::AssociationPass pass;
    Core::DeviceList unused;
    EXPECT_EQ(expected, keysOf(Core::devicesOfKind(m_root, kind, unused)));
    // Asked for the controller, the pass returns only the candidates below it, in the same order.
    EXPECT_EQ((Texts{"AC:1,PD:1", "AC:1,PD:1,PD:5", "AC:1,PD:2"}), keysOf(pass.candidates(m_controller, kind)));
    m_controller->AddDevice(device(new Drive(4)));
    // Drive 4 was added before this first request for the root, yet it is missing: the list was
    // already fixed by the earlier request in this phase.
    EXPECT_EQ(expected, keysOf(pass.candidates(m_root, kind))) << "collected once per phase";
    const unsigned long serial = pass.serial();
    {
        Core::AssociationPass nested;
        // current() names the innermost live pass and returns to the outer one when the nested
        // pass ends; the outer pass's serial changes, and its next request sees Drive 4.
        EXPECT_EQ(&nested, Core::AssociationPass::current());
    }
    EXPECT_EQ(&pass, Core::AssociationPass::current());
    EXPECT_NE(serial, pass.serial());
    EXPECT_EQ(5u, keysOf(pass.candidates(m_root, kind)).size()) << "collected afresh after a nested phase";
}

TEST_F(AssociationOperationTest, NothingMatchesNothingIsRecorded)
{
    IndexPredicate none(3, {});
    EXPECT_EQ(0, m_operation.associateWith(m_controller, none, m_controller));
    IndexPredicate any(3, {1, 2});
    // Associate with an empty string records nothing even though the predicate accepts every
    // drive.
    EXPECT_EQ(0, m_operation.Associate(m_controller, any, "", m_controller));
    EXPECT_FALSE(m_controller->HasAssociation("ASSOCIATION_TEST"));
    // Outside a tree there is no module root to search from.
    Common::shared_ptr<Core::Device> loose = device(new Controller("9"));
    // A device outside any tree, given no root, yields no candidates.
    EXPECT_EQ(0, m_operation.associateWith(loose, any, Common::shared_ptr<Core::Device>()));
    EXPECT_EQ(3, m_operation.pTypeImpl());
    EXPECT_EQ(7, m_operation.mask());
}

TEST_F(AssociationOperationTest, ReenumerationRebuildsAssociations)
{
    class Registered : public LinkDrives {
    public:
        Core::OperationReturn visit(Core::Device& device) override
        {
            IndexPredicate both(3, {2});
            associateWith(device.GetSharedThis(), both, Common::shared_ptr<Core::Device>());
            return Core::OperationReturn();
        }
    };
    // Registers an operation on Controller that, when visited, links the controller and PD:2 on
    // both sides with a null root.
    DeviceOperationRegistry<Controller>::sm_operations.push_back(
        Common::shared_ptr<Core::DeviceOperation>(new Registered()));
    // Nothing rediscovers the drives, so they must not be marked for removal.
    class KeepChildren : public Core::Device::ReenumeratePredicate {
    public:
        bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>&) override { return false; }
    } keep;
    m_controller->AddAssociation(association("ASSOCIATION_OLD", {m_root}));
    // Re-enumeration drops the old association and runs the registered operation, so only the new
    // link to PD:2 remains, recorded on both sides.
    m_controller->Reenumerate(keep);
    EXPECT_FALSE(m_controller->HasAssociation("ASSOCIATION_OLD"));
    EXPECT_EQ(Texts{"AC:1,PD:2"}, members(*m_controller, "ASSOCIATION_TEST"));
    EXPECT_EQ(Texts{"AC:1"}, members(*child(*m_controller, 1), "ASSOCIATION_TEST"));
}
