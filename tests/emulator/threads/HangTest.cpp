/*
 * Starts an emulated server on the demo machine with one fault rule, where the controller node
 * answers BMIC opcode 0x11 with 512 bytes of 0x5A, and sends identify calls from one or more
 * threads. Each test reads the result from each caller's own buffer and low-level status, then
 * checks the server's fault registry and the kernel's open-handle count. The hang tests wait with
 * awaitHanging before sending a second call, so that the second call is known to run while the
 * first one is held.
 */
#include <gtest/gtest.h>

#include "emulator/kernel/ScriptedTarget.h"
#include "emulator/server/ScopedEmulatedServer.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/transport/SendEntryPoints.h"

#include <atomic>
#include <thread>

// Calls from several threads at once through one machine: a hang until a tag waits without the
// kernel's lock, so other callers go on, and it ends when the tag is released.
namespace {

// Sets both the size of the scripted reply and the caller's buffer, so a successful reply fills
// the buffer exactly.
const size_t IDENTIFY_SIZE = 512;

std::shared_ptr<Emu::Target> identifyAnswers(const Emu::NodeSpec& node, const Emu::Model::Machine&)
{
    auto target = std::make_shared<Emu::ScriptedTarget>();
    Emu::ScsiReply identify;
    identify.data.assign(IDENTIFY_SIZE, 0x5A);
    // Only controller nodes get the scripted answer; every other node gets a target with nothing
    // scripted.
    if (node.role == "controller")
        target->onBmic(0x11, identify);
    return target;
}

// Each instance owns its buffer and request, so each thread can check its own status and data
// after the call.
struct Identify {
    uint8_t opcode = 0x11;
    Interface::SysMod::Command::BMICRequest request{};
    std::vector<uint8_t> data = std::vector<uint8_t>(IDENTIFY_SIZE, 0);

    void send()
    {
        DeviceAddressFields fields;
        fields[DeviceAddress::FIELD_NODE] = "/dev/sg0";
        fields[DeviceAddress::FIELD_ACCESS_CODE] = "0";
        // Every call goes to this same address, so all threads share one controller and one fault
        // rule.
        fields[DeviceAddress::FIELD_ADDRESS] = "CISS:0000000000000000";
        request.opcode = opcode;
        // The 30 here is the 30000 ms that the timeout test expects on the machine's clock.
        request.timeout = 30;
        request.data = data.data();
        request.dataLength = IDENTIFY_SIZE;
        Interface::SysMod::SendBMICCommand(JoinDeviceAddress(fields), request);
    }
};

Emu::ServerOptions options(const std::string& faults)
{
    Emu::ServerOptions o;
    o.machine = "demo";
    o.faults = faults;
    o.targets = identifyAnswers;
    return o;
}

TEST(Hang, LastsUntilItsTagIsReleasedWhileOthersGoOn)
{
    // Opcode 17 is 0x11; with "nth": 1 only the first matching call is held, so the later call
    // from the main thread passes through.
    Emu::ScopedEmulatedServer server(options(R"({"bmic": {"opcode": 17}, "nth": 1, "hang": {"until": "t1"}})"));
    ASSERT_TRUE(server.started()) << server.error();
    Identify hanging;
    std::atomic<bool> returned(false);
    std::thread caller([&hanging, &returned] {
        hanging.send();
        returned = true;
    });
    // Without this wait, the main thread's call could reach the rule first and be the one that
    // hangs.
    ASSERT_TRUE(server->faults().awaitHanging("t1"));
    Identify other;
    other.send();
    EXPECT_EQ(0u, other.request.lowLevelStatus);
    EXPECT_EQ(0x5A, other.data[0]);
    // The held call must still be blocked after another call has finished.
    EXPECT_FALSE(returned);
    server->faults().release("t1");
    caller.join();
    EXPECT_EQ(0u, hanging.request.lowLevelStatus);
    EXPECT_EQ(0x5A, hanging.data[0]);
    EXPECT_EQ(0u, server->faults().hanging("t1"));
    EXPECT_EQ(0u, server->kernel().openHandles());
}

// A machine's hang until a cancel: another thread's cancel ends it; with no cancel coming the
// call answers once the request's time has gone by on the machine's clock.
TEST(Hang, UntilACallEndsAtThatCallOrAtTheRequestsTime)
{
    // Opcode 209 is 0xD1, the opcode the cancel call sends below; a hang with no tag is named
    // "#call-0".
    const char* const rule = R"({"bmic": {"opcode": 17}, "hang": {"until": {"bmic": {"opcode": 209}}}})";
    Emu::ScopedEmulatedServer server(options(rule));
    ASSERT_TRUE(server.started()) << server.error();
    Identify hanging;
    std::thread caller([&hanging] { hanging.send(); });
    ASSERT_TRUE(server->faults().awaitHanging("#call-0"));
    Identify cancel;
    cancel.opcode = 0xD1;
    cancel.send();
    caller.join();
    EXPECT_EQ(0x5A, hanging.data[0]);
    // Less than 30 s passed, so the cancel ended the hang and the timeout did not.
    EXPECT_LT(server->clock().elapsedMilliseconds(), 30000u);

    Identify alone;
    alone.send();
    EXPECT_EQ(0x5A, alone.data[0]);
    // This rule has no "nth", so this call hangs too; with no cancel it ends once the 30 s timeout
    // has passed.
    EXPECT_GE(server->clock().elapsedMilliseconds(), 30000u);
    EXPECT_EQ(0u, server->faults().hanging("#call-0"));
}

TEST(Hang, CountsStayExactUnderConcurrentCallers)
{
    // 4 threads × 10 calls give 40 matching calls, so the window of 3 calls starting at call 5 is
    // always reached, and exactly 3 calls fail with EBUSY.
    Emu::ScopedEmulatedServer server(options(R"({"bmic": {"opcode": 17}, "from": 5, "count": 3, "errno": "EBUSY"})"));
    ASSERT_TRUE(server.started()) << server.error();
    const int threads = 4, calls = 10;
    std::vector<int> busy(threads, 0);
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t)
        callers.emplace_back([t, &busy] {
            for (int i = 0; i < calls; ++i) {
                Identify identify;
                identify.send();
                // Each thread writes only its own slot, so no lock is needed.
                busy[t] += identify.request.lowLevelStatus == EBUSY;
            }
        });
    for (auto& caller : callers)
        caller.join();
    int total = 0;
    for (int count : busy)
        total += count;
    EXPECT_EQ(3, total);
    EXPECT_EQ(0u, server->kernel().openHandles());
}

} // namespace
