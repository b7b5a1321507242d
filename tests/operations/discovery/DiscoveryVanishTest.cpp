#include "DiscoveryServer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

// A device that leaves the machine leaves the tree at the next re-enumeration; everything else
// stays the very device it was.

using DiscoveryTest::DiscoveryServer;

namespace {

typedef std::map<std::string, Core::Device*> DevicesByKey;

void collect(Core::Device& device, DevicesByKey& devices)
{
    devices[device.GetKey()] = &device;
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        collect(**it, devices);
}

DevicesByKey devicesOf(DiscoveryServer& server)
{
    DevicesByKey devices;
    collect(*server.root(), devices);
    return devices;
}

// The device or one of its ancestors has the key. Drives outside the controller family have
// keys of their own, without their parent's in front.
bool under(Core::Device* device, const std::string& top)
{
    for (; device != nullptr; device = device->GetParent().get())
        if (device->GetKey() == top)
            return true;
    return false;
}

struct VanishCase {
    const char* device;
    const char* key;
};

class DiscoveryVanish : public testing::TestWithParam<VanishCase> {};

const VanishCase VANISH_CASES[] = {
    {"c1", "AC:2602190240"},
    {"h1", "HBA:0_11_0_0"},
    {"c0/ld:1", "AC:2799974499,SV:3A5E000051564C440000000000000001"},
    {"n0", "HBA:0_129_0_0"},
};

} // namespace

// Ports are made anew at every discovery (their identity is their key, which a port has only once
// it is in the tree); every other device found again is the same object.
TEST_P(DiscoveryVanish, OnlyTheVanishedDeviceLeavesAndTheOthersKeepTheirIdentity)
{
    const VanishCase& c = GetParam();
    DiscoveryServer server("mixed");
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", server.reenumerate());
    const DevicesByKey before = devicesOf(server);
    ASSERT_EQ(1u, before.count(c.key)) << c.key;
    std::set<std::string> staying, found;
    for (const auto& entry : before)
        if (!under(entry.second, c.key))
            staying.insert(entry.first);

    server.server().vanish(c.device);
    EXPECT_EQ("", server.reenumerate());
    const DevicesByKey after = devicesOf(server);

    for (const auto& entry : after)
        found.insert(entry.first);
    EXPECT_EQ(staying, found);
    for (const std::string& key : staying) {
        const auto now = after.find(key);
        if (now != after.end() && now->second->GetAttributeString("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_PORT") {
            EXPECT_EQ(before.at(key), now->second) << key << " is another device";
        }
    }

    server.server().appear(c.device);
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ(1u, devicesOf(server).count(c.key)) << c.key << " came back";
}

INSTANTIATE_TEST_SUITE_P(Mixed, DiscoveryVanish, testing::ValuesIn(VANISH_CASES),
                         [](const testing::TestParamInfo<VanishCase>& info) {
                             std::string name = info.param.device;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
