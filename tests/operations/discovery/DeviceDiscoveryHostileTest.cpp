#include "DeviceStaging.h"
#include "DiscoveryServer.h"

#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/ReadSEPInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Device and enclosure discovery on the hostile machine: counts past the tables that hold them,
// paths numbered past the eight, drive maps past their replies, two enclosures whose identifiers
// run together, expanders cabled in a loop, one of 255 phys, and a sub-component record longer
// than its area. Discovery finishes with what can be read; the sanitizers watch for the rest.

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::MachineOptions;

namespace {

const std::string CONTROLLER = "AC:2024363426";
const std::string ENCLOSURE = CONTROLLER + ",SE:X100";
const std::string LOOPED_ADAPTER = "HBA:0_53_0_0";
const std::string ENCLOSURE_PREFIX = LOOPED_ADAPTER + ",SE:";

std::vector<std::string> childKeys(Core::Device& device)
{
    std::vector<std::string> keys;
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        keys.push_back((*it)->GetKey());
    std::sort(keys.begin(), keys.end());
    return keys;
}

class DeviceDiscoveryHostile : public testing::Test {
protected:
    DeviceDiscoveryHostile() : server(MachineOptions{"hostile", "", true}) {}

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        DiscoveryTest::discoverDevices(server);
    }

    std::string attribute(const std::string& key, const char* name)
    {
        Common::shared_ptr<Core::Device> device = server.find(key);
        return device ? device->GetAttributeString(name) : "<no " + key + ">";
    }

    // The looped adapter's enclosure of the given box. Its key carries an expander address
    // that the machine derives from the device's place in the file, so it is found by box.
    Common::shared_ptr<Core::Device> loopedEnclosure(const std::string& box)
    {
        Common::shared_ptr<Core::Device> adapter = server.find(LOOPED_ADAPTER);
        if (!adapter)
            return Common::shared_ptr<Core::Device>();
        for (Core::DeviceList::iterator it = adapter->ChildrenBegin(); it != adapter->ChildrenEnd(); ++it)
            if ((*it)->GetKey().compare(0, ENCLOSURE_PREFIX.size(), ENCLOSURE_PREFIX) == 0
                && (*it)->GetAttributeString("ATTR_NAME_BOX") == box)
                return *it;
        return Common::shared_ptr<Core::Device>();
    }

    DiscoveryServer server;
    DiscoveryTest::ScopedReportDiscovery operations;
};

} // namespace

// Two boxes whose serial numbers and bus digits give one identifier make one enclosure: each
// box's cage, SEP and expander stay with it, and its statuses are the worse of the two boxes.
TEST_F(DeviceDiscoveryHostile, BoxesOfOneIdentifierMakeOneEnclosureWithTheWorseStatuses)
{
    Common::shared_ptr<Core::Device> enclosure = server.find(ENCLOSURE);
    ASSERT_TRUE(enclosure);
    EXPECT_EQ((std::vector<std::string>{CONTROLLER + ",DC:001I", CONTROLLER + ",DC:1001I", CONTROLLER + ",E:7",
                                        CONTROLLER + ",S:6"}),
              childKeys(*enclosure));
    EXPECT_EQ("ATTR_VALUE_FAN_STATUS_FAILURE", attribute(ENCLOSURE, "ATTR_NAME_FAN_STATUS"));
    EXPECT_EQ("ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", attribute(ENCLOSURE, "ATTR_NAME_POWER_SUPPLY_STATUS"));
    EXPECT_EQ("ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION", attribute(ENCLOSURE, "ATTR_NAME_TEMPERATURE_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_CRITICAL", attribute(ENCLOSURE, "ATTR_NAME_STATUS"));
    // 200 SEPs counted: only the 16 type entries are looked at.
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE", attribute(ENCLOSURE, "ATTR_NAME_BACKPLANE_PIC_PRESENT"));
}

// Active path numbers 200 and 8 name no path: no active path is published.
TEST_F(DeviceDiscoveryHostile, PathNumbersPastTheEightNameNoPath)
{
    for (const std::string& key : {CONTROLLER + ",S:6", CONTROLLER + ",E:7"}) {
        Common::shared_ptr<Core::Device> device = server.find(key);
        ASSERT_TRUE(device) << key;
        EXPECT_FALSE(device->HasAttribute("ATTR_NAME_ACTIVE_PATH_PORT")) << key;
        EXPECT_FALSE(device->HasAttribute("ATTR_NAME_ACTIVE_PATH_BOX")) << key;
    }
}

// Drive maps whose extended forms lie past their replies read as empty: the drives present are
// not known and the bus maps name no drive, so the data drives of the logical drives sit under
// the controller, the tape too, and the cages hold nothing.
TEST_F(DeviceDiscoveryHostile, DriveMapsPastTheirRepliesNameNoDrive)
{
    EXPECT_TRUE(server.find(CONTROLLER + ",PD:0"));
    EXPECT_TRUE(server.find(CONTROLLER + ",PD:2"));
    EXPECT_FALSE(server.find(CONTROLLER + ",PD:3"));
    EXPECT_TRUE(server.find(CONTROLLER + ",TD:5"));
    Common::shared_ptr<Core::Device> cage = server.find(CONTROLLER + ",DC:001I");
    ASSERT_TRUE(cage);
    EXPECT_TRUE(childKeys(*cage).empty());
}

// Expanders cabled in a loop are walked once each: the two with a SEP make their enclosures,
// at depths 1 and 2.
TEST_F(DeviceDiscoveryHostile, ALoopOfExpandersEnds)
{
    Common::shared_ptr<Core::Device> adapter = server.find(LOOPED_ADAPTER);
    ASSERT_TRUE(adapter);
    std::vector<std::string> enclosures;
    for (const std::string& key : childKeys(*adapter))
        if (key.compare(0, ENCLOSURE_PREFIX.size(), ENCLOSURE_PREFIX) == 0)
            enclosures.push_back(key);
    EXPECT_EQ(2u, enclosures.size());
    EXPECT_TRUE(loopedEnclosure("1"));
    EXPECT_TRUE(loopedEnclosure("2"));
}

// A record whose length runs past its area ends the pass; the read still succeeds.
TEST_F(DeviceDiscoveryHostile, RecordsPastTheirAreaEndTheRead)
{
    Common::shared_ptr<Core::Device> enclosure = loopedEnclosure("1");
    ASSERT_TRUE(enclosure);
    Common::shared_ptr<Core::Device> sep = *enclosure->ChildrenBegin();
    const Core::OperationReturn result =
        sep->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSEPInfo()));
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    EXPECT_FALSE(sep->HasAttribute("ATTR_NAME_IO_MODULE_SERIAL_NUMBER"));
    EXPECT_FALSE(sep->HasAttribute("ATTR_NAME_BACKPLANE_1_BOARD_SERIAL_NUMBER"));
}
