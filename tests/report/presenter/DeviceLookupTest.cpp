/*
 * Checks that DeviceLookup, an index built once over a tree, finds the same device as a
 * DeviceFinder search running down from a start, and that findFirstMatching with no index agrees
 * too. One tree drives a table of cases. It holds two controllers with drives, an absent device
 * with a child, and two drives whose texts join alike. Every case runs through all three searches.
 * A match must lie at or below the start, must meet every criterion, and may not be an absent
 * device or anything under one.
 */
#include "report/presenter/DeviceLookup.h"

#include "core/DeviceFinder.h"
#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace PresenterTest;
using YLMSDL_PRIVATE::DeviceLookup;
using YLMSDL_PRIVATE::findFirstMatching;

namespace {

// Gone from the tree: a search skips it and everything below it.
class AbsentDevice : public TestDevice {
public:
    using TestDevice::TestDevice;
    // Reports the device as gone; all else comes from TestDevice.
    bool IsPresent() override { return false; }
};

// Builds the criteria map from name and text pairs, later duplicates replacing earlier ones.
Core::AttributeMap criteria(const Attributes& wanted)
{
    Core::AttributeMap map;
    for (const auto& criterion : wanted)
        map[criterion.first] = Core::AttributeValue(criterion.second);
    return map;
}

// Reference search: a DeviceFinder rooted at the start, with every criterion added, returns the
// first match going down. The index and findFirstMatching must agree with it.
DevicePtr searchedDirectly(const DevicePtr& start, const Core::AttributeMap& wanted)
{
    Core::DeviceFinder finder(start);
    for (Core::AttributeMap::const_iterator criterion = wanted.begin(); criterion != wanted.end(); ++criterion)
        finder.AddCriterion(*criterion);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

TEST(DeviceLookup, FindsWhatASearchOfTheTreeFinds)
{
    Tree tree(Attributes{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    const DevicePtr first = add(tree.root, device("ctrl-1", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}));
    const DevicePtr driveA = add(first, device("drive-a", {{"ATTR_NAME_DEVICE_NUMBER", "7"}, {"ATTR_NAME_BOX", "1"}}));
    const DevicePtr driveB = add(first, device("drive-b", {{"ATTR_NAME_DEVICE_NUMBER", "8"}, {"ATTR_NAME_BOX", "1"}}));
    // Absent, so neither it (number 9) nor below-gone (number 10) is ever found, even when the
    // search starts at it.
    const DevicePtr absent = add(first, DevicePtr(new AbsentDevice("gone", {{"ATTR_NAME_DEVICE_NUMBER", "9"}})));
    const DevicePtr belowAbsent = add(absent, device("below-gone", {{"ATTR_NAME_DEVICE_NUMBER", "10"}}));
    const DevicePtr second = add(tree.root, device("ctrl-2", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}));
    const DevicePtr driveC = add(second, device("drive-c", {{"ATTR_NAME_DEVICE_NUMBER", "7"}, {"ATTR_NAME_BOX", "2"}}));
    const DevicePtr underC = add(driveC, device("under-c", {{"ATTR_NAME_DEVICE_NUMBER", "8"}}));
    // Its texts run together as drive-a's would with other borders.
    const DevicePtr driveD = add(second, device("drive-d", {{"ATTR_NAME_DEVICE_NUMBER", "71"}, {"ATTR_NAME_BOX", ""}}));

    // drive-d holds 71 with an empty box and drive-a holds 7 with box 1, so both pairs read 71 if
    // simply joined. Each must still find only its own device. Starting at driveA, which has no
    // children, the later sibling driveB is out of reach and nothing is found.
    const struct {
        const char* what;
        DevicePtr start;
        Core::AttributeMap wanted;
        DevicePtr expected;
    } cases[] = {
        {"first in tree order", tree.root, criteria({{"ATTR_NAME_DEVICE_NUMBER", "7"}}), driveA},
        {"only below the start", second, criteria({{"ATTR_NAME_DEVICE_NUMBER", "7"}}), driveC},
        {"every criterion", tree.root, criteria({{"ATTR_NAME_DEVICE_NUMBER", "7"}, {"ATTR_NAME_BOX", "2"}}), driveC},
        {"the start itself", first, criteria({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}), first},
        {"a later sibling", first, criteria({{"ATTR_NAME_DEVICE_NUMBER", "8"}}), driveB},
        {"not an earlier match outside the start", second, criteria({{"ATTR_NAME_DEVICE_NUMBER", "8"}}), underC},
        {"not a later match outside the start", driveA, criteria({{"ATTR_NAME_DEVICE_NUMBER", "8"}}), DevicePtr()},
        {"an absent device", tree.root, criteria({{"ATTR_NAME_DEVICE_NUMBER", "9"}}), DevicePtr()},
        {"below an absent device", tree.root, criteria({{"ATTR_NAME_DEVICE_NUMBER", "10"}}), DevicePtr()},
        {"from an absent device", absent, criteria({{"ATTR_NAME_DEVICE_NUMBER", "10"}}), DevicePtr()},
        {"a text nobody holds", tree.root, criteria({{"ATTR_NAME_DEVICE_NUMBER", "70"}}), DevicePtr()},
        {"an attribute nobody holds", tree.root, criteria({{"ATTR_NAME_PORT", "1I"}}), DevicePtr()},
        {"no criteria: the start", driveB, criteria({}), driveB},
        {"texts that join alike", tree.root, criteria({{"ATTR_NAME_DEVICE_NUMBER", "71"}, {"ATTR_NAME_BOX", ""}}),
         driveD},
        {"texts that join alike, other borders", tree.root,
         criteria({{"ATTR_NAME_DEVICE_NUMBER", "7"}, {"ATTR_NAME_BOX", "1"}}), driveA},
        {"the first criterion met, not the second", second,
         criteria({{"ATTR_NAME_DEVICE_NUMBER", "7"}, {"ATTR_NAME_BOX", "1"}}), DevicePtr()},
        {"the second criterion met, not the first", tree.root,
         criteria({{"ATTR_NAME_DEVICE_NUMBER", "9"}, {"ATTR_NAME_BOX", "1"}}), DevicePtr()},
    };
    // Built once before the loop; every case reuses it with a different start.
    DeviceLookup lookup(tree.root);
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected.get(), searchedDirectly(c.start, c.wanted).get()) << c.what;
        EXPECT_EQ(c.expected.get(), lookup.FindFirst(c.start, c.wanted).get()) << c.what;
        // Called with no index, findFirstMatching must give the same device as the other two
        // searches.
        EXPECT_EQ(c.expected.get(), findFirstMatching(nullptr, c.start, c.wanted).get()) << c.what;
    }
    // A start outside the indexed tree is searched from directly.
    const DevicePtr loose = device("loose", {{"ATTR_NAME_DEVICE_NUMBER", "7"}});
    // loose belongs to no tree, so it is not in the index; the lookup still returns it because it
    // meets its own criterion.
    EXPECT_EQ(loose.get(), lookup.FindFirst(loose, criteria({{"ATTR_NAME_DEVICE_NUMBER", "7"}})).get());
    (void)belowAbsent;
}

} // namespace
