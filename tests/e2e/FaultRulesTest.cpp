#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "EmulatedRun.h"
#include "report/library/ArchiveSupport.h"

// The KRU report over a machine whose device fails one of the commands its diagnostic visit
// sends: the run still writes a whole archive that validates, and the device's section shows
// the failed command's status where the structure would have stood.
namespace EndToEnd {
namespace {

using Json = nlohmann::json;

// Where the rule starts failing the command.
enum From {
    VISITS_SENDING, // its last sending in a clean run, the visit's: discovery comes first
    EVERY_SENDING,  // discovery's sending too, whose reply the visit would take from the cache
    OWN_SENDING,    // as VISITS_SENDING, counted among the node's: a rule naming the controller
                    // matches the commands to the drives behind it as well
};

struct FailedCommand {
    const char* name;
    const char* machine;
    const char* node;      // the node the command goes through, as the command log names it
    const char* logNeedle; // what marks the command in the log's line
    const char* address;   // what marks the device addressed in the log's line, "" for any
    const char* rule;      // the fault rule's match, as the machine file writes it
    From from;
    const char* deviceId;  // the device's id in the report
    const char* structure; // its section's structure that the failure replaces
};

const char* const DEMO_CONTROLLER = "AC:1825904017";
const char* const MIXED_AAC_CONTROLLER = "AC:2602190240";
const char* const MIXED_TAPE = "AC:2799974499,TD:4";

// The identify records of the controller and of the tape are the ones discovery read: the
// visits take them from the reply cache, and failing them fails discovery, so they have no row.
const FailedCommand FailedCommands[] = {
    {"ControllerCacheConfig", "demo", "/dev/sg0", "\"bmic.opcode\":\"C1\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0xC1"}})", EVERY_SENDING, DEMO_CONTROLLER, "Cache Config Status"},
    {"ControllerParameters", "demo", "/dev/sg0", "\"bmic.opcode\":\"64\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x64"}})", EVERY_SENDING, DEMO_CONTROLLER, "Controller Parameters"},
    {"ControllerMaintenance", "demo", "/dev/sg0", "\"bmic.opcode\":\"17\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x17"}})", VISITS_SENDING, DEMO_CONTROLLER, "Maintenance Operation"},
    {"ControllerMNPStatus", "demo", "/dev/sg0", "\"bmic.opcode\":\"72\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x72"}})", EVERY_SENDING, DEMO_CONTROLLER, "MNP Status"},
    {"ControllerSubsystem", "demo", "/dev/sg0", "\"bmic.opcode\":\"66\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x66"}})", EVERY_SENDING, DEMO_CONTROLLER, "SubSystem Parameters"},
    {"ControllerSurface", "demo", "/dev/sg0", "\"bmic.opcode\":\"70\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x70"}})", EVERY_SENDING, DEMO_CONTROLLER, "Surface Status"},
    {"ControllerExpansion", "demo", "/dev/sg0", "\"bmic.opcode\":\"59\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x59"}})", EVERY_SENDING, DEMO_CONTROLLER, "Sense Expansion Ability"},
    {"ControllerSerialPage", "demo", "/dev/sg0", "\"cdb\":\"120180", "lun:0000000000000000",
     R"({"device": "c0", "scsi": {"cdb0": "0x12", "page": "0x80"}})", OWN_SENDING, DEMO_CONTROLLER,
     "VPD Page 80 - Serial Number"},
    {"ControllerIdentificationPage", "demo", "/dev/sg0", "\"cdb\":\"120183", "",
     R"({"device": "c0", "scsi": {"cdb0": "0x12", "page": "0x83"}})", EVERY_SENDING, DEMO_CONTROLLER,
     "VPD Page 83 - Array Information"},
    {"ControllerNvram", "demo", "/dev/sg0", "\"bmic.opcode\":\"43\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x43"}})", VISITS_SENDING, DEMO_CONTROLLER, "Controller NVRAM"},
    {"ControllerKeyRecords", "demo", "/dev/sg0", "\"bmic.opcode\":\"73\"", "",
     R"({"device": "c0", "bmic": {"opcode": "0x73"}})", VISITS_SENDING, DEMO_CONTROLLER, "License Key Records"},
    {"OtherRouteCacheConfig", "mixed", "/dev/aac0", "\"bmic.opcode\":\"C1\"", "",
     R"({"device": "c1", "bmic": {"opcode": "0xC1"}})", EVERY_SENDING, MIXED_AAC_CONTROLLER, "Cache Config Status"},
    {"OtherRouteNvram", "mixed", "/dev/aac0", "\"bmic.opcode\":\"43\"", "",
     R"({"device": "c1", "bmic": {"opcode": "0x43"}})", VISITS_SENDING, MIXED_AAC_CONTROLLER, "Controller NVRAM"},
    {"TapeSerialPage", "mixed", "/dev/tciss/c0d0", "\"cdb\":\"120180", "lun:0000000000000401",
     R"({"device": "ct1", "scsi": {"cdb0": "0x12", "page": "0x80"}})", VISITS_SENDING, MIXED_TAPE,
     "VPD Page 80 - Serial Number"},
    {"TapeIdentificationPage", "mixed", "/dev/tciss/c0d0", "\"cdb\":\"120183", "lun:0000000000000401",
     R"({"device": "ct1", "scsi": {"cdb0": "0x12", "page": "0x83"}})", VISITS_SENDING, MIXED_TAPE,
     "VPD Page 83 - Array Information"},
};

