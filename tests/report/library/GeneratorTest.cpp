/*
 * Exercises the report generator kept in the library's global state. The tests cover IsListed's
 * id-list matching, how many devices a walk counts, which devices a generated report holds and in
 * what order, how its renderings look, and what a progress reporter sees and can cancel. The
 * fixture builds a device tree with LibraryTree and refreshes it so diagnostics are in place
 * before Generate runs. Reports are read back by walking the property tree from
 * PropertyFactory::CreateProperty("") and collecting each "Device" node's id. That id joins the
 * ids of the device and its reported ancestors with commas.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArchiveSupport.h"
#include "report/PropertyFactory.h"
#include "report/library/ReportGenerator.h"
#include "report/library/ReportLibrary.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/LibraryTree.h"

namespace {

using namespace LibraryTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Kinds = Interface::StorageMod;

YLMSDL_PRIVATE::CReportGenerator& generator()
{
    // Every test uses this one generator, so each test reads the report of its own last Generate
    // call.
    return YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator;
}

// The names of the nodes below a report node, each with its "id", depth first.
void collectIds(const YLMSDL_PRIVATE::PropertyPtr& node, const std::string& name, std::vector<std::string>& ids)
{
    for (YLMSDL_PRIVATE::PropertyIterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        // The match is tested before recursing, so a parent's id is collected ahead of its
        // descendants' ids.
        if ((*child)->m_name == name)
            ids.push_back((*child)->GetAttribute("id"));
        collectIds(*child, name, ids);
    }
}

std::vector<std::string> deviceIds()
{
    std::vector<std::string> ids;
    collectIds(YLMSDL_PRIVATE::PropertyFactory::CreateProperty(""), "Device", ids);
    return ids;
}

// An empty list lists every id. Otherwise the id must equal one whole comma-separated item:
// "ctrl-10" does not list "ctrl-1", "l-1,c" spanning a comma is not listed, and an empty id is
// listed only where the list holds an empty item.
TEST(IdListTest, ADeviceIsListedOnlyAsAWholeItem)
{
    const struct {
        const char* list;
        const char* id;
        bool listed;
    } rows[] = {
        {"", "anything", true},        {"ctrl-1", "ctrl-1", true},  {"ctrl-1,ctrl-2", "ctrl-2", true},
        {"ctrl-10", "ctrl-1", false},  {"ctrl-1,ctrl-2", "l-1,c", false}, {"ctrl-1", "", false},
        {"ctrl-1,,ctrl-2", "", true},  {"a,b", "a,b", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.listed, YLMSDL_PRIVATE::IsListed(row.list, row.id)) << row.list << " / " << row.id;
}

// Two controllers, an adapter with a cage of drives, and a failed controller.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctrl-1's drives are added out of port order with the array between them, which gives the
        // ordering test something to sort.
        first = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-1");
        tree.add(first, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "2E", {{PD::ATTR_NAME_PORT, "2E"}});
        tree.add(first, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "1I", {{PD::ATTR_NAME_PORT, "1I"}});
        tree.add(first, Kinds::Array::ATTR_VALUE_TYPE_ARRAY, "array-A");
        tree.add(first, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "1E", {{PD::ATTR_NAME_PORT, "1E"}});
        second = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-10");
        tree.add(second, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "ssd");
        adapter = tree.add(tree.root, Kinds::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "hba-1");
        DevicePtr cage = tree.add(adapter, Kinds::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, "cage");
        tree.add(cage, Kinds::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, "nvme",
                 {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME}});
        tree.add(cage, Kinds::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, "hdd", {{PD::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}});
        tree.add(tree.root, Kinds::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, "failed-1");
        // Diagnostics are offered for these kinds only, not for the drive cage or the failed
        // controller.
        tree.offerDiagnostics({AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Kinds::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
                               PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Kinds::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
                               Kinds::Array::ATTR_VALUE_TYPE_ARRAY});
        tree.refresh();
    }

    LibraryTree tree;
    DevicePtr first;
    DevicePtr second;
    DevicePtr adapter;
};

TEST_F(GeneratorTest, ReportableDevicesCountPerIdList)
{
    // The 11 are ctrl-1 with its four children, ctrl-10 with ssd, hba-1 with nvme and hdd, and
    // failed-1; the cage counts in none of the three totals. That gives 5 + 3 = 8 for "ctrl-1",
    // and 2 + 3 + 1 = 6 for "ctrl-10,failed-1".
    EXPECT_EQ(11, generator().CountReportableDevices(tree.root, ""));
    // The unlisted controllers' subtrees count nothing; the adapter and its drives always count.
    EXPECT_EQ(8, generator().CountReportableDevices(tree.root, "ctrl-1"));
    EXPECT_EQ(6, generator().CountReportableDevices(tree.root, "ctrl-10,failed-1"));
}

TEST_F(GeneratorTest, ArraysComeFirstThenDrivesInPortOrder)
{
    ASSERT_TRUE(generator().Generate(nullptr, "ctrl-1", false, false));
    // array-A was added third and the drives as 2E, 1I, 1E, yet the report puts the array first
    // and the drives in the predicate's port order.
    const std::vector<std::string> expected = {"ctrl-1", "ctrl-1,array-A", "ctrl-1,1I", "ctrl-1,1E", "ctrl-1,2E"};
    EXPECT_EQ(expected, deviceIds());
}

TEST_F(GeneratorTest, UnreportedKindsGiveTheirDevicesToTheNearestNode)
{
    ASSERT_TRUE(generator().Generate(nullptr, "hba-1,failed-1", false, false));
    // The cage gets no node of its own, but its id stays inside its drives' ids. In format 2 the
    // failed controller is rendered with deviceType "ArrayController".
    const std::vector<std::string> expected = {"hba-1", "hba-1,cage,nvme", "hba-1,cage,hdd", "failed-1"};
    EXPECT_EQ(expected, deviceIds());
    EXPECT_NE(std::string::npos, generator().RenderReport(2).find("<Device deviceType=\"ArrayController\" id=\"failed-1\""));
}

TEST_F(GeneratorTest, TheConsoleReportHoldsOnlyTheListedControllers)
{
    // With the third argument true, no child device is reported, leaving just the two listed
    // controllers.
    ASSERT_TRUE(generator().Generate(nullptr, "ctrl-1,ctrl-10", true, false));
    const std::vector<std::string> expected = {"ctrl-1", "ctrl-10"};
    EXPECT_EQ(expected, deviceIds());
}

TEST_F(GeneratorTest, TheWearGaugeReportKeepsSolidStateDrivesAndParses)
{
    // The enclosure and its diagnostics are added on top of the fixture, so it appears only in
    // this test.
    tree.add(first, Kinds::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, "box");
    tree.offerDiagnostics({Kinds::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE});
    // A drive whose diagnostics hold no data has no node; its workload must not land among
    // the devices of its parent.
    DevicePtr bare = tree.add(first, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "bare",
                              {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA_SSD}});
    tree.offer(Interface::DiagnosticMod::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO,
               kindsOf({PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}), [](Node& node, ScriptedOperation&) {
                   node.set(Interface::DiagnosticMod::PhysicalDrive::ATTR_NAME_WLL_POWER_ON_HOURS, "8760");
                   return Core::OperationReturn();
               });
    static_cast<Node&>(*bare).set(NoDiagnosticData, "1");
    tree.refresh();
    // 1I's interface is switched to SAS SSD after the refresh, making it the one kept drive under
    // ctrl-1. 2E, 1E, array-A and hdd are left out of the expected list.
    for (Core::DeviceList::iterator child = first->ChildrenBegin(); child != first->ChildrenEnd(); ++child) {
        if ((*child)->GetAttributeString("ATTR_NAME_UNIQUE_ID") == "ctrl-1,1I")
            (*child)->SetAttribute(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(PD::ATTR_VALUE_INTERFACE_SAS_SSD)));
    }
    ASSERT_TRUE(generator().Generate(nullptr, "ctrl-1,hba-1", false, true));
    const std::vector<std::string> expected = {"ctrl-1", "ctrl-1,1I", "ctrl-1,box", "hba-1", "hba-1,cage,nvme"};
    EXPECT_EQ(expected, deviceIds());
    // Format 1 is a text whose part after the first '=' must parse as JSON, which parse.py checks
    // when python3 is installed.
    const std::string json = generator().RenderReport(1);
    EXPECT_NE(std::string::npos, json.find("\"port\" : \"1I\""));
    if (toolInstalled("python3")) {
        const std::string folder = testing::TempDir();
        writeFile(folder + "/wear.js", json);
        writeFile(folder + "/parse.py", "import json,sys\nt=open(sys.argv[1]).read()\njson.loads(t[t.index('=')+1:])\n");
        EXPECT_EQ(0, run("python3 '" + folder + "/parse.py' '" + folder + "/wear.js'"));
    }
}

TEST_F(GeneratorTest, RenderingsKeepTheWholeTextWithoutNulBytes)
{
    // The marketing name is 12 bytes with a NUL inside. After generation, a 12-byte note holding a
    // NUL is also set directly on the report root.
    first->SetAttribute(Core::Attribute(AC::ATTR_NAME_MARKETING_NAME, Core::AttributeValue(std::string("Veltra\0Array", 12))));
    ASSERT_TRUE(generator().Generate(nullptr, "ctrl-1", false, false));
    YLMSDL_PRIVATE::PropertyFactory::CreateProperty("")->m_attributes["note"] = std::string("before\0after", 12);
    // Formats 0, 2 and 3 must drop the NULs yet still contain "Time Generated", so no rendering
    // stops at the first NUL.
    for (int format : {0, 2, 3}) {
        const std::string text = generator().RenderReport(format);
        EXPECT_EQ(std::string::npos, text.find('\0')) << format;
        EXPECT_NE(std::string::npos, text.find("Time Generated")) << format;
    }
    EXPECT_EQ(0u, generator().RenderReport(2).find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<"));
    // Format numbers 4 and -1 render as an empty string.
    EXPECT_EQ("", generator().RenderReport(4));
    EXPECT_EQ("", generator().RenderReport(-1));
}

TEST_F(GeneratorTest, ProgressReportsCountDevicesAndACancelStopsTheWalk)
{
    struct Recorder : YLMSDL_PRIVATE::KRUStateReporter {
        bool UpdateState(int, unsigned, unsigned stepCount, const std::string&, unsigned deviceIndex,
                         unsigned deviceCount, const std::string&) override
        {
            steps.push_back(stepCount);
            indexes.push_back(deviceIndex);
            total = deviceCount;
            // Returning false asks the walk to stop; a stopAtIndex of 1000 never stops the first
            // run.
            return deviceIndex < stopAtIndex;
        }
        std::vector<unsigned> steps;
        std::vector<unsigned> indexes;
        unsigned total = 0;
        unsigned stopAtIndex = 1000;
    } recorder;
    ASSERT_TRUE(generator().Generate(&recorder, "ctrl-1", false, false));
    // The total of 8 matches CountReportableDevices for "ctrl-1": ctrl-1 with its four children
    // plus the adapter and its two drives. Both the last index and the last step are 5.
    EXPECT_EQ(8u, recorder.total);
    EXPECT_EQ(5u, recorder.indexes.back());
    EXPECT_EQ(5u, recorder.steps.back());

    Recorder stopping;
    stopping.stopAtIndex = 2;
    // Stopping once the index reaches 2 makes Generate return false, and the report then holds
    // ctrl-1 alone.
    EXPECT_FALSE(generator().Generate(&stopping, "ctrl-1", false, false));
    const std::vector<std::string> kept = {"ctrl-1"};
    EXPECT_EQ(kept, deviceIds());
}

// Finds three more drives below the second controller, as a discovery of the report's own
// re-enumeration would.
class FindDrives : public NodeVisitor, public Core::DeviceOperation {
public:
    FindDrives() : Core::DeviceOperation(MASK_TOP_DOWN) {}
    std::string pNameImpl() const override { return "TEST_DISCOVER_DRIVES"; }
    int pTypeImpl() const override { return TYPE_DISCOVER; }
    Core::OperationReturn visit(Core::Device& device) override { return Core::DeviceOperation::visit(device); }
    Core::OperationReturn visit(Node& node) override
    {
        // Every visit of ctrl-10 adds three more drives, so each refresh or re-enumeration grows
        // the tree by three.
        if (node.m_id == "ctrl-10") {
            for (const char* id : {"found-1", "found-2", "found-3"})
                node.AddDevice(DevicePtr(new Node(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, id)));
        }
        return Core::OperationReturn();
    }
};

// The device total of the progress rises as soon as a discovery adds devices, also after an
// earlier controller's walk has counted the tree.
TEST_F(GeneratorTest, ProgressTotalsFollowTheDevicesThatDiscoveryAdds)
{
    // The operation is appended to the shared registry, and this refresh already runs it once,
    // adding three drives that before then includes.
    DeviceOperationRegistry<Node>::sm_operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new FindDrives));
    tree.refresh();
    struct Recorder : YLMSDL_PRIVATE::KRUStateReporter {
        bool UpdateState(int phase, unsigned, unsigned, const std::string&, unsigned, unsigned deviceCount,
                         const std::string&) override
        {
            // Totals are kept per phase so the test can compare counts before and after the second
            // controller's discovery.
            totals[phase].push_back(deviceCount);
            return true;
        }
        std::map<int, std::vector<unsigned> > totals;
    } recorder;
    const unsigned before = generator().CountReportableDevices(tree.root, "ctrl-1,ctrl-10");
    ASSERT_TRUE(generator().Generate(&recorder, "ctrl-1,ctrl-10", false, false));
    // Each walk reaches each controller once: the first controller's walks are phases 1 to 4,
    // the second's top-down walk is phase 5, after its discovery ran.
    ASSERT_EQ(1u, recorder.totals.count(1));
    EXPECT_EQ(before, recorder.totals[1].back());
    ASSERT_EQ(1u, recorder.totals.count(5));
    // If before is N, the second controller's walk starts at N + 3, because the report's own
    // re-enumeration ran FindDrives again. The last total of the highest phase stays at N + 3.
    EXPECT_EQ(before + 3, recorder.totals[5].front());
    EXPECT_EQ(before + 3, recorder.totals.rbegin()->second.back());
}

} // namespace
