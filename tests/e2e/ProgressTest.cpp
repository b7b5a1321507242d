#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "EmulatedRun.h"

// A verbose report shows its device walk: every command takes its device's time on the
// machine's virtual clock, so the polls of the program's main thread see the walk advance while
// the report's thread works, as on a server.
namespace EndToEnd {
namespace {

struct DevicePoll {
    unsigned device;
    unsigned count;
};

// The "Processing Device N of M" rewrites of a run's console output, in order.
std::vector<DevicePoll> DevicePolls(const std::string& out)
{
    static const std::regex processing("Processing Device ([0-9]+) of ([0-9]+) \\.{1,5} *");
    std::vector<DevicePoll> polls;
    for (std::string::size_type start = out.find('\r'); start != std::string::npos; start = out.find('\r', start + 1)) {
        const std::string::size_type end = out.find_first_of("\r\n", start + 1);
        const std::string rewrite = out.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        std::smatch numbers;
        if (std::regex_match(rewrite, numbers, processing))
            polls.push_back({static_cast<unsigned>(std::stoul(numbers[1])), static_cast<unsigned>(std::stoul(numbers[2]))});
    }
    return polls;
}

// The devices the polls of the walk named (discovery's polls name none), or what is wrong with
// them: within the walk the count stays and the device never goes back.
std::string WalkProblems(const std::vector<DevicePoll>& polls, std::set<unsigned>& devices)
{
    const DevicePoll* previous = nullptr;
    for (const DevicePoll& poll : polls) {
        if (poll.device == 0 && devices.empty())
            continue;
        if (poll.device == 0 || poll.device > poll.count)
            return "device " + std::to_string(poll.device) + " of " + std::to_string(poll.count);
        if (previous != nullptr && (poll.count != previous->count || poll.device < previous->device))
            return "device " + std::to_string(poll.device) + " of " + std::to_string(poll.count) + " after " +
                   std::to_string(previous->device) + " of " + std::to_string(previous->count);
        devices.insert(poll.device);
        previous = &poll;
    }
    return "";
}

struct WalkCase {
    const char* machine;
    unsigned devicesShown; // at least
};

class BundledWalk : public testing::TestWithParam<WalkCase> {};

// The bundled machines at their commands' usual time: the controller's own diagnostics take most
// of demo's walk, while mixed's walk goes by many of its devices.
TEST_P(BundledWalk, TheWalkShowsAndGoesForward)
{
    EmulatedRun emulated(GetParam().machine);
    const RunResult result = emulated.run({"-kru", "-f", "r.zip", "-v"});
    ASSERT_EQ("", Misbehaviour(result));
    EXPECT_EQ(0, result.exitCode);
    std::set<unsigned> devices;
    EXPECT_EQ("", WalkProblems(DevicePolls(result.out), devices));
    EXPECT_LE(GetParam().devicesShown, devices.size()) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Machines, BundledWalk, testing::Values(WalkCase{"demo", 1}, WalkCase{"mixed", 2}),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.machine); });

// Commands as slow as a busy server's: the polls follow the walk from device to device.
TEST(SlowCommands, ThePollsFollowTheWalk)
{
    ScratchFolder machines;
    std::string demo = readFile(MachineFile("demo"));
    demo.insert(demo.find('{') + 1, "\"commandMs\": {\"default\": 200}, ");
    writeFile(machines.file("slow-demo.json"), demo);
    EmulatedRun emulated(machines.file("slow-demo.json"));
    const RunResult result = emulated.run({"-kru", "-f", "r.zip", "-v"});
    ASSERT_EQ("", Misbehaviour(result));
    EXPECT_EQ(0, result.exitCode);
    std::set<unsigned> devices;
    EXPECT_EQ("", WalkProblems(DevicePolls(result.out), devices));
    EXPECT_LE(3u, devices.size()) << result.out;
}

} // namespace
} // namespace EndToEnd
