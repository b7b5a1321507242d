/*
 * Checks three things about the emulated server: its JSON-lines command log, how its options are
 * read from environment variables, and its virtual clock. The log test sends two identifies under
 * a rule that delays only the second match. It reads the file back after the server's scope has
 * ended and checks the order of the entries, their fields and the virtual millisecond stamped on
 * each. The environment test sets the QVYLM_EMU_ variables and then removes them, so later tests
 * in the process start without them.
 */
#include <gtest/gtest.h>

#include "ServerSupport.h"
#include "sysmod/transport/SendEntryPoints.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using namespace Emu;

// Parses each line of the file as a JSON document of its own. A missing file gives an empty
// vector, and a line that isn't JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> readLines(const std::string& path)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(CommandLog, EveryCallAndEveryFiringIsAJsonLineWithItsVirtualTime)
{
    // TMPDIR is used when it is set, else /tmp; the file is removed at the end of the test.
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qvemu-log.jsonl";
    // The rule matches BMIC opcode 17, the 0x11 sent below, and fires only on its second match: it
    // adds 40 virtual milliseconds and tags its entry slow.
    ServerOptions o = ServerSupport::options("demo", R"({"bmic": {"opcode": 17}, "nth": 2, "delay": 40, "tag": "slow"})");
    o.logPath = path;
    unsigned commandMs = 0;
    {
        ScopedEmulatedServer server(o);
        ASSERT_TRUE(server.started()) << server.error();
        // Read while the server is running: the command time the machine gives the controller
        // node, which the stamps below are built from.
        commandMs = server->machine().commandTimes.of("controller");
        for (int i = 0; i < 2; ++i) {
            Interface::SysMod::Command::BMICRequest request{};
            std::vector<uint8_t> data(512);
            request.opcode = 0x11;
            request.timeout = 30;
            request.data = data.data();
            request.dataLength = 512;
            // Each send opens the node, issues the ioctl and closes the node, giving the three
            // entries per call expected below.
            Interface::SysMod::SendBMICCommand(ServerSupport::controllerRecord("/dev/sg0"), request);
        }
    }
    const std::vector<nlohmann::json> lines = readLines(path);
    std::vector<std::string> ops;
    // A firing has no op field, so a line with a fault key is named fault; it comes between the
    // second open and that open's ioctl.
    for (const auto& line : lines)
        ops.push_back(line.contains("fault") ? "fault" : line["op"].get<std::string>());
    EXPECT_EQ((std::vector<std::string>{"open", "ioctl", "close", "open", "fault", "ioctl", "close"}), ops);
    EXPECT_EQ("/dev/sg0", lines[1]["node"]);
    // Fields are logged as hex text without a prefix, so opcode 0x11 reads 11.
    EXPECT_EQ("11", lines[1]["fields"]["bmic.opcode"]);
    EXPECT_FALSE(lines[1]["unhandled"].get<bool>());
    EXPECT_EQ("delay", lines[4]["action"]);
    EXPECT_EQ("slow", lines[4]["tag"]);
    // Each identify takes the controller's command time; the second is delayed as well.
    EXPECT_EQ(0u, lines[0]["ms"].get<unsigned>());
    // The second open is stamped with the first command's time only, because opens and closes take
    // none.
    EXPECT_EQ(commandMs, lines[3]["ms"].get<unsigned>());
    // For example, with a command time of 5 the second ioctl is stamped 2 * 5 + 40 = 50.
    EXPECT_EQ(2 * commandMs + 40u, lines[5]["ms"].get<unsigned>());
    std::remove(path.c_str());
}

TEST(ServerOptions, ComeFromTheEnvironment)
{
    // The third argument, 1, overwrites any value already set.
    setenv("QVYLM_EMU_MACHINE", "demo", 1);
    setenv("QVYLM_EMU_FAULTS", "[]", 1);
    setenv("QVYLM_EMU_LOG", "/tmp/x.jsonl", 1);
    setenv("QVYLM_EMU_ROOT", "/tmp/root", 1);
    setenv("QVYLM_EMU_TIME", "2025-01-02T03:04:05Z", 1);
    ServerOptions options;
    std::string error;
    EXPECT_TRUE(serverOptionsFromEnvironment(options, error)) << error;
    EXPECT_EQ("demo", options.machine);
    EXPECT_EQ("[]", options.faults);
    EXPECT_EQ("/tmp/x.jsonl", options.logPath);
    EXPECT_EQ("/tmp/root", options.root);
    // The time text arrives parsed into seconds, held in an optional.
    EXPECT_EQ(1735787045, *options.start);
    // A time that doesn't parse makes the whole read fail, with the message checked next.
    setenv("QVYLM_EMU_TIME", "yesterday", 1);
    EXPECT_FALSE(serverOptionsFromEnvironment(options, error));
    EXPECT_EQ("QVYLM_EMU_TIME: expected a UTC time such as \"2024-05-01T10:00:00Z\"", error);
    unsetenv("QVYLM_EMU_MACHINE");
    // The time variable still holds the bad value, yet the machine's message is the one reported.
    EXPECT_FALSE(serverOptionsFromEnvironment(options, error));
    EXPECT_EQ("QVYLM_EMU_MACHINE names no machine", error);
    // Removed so that later tests in the same process see none of them.
    for (const char* name : {"QVYLM_EMU_FAULTS", "QVYLM_EMU_LOG", "QVYLM_EMU_ROOT", "QVYLM_EMU_TIME"})
        unsetenv(name);
}

TEST(VirtualTime, StartsAtTheMachinesStartAndSleepsMoveIt)
{
    ScopedEmulatedServer server(ServerSupport::options("demo"));
    ASSERT_TRUE(server.started()) << server.error();
    // The emulated clock starts at the demo machine's start time, not at the host's time.
    EXPECT_EQ(1714557600, Common::Clock::current().now());
    // Sleeping through Common::Clock moves only virtual time: 122000 ms adds 122 to now() and
    // 122000 to the server's elapsed count.
    Common::Clock::current().sleepMilliseconds(122000);
    EXPECT_EQ(1714557722, Common::Clock::current().now());
    EXPECT_EQ(122000u, server->clock().elapsedMilliseconds());
}

} // namespace