// The place of the command's last call to the device among the calls the rule counts: those
// to the device, or for OWN_SENDING all through the node.
unsigned LastCall(const std::string& log, const FailedCommand& c)
{
    std::istringstream lines(log);
    std::string line;
    unsigned counted = 0;
    unsigned last = 0;
    while (std::getline(lines, line)) {
        if (line.find("\"node\":\"" + std::string(c.node) + "\"") == std::string::npos ||
            line.find(c.logNeedle) == std::string::npos)
            continue;
        const bool addressed = line.find(c.address) != std::string::npos;
        if (addressed || c.from == OWN_SENDING)
            ++counted;
        if (addressed)
            last = counted;
    }
    return last;
}

// The device's element of the report, "" when the report has none.
std::string DeviceSection(const std::string& xml, const std::string& id)
{
    const std::string::size_type start = xml.find("<Device deviceType=\"");
    for (std::string::size_type at = start; at != std::string::npos; at = xml.find("<Device ", at + 1)) {
        const std::string::size_type end = xml.find('>', at);
        if (xml.substr(at, end - at).find(" id=\"" + id + "\"") == std::string::npos)
            continue;
        return xml.substr(at, xml.find("</Device>", end) - at);
    }
    return "";
}

class FaultRulesTest : public testing::TestWithParam<FailedCommand> {
protected:
    void SetUp() override
    {
        if (MachineFile(GetParam().machine).empty())
            GTEST_SKIP() << "the machine " << GetParam().machine << " is not bundled";
    }
};

TEST_P(FaultRulesTest, FailedVisitCommandLeavesAValidArchiveWithTheStatusInItsSection)
{
    const FailedCommand& c = GetParam();
    EmulatedRun clean(c.machine);
    const RunResult cleanRun = clean.run({"-kru", "-f", "r.zip"});
    ASSERT_EQ("", Misbehaviour(cleanRun));
    const unsigned sent = LastCall(clean.commandLog(), c);
    ASSERT_GT(sent, 0u) << "the visit does not send the command";

    Json machine = Json::parse(readFile(MachineFile(c.machine)));
    Json rule = Json::parse(c.rule);
    rule["from"] = c.from == EVERY_SENDING ? 1 : sent; // from on: a retried command fails as well
    rule["errno"] = "EIO";
    machine["faults"].push_back(rule);
    ScratchFolder files;
    const std::string machineFile = files.file("machine.json");
    writeFile(machineFile, machine.dump(2));

    EmulatedRun failing(machineFile);
    const RunResult made = failing.run({"-kru", "-f", "r.zip"});
    ASSERT_EQ("", Misbehaviour(made));
    EXPECT_EQ(0, made.exitCode) << made.out << made.err;
    const RunResult validation = failing.run({"-val", "-f", "r.zip", "-v"});
    EXPECT_EQ(0, validation.exitCode) << validation.out;

    const LibraryTest::Members members = LibraryTest::readMembers(failing.folder().file("r.zip"));
    ASSERT_GE(members.size(), 3u);
    ASSERT_EQ("KRUReport.xml", members[2].first);
    const std::string section = DeviceSection(members[2].second, c.deviceId);
    ASSERT_NE("", section) << c.deviceId;
    const std::string structure = "<MetaStructure id=\"" + std::string(c.structure) + "\">";
    const std::string::size_type at = section.find(structure);
    ASSERT_NE(std::string::npos, at) << structure << "\n" << section;
    const std::string::size_type first = section.find('<', at + structure.size());
    EXPECT_EQ(first, section.find("<MetaProperty id=\"Low Level Status\"", at)) << section.substr(at, 400);
    EXPECT_NE(std::string::npos, section.find("value=\"0x00000005\"", at)) << section.substr(at, 400);
}

INSTANTIATE_TEST_SUITE_P(Visits, FaultRulesTest, testing::ValuesIn(FailedCommands),
                         [](const testing::TestParamInfo<FailedCommand>& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
