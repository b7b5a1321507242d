#include "ModelledMachine.h"
#include "StageCommands.h"

#include "sysmod/discovery/LogicalDeviceEnumeration.h"

#include <gtest/gtest.h>

namespace {

using namespace StageCommands;

// Everything discovery and the first report send on a bundled machine: the adapters, the
// devices and logical drives behind each controller with every controller command about them,
// the enclosure processors' pages, the external controllers' identification, the fabric behind
// each CSMI adapter with an INQUIRY to each end device, and every adapter's volumes.
void runStage(ModelledMachine& m)
{
    const Adapters adapters = discoverAdapters();
    for (const std::string& controller : adapters.controllers) {
        PhysicalDeviceMap devices;
        DiscoverUnmaskedPhysicalDevices(controller, devices);
        Common::list<std::string> external;
        Common::map<unsigned short, std::string> local;
        Interface::SysMod::Discovery::DiscoverCISSLogicalDevices(controller, external, local);
        sendControllerCommands(controller, devices, local);
        for (const std::string& sep : devices[6])
            sendSepCommands(sep);
        for (const std::string& x : devices[7])
            expectAnswered(SysmodSend::scsiRead(x, {0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}, 157), "external " + x);
        classifyVolumes(controller);
    }
    for (const std::string& hba : adapters.csmiHbas) {
        PhysicalDeviceMap fabric;
        DiscoverUnmaskedPhysicalDevices(hba, fabric);
        for (unsigned short code : {0, 1, 6})
            for (const std::string& device : fabric[code]) {
                expectAnswered(SysmodSend::scsiRead(device, {0x12, 0, 0, 0, 0x60, 0}, 96), "inquiry " + device);
                expectAnswered(SysmodSend::scsiRead(device, {0x12, 1, 0x80, 0, 0xFF, 0}, 255), "serial " + device);
            }
        classifyVolumes(hba);
    }
    for (const auto* list : {&adapters.nvmeDevices, &adapters.otherAdapters})
        for (const std::string& adapter : *list)
            classifyVolumes(adapter);
    EXPECT_EQ("", m.strictProblems());
}

TEST(BundledMachines, EveryRequestOfDiscoveryAndTheFirstReportIsAnsweredFromTheModels)
{
    for (const char* name : {"demo", "mixed", "large"}) {
        SCOPED_TRACE(name);
        ModelledMachine m(name);
        ASSERT_TRUE(m.ok()) << m.error();
        runStage(m);
    }
}

} // namespace

namespace {

// The check above sees what the models leave unanswered: a command no model knows shows up.
TEST(BundledMachines, ARequestNoModelAnswersIsReportedByStrictMode)
{
    ModelledMachine m("demo");
    ASSERT_TRUE(m.ok()) << m.error();
    const Adapters adapters = discoverAdapters();
    ASSERT_FALSE(adapters.controllers.empty());
    const SysmodSend::Outcome out = SysmodSend::bmicNoData(*adapters.controllers.begin(), 0xEC);
    EXPECT_TRUE(out.sent);
    EXPECT_EQ(4, out.commandStatus);
    EXPECT_NE(std::string::npos, m.strictProblems().find("bmic.opcode=EC"));
}

} // namespace
