#include "DiscoveryServer.h"
#include "StagedDiscovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The hostile machine: odd strings, counts past the records that hold them, failing and vanishing
// devices. Discovery finishes with every device that can be read, the rest shows in the results,
// and nothing is read outside a reply (the sanitizers watch this test).

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::MachineOptions;

namespace {

std::vector<std::string> childKeys(Core::Device& device, const char* type)
{
    std::vector<std::string> keys;
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        if ((*it)->GetAttributeString("ATTR_NAME_TYPE") == type)
            keys.push_back((*it)->GetKey());
    return keys;
}

} // namespace

TEST(DiscoveryHostile, EverythingReadableIsFoundAndFailuresAreReported)
{
    DiscoveryServer server(MachineOptions{"hostile", "", true});
    ASSERT_TRUE(server.started()) << server.error();
    std::string failures = server.reenumerate();
    failures += DiscoveryTest::stageControllers(server);
    EXPECT_EQ("", DiscoveryTest::compareWithGolden("hostile-failures.txt", failures));

    const std::string controllerKey = "AC:2024363426";
    Common::shared_ptr<Core::Device> controller = server.find(controllerKey);
    ASSERT_TRUE(controller);
    // 200 internal and 255 external ports reported: eight of each group.
    std::vector<std::string> ports = childKeys(*controller, "ATTR_VALUE_TYPE_PORT");
    EXPECT_EQ(16u, ports.size());
    EXPECT_TRUE(server.find(controllerKey + ",Port:15"));
    // A key list far beyond the eight records: the records of the reply, equal keys merged.
    EXPECT_EQ((std::vector<std::string>{controllerKey + ",LK:<&>\"'%s%n]]>", controllerKey + ",LK:Q",
                                        controllerKey + ",LK:" + std::string(28, 'L'), controllerKey + ",LK:"}),
              childKeys(*controller, "ATTR_VALUE_TYPE_LICENSE_KEY"));
    // 300 phys reported: the 256 the tables hold.
    Common::shared_ptr<Core::Device> drive0 = server.find(controllerKey + ",PD:0");
    ASSERT_TRUE(drive0);
    EXPECT_EQ(256u, childKeys(*drive0, "ATTR_VALUE_TYPE_PHY").size());
    EXPECT_TRUE(server.find(controllerKey + ",PD:0,PY:255"));
    Common::shared_ptr<Core::Device> drive2 = server.find(controllerKey + ",PD:2");
    ASSERT_TRUE(drive2);
    EXPECT_TRUE(childKeys(*drive2, "ATTR_VALUE_TYPE_PHY").empty());
}
