#include "operations/discovery/CsmiEnclosures.h"
#include "schema/HostBusAdapter.h"
#include "sysmod/requests/DeviceAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The SAS topology behind a CSMI adapter, rebuilt from hand-written device records.

namespace {

std::string record(const char* kind, const std::string& address, const std::string& parent)
{
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_SYSFS_PATH] = "/sys/devices/pci0000:00/0000:0a:00.0";
    fields[DeviceAddress::FIELD_KIND] = kind;
    fields[DeviceAddress::FIELD_ACCESS_CODE] = "2";
    fields[DeviceAddress::FIELD_ADDRESS] = address;
    fields[DeviceAddress::FIELD_PARENT_ADDRESS] = parent;
    return JoinDeviceAddress(fields);
}

const std::string ADAPTER = "CSMI:0:0000000000000000";
const std::string X0 = "CSMI:0:3A5E0000000000C0", X1 = "CSMI:1:3A5E0000000000D0";

std::vector<std::string> keysOf(const Common::map<std::string, Common::list<std::string> >& lists)
{
    std::vector<std::string> keys;
    for (Common::map<std::string, Common::list<std::string> >::const_iterator it = lists.begin(); it != lists.end(); ++it)
        keys.push_back(it->first);
    return keys;
}

} // namespace

TEST(CsmiTopology, DevicesAreFiledUnderTheExpanderTheyHangOff)
{
    Common::list<std::string> records;
    records.push_back(record("PHYSICAL_DRIVE", "CSMI:0:3A5E0000000000E1", X0));
    records.push_back(record("PHYSICAL_DRIVE", "CSMI:2:3A5E000000000111", ADAPTER)); // on the adapter: no enclosure
    records.push_back(record("TAPE_DRIVE", "CSMI:0:3A5E000000000121", X0));          // tapes are no enclosure's
    records.push_back(record("SEP", "CSMI:0:3A5E000000000130", X1));
    records.push_back(record("EXPANDER", X0, ADAPTER));
    records.push_back(record("EXPANDER", X1, X0));
    const Operations::CsmiTopology topology = Operations::csmiTopology(records.begin(), records.end());

    EXPECT_EQ((std::vector<std::string>{"003A5E0000000000C0", "013A5E0000000000D0"}), keysOf(topology.attached));
    EXPECT_EQ(2u, topology.attached.find("003A5E0000000000C0")->second.size()); // the drive and the expander itself
    EXPECT_EQ(2u, topology.attached.find("013A5E0000000000D0")->second.size()); // the SEP and the expander itself
    EXPECT_EQ((std::vector<std::string>{"000000000000000000", "003A5E0000000000C0"}), keysOf(topology.childExpanders));
}

// Records that name each expander as the other's parent make a loop; each expander is walked
// once and the walk ends.
TEST(CsmiTopology, ALoopedCablingEnds)
{
    Common::list<std::string> records;
    records.push_back(record("EXPANDER", X0, ADAPTER));
    records.push_back(record("EXPANDER", X1, X0));
    records.push_back(record("EXPANDER", X0, X1));
    records.push_back(record("PHYSICAL_DRIVE", "CSMI:0:3A5E0000000000E1", X1));
    const Operations::CsmiTopology topology = Operations::csmiTopology(records.begin(), records.end());
    ASSERT_EQ(1u, topology.childExpanders.find("013A5E0000000000D0")->second.size());

    Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter("adapter"));
    Operations::discoverCSMIEnclosures(*adapter, topology);
    EXPECT_EQ(adapter->ChildrenBegin(), adapter->ChildrenEnd()); // no SEP, no enclosure
}
