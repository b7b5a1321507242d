/*
 * Parameterised over CASES: each case starts a DiscoveryServer on its machine, and every step's
 * helper returns an empty string on success or failure text otherwise, which EXPECT_EQ against ""
 * prints when a step fails.
 */
#include "AssociationStaging.h"
#include "AssociationText.h"
#include "tests/operations/discovery/DeviceStaging.h"
#include "tests/operations/discovery/DiscoveryServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The associations of the bundled machines, as a re-enumeration makes them, compared with golden
// texts reviewed against the machine files; and the same links made by performing each
// association operation by name, as the Parts' per-device searches make them.

using DiscoveryTest::DiscoveryServer;

namespace {

// A name containing a dot is a file under the test data directory; other names pass through
// unchanged. For example, spares.json becomes
// QV_TEST_DATA_DIR/operations/control/machines/spares.json, while demo stays demo.
std::string machinePath(const char* machine)
{
    const std::string name = machine;
    return name.find('.') == std::string::npos ? name
                                               : std::string(QV_TEST_DATA_DIR) + "/operations/control/machines/" + name;
}

void clearAssociations(Core::Device& device)
{
    Core::OperationReturnList ignored;
    // The per-device results are discarded; the text comparison afterwards shows whether the
    // rebuild matched.
    device.ClearAssociations(ignored, true);
}

struct AssociationCase {
    const char* machine;
    const char* golden;
};

const AssociationCase CASES[] = {
    {"demo", "demo-associations.txt"},
    {"mixed", "mixed-associations.txt"},
    {"large", "large-associations.txt"},
    {"spares.json", "spares-associations.txt"},
};

class AssociationGolden : public testing::TestWithParam<AssociationCase> {};

} // namespace

TEST_P(AssociationGolden, MatchTheReviewedGoldenAndThePerDeviceSearches)
{
    const AssociationCase& c = GetParam();
    DiscoveryTest::ScopedReportDiscovery registrations;
    DiscoveryServer server(machinePath(c.machine));
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    EXPECT_EQ("", ControlTest::stageAssociationInputs(server));
    EXPECT_EQ("", server.strictProblems());
    const std::string inAPhase = ControlTest::associationText(*server.root());
    EXPECT_EQ("", DiscoveryTest::compareWithGolden(c.golden, inAPhase));

    // Clearing first means the second text comes only from the associations the by-name operations
    // make.
    clearAssociations(*server.root());
    ControlTest::associateByName(*server.root());
    EXPECT_EQ(inAPhase, ControlTest::associationText(*server.root()));
}

INSTANTIATE_TEST_SUITE_P(Machines, AssociationGolden, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<AssociationCase>& info) {
                             // The test name is the machine name up to its first dot, so
                             // spares.json runs as spares.
                             std::string name = info.param.machine;
                             return name.substr(0, name.find('.'));
                         });
