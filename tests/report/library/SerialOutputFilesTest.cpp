/*
 * Checks that serial output file names are found for a list of device ids in list order, and that
 * looking up each id alone gives the same names. The tree mixes controllers with good and bad slot
 * texts, a host bus adapter, a nested controller and two controllers sharing one unique id. The id
 * list adds a missing id, a repeat and an empty id.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/library/SerialOutputFiles.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "support/LibraryTree.h"

namespace {

using namespace LibraryTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace Kinds = Interface::StorageMod;

// The file names of the listed ids, found together and found one id at a time.
TEST(SerialOutputFilesTest, TheListedDevicesFilesInTheListsOrderAsEachIdAloneGivesThem)
{
    LibraryTree tree;
    const DevicePtr first =
        tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-1", {{AC::ATTR_NAME_SLOT, "1"}});
    const DevicePtr second =
        tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-2", {{AC::ATTR_NAME_SLOT, "2"}});
    tree.add(tree.root, Kinds::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "hba-1");
    tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-3", {{AC::ATTR_NAME_SLOT, "../3"}});
    // A device below the top level is found as well; of two with one id, the walk's first.
    tree.add(second, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "inner", {{AC::ATTR_NAME_SLOT, "5"}});
    const DevicePtr twins[] = {
        tree.add(first, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "a", {{AC::ATTR_NAME_SLOT, "7"}}),
        tree.add(second, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "b", {{AC::ATTR_NAME_SLOT, "8"}})};
    for (const DevicePtr& twin : twins)
        twin->SetAttribute(
            Core::Attribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue("twin")));

    // Ids that give no names are dropped: "missing", "hba-1", "ctrl-3" with its slot "../3", and
    // "". "ctrl-2" is listed twice and gives slot.2 twice, "ctrl-2,inner" gives slot.5, and "twin"
    // gives slot.7 from the controller under ctrl-1.
    const std::vector<std::string> ids = {"ctrl-2",       "missing", "ctrl-1", "hba-1", "ctrl-2",
                                          "ctrl-2,inner", "ctrl-3",  "twin",   ""};
    std::vector<std::string> together;
    for (const YLMSDL_PRIVATE::SerialOutputFileNames& files : YLMSDL_PRIVATE::GetSerialOutputFileNames(ids)) {
        EXPECT_EQ(YLMSDL_PRIVATE::SerialOutputDirectory, files.directory);
        // Each entry's old file name is its file name with ".old" added, e.g. slot.2.old.
        EXPECT_EQ(files.fileName + ".old", files.oldFileName);
        together.push_back(files.fileName);
    }
    const std::vector<std::string> expected = {"slot.2", "slot.1", "slot.2", "slot.5", "slot.7"};
    EXPECT_EQ(expected, together);

    std::vector<std::string> alone;
    for (const std::string& id : ids) {
        std::string directory, fileName, oldFileName;
        if (YLMSDL_PRIVATE::GetSerialOutputFileNames(id, directory, fileName, oldFileName))
            alone.push_back(fileName);
        else
            EXPECT_EQ("", directory) << id;
    }
    EXPECT_EQ(expected, alone);
    EXPECT_TRUE(YLMSDL_PRIVATE::GetSerialOutputFileNames(std::vector<std::string>()).empty());
}

} // namespace
