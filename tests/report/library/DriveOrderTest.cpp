/*
 * Checks the order PhysicalDriveSortPredicate gives to drives placed by port, box and bay, and how
 * SortDeviceList applies it. driveAt builds an unparented drive node from a "port/box/bay" text.
 * sorted runs a whole list through SortDeviceList, counts the predicate calls and reads back each
 * drive's id, which driveAt sets to the place text.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/library/DriveOrder.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/LibraryTree.h"

namespace {

using namespace LibraryTest;
namespace PD = Interface::StorageMod::PhysicalDrive;

// A drive at the place given as "port/box/bay"; a "-" part leaves that attribute out.
DevicePtr driveAt(const std::string& place)
{
    const std::string::size_type first = place.find('/');
    const std::string::size_type second = place.find('/', first + 1);
    // For "1I/1/12" the three parts are "1I", "1" and "12".
    const std::string parts[] = {place.substr(0, first), place.substr(first + 1, second - first - 1),
                                 place.substr(second + 1)};
    const char* names[] = {PD::ATTR_NAME_PORT, PD::ATTR_NAME_BOX, PD::ATTR_NAME_BAY};
    // The place text doubles as the node id, so sorted can report the resulting order as place
    // texts.
    Node* drive = new Node(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, place);
    for (int i = 0; i < 3; ++i) {
        if (parts[i] != "-")
            drive->set(names[i], parts[i]);
    }
    return DevicePtr(drive);
}

std::vector<std::string> sorted(const std::vector<std::string>& places, unsigned* calls = nullptr)
{
    // Static so the captureless comparator lambda can count into it; it is reset on every call so
    // counts never carry over from an earlier sort.
    static unsigned counted;
    counted = 0;
    YLMSDL_PRIVATE::DeviceOrderList list;
    for (const std::string& place : places)
        list.push_back(driveAt(place));
    YLMSDL_PRIVATE::SortDeviceList(list.begin(), list.end(),
                                   [](Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b) {
                                       ++counted;
                                       return YLMSDL_PRIVATE::PhysicalDriveSortPredicate(a, b);
                                   });
    if (calls)
        *calls = counted;
    std::vector<std::string> order;
    for (YLMSDL_PRIVATE::DeviceOrderList::iterator it = list.begin(); it != list.end(); ++it)
        order.push_back(static_cast<Node&>(**it).m_id);
    return order;
}

// The rows expect these results. A drive without a port compares as "before" in both directions.
// Ports go 1I before 1E before 2E, 1I before 10 and 1IE, and 10 before 11. Boxes "01" and "1" are
// equal. Bays compare by number, so 3 comes before 12. A missing box or bay comes first, and a
// drive is never before itself.
TEST(DriveOrderTest, PredicateOrdersByPortThenBoxThenBay)
{
    const struct {
        const char* a;
        const char* b;
        bool before;
    } rows[] = {
        {"-/1/1", "2E/1/1", true},  {"2E/1/1", "-/1/1", true},   {"1I/1/1", "1E/1/1", true},
        {"1E/1/1", "1I/1/1", false}, {"1E/1/1", "2E/1/1", true}, {"2E/1/1", "1E/1/1", false},
        {"1I/1/1", "1C/1/1", true},  {"1C/1/1", "1I/1/1", true}, {"1I/1/1", "10/1/1", true},
        {"10/1/1", "1I/1/1", false}, {"1I/1/1", "1IE/1/1", true}, {"10/1/1", "11/1/1", true},
        {"1I/01/1", "1I/1/1", false}, {"1I/1/1", "1I/01/1", false}, {"1I/1/3", "1I/1/12", true},
        {"1I/1/12", "1I/1/3", false}, {"1I/1/3", "1I/1/3", false}, {"1I/1/-", "1I/1/3", true},
        {"1I/-/3", "1I/1/1", true},  {"CN1/2/1", "CN1/1/1", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.before, YLMSDL_PRIVATE::PhysicalDriveSortPredicate(driveAt(row.a), driveAt(row.b)))
            << row.a << " before " << row.b;
}

TEST(DriveOrderTest, SortMakesEveryPassWithoutRelinking)
{
    unsigned calls = 0;
    // Four drives take six predicate calls, one per pair (4 × 3 / 2), and internal ports end up
    // ahead of external ones.
    const std::vector<std::string> ports = {"2E/1/1", "1E/1/1", "2I/1/1", "1I/1/1"};
    EXPECT_EQ(std::vector<std::string>({"1I/1/1", "2I/1/1", "1E/1/1", "2E/1/1"}), sorted(ports, &calls));
    EXPECT_EQ(6u, calls);
    // A drive without a port is never moved, and nothing moves past it.
    EXPECT_EQ(std::vector<std::string>({"1I/1/1", "2E/1/1", "-/1/1", "1I/1/3", "1I/1/12"}),
              sorted({"2E/1/1", "1I/1/1", "-/1/1", "1I/1/12", "1I/1/3"}));
    // A single drive or an empty list is returned without any predicate call.
    sorted({"1I/1/1"}, &calls);
    EXPECT_EQ(0u, calls);
    sorted({}, &calls);
    EXPECT_EQ(0u, calls);
}

} // namespace
