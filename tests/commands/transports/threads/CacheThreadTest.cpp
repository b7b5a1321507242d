#include <gtest/gtest.h>

#include "commands/transports/CommandCache.h"
#include "sysmod/requests/TransportRoute.h"
#include "tests/commands/transports/CommandMachine.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace TransportTest;

namespace {

using Interface::SysMod::Command::BMICRequest;

// Reader `reader` sends its read; true when it came back clean.
typedef std::function<bool(unsigned reader, BMICRequest& request)> Send;

// Three readers, 100 reads each, while another thread switches the cache and empties the
// entry: the number of reads that failed or did not get the controller's reply.
unsigned wrongReadsWhileSwitching(CommandMachine& machine, const Send& send)
{
    const unsigned readers = 3;
    for (unsigned opcode = 0; opcode < readers; ++opcode)
        machine.controller->onBmic(static_cast<std::uint8_t>(0x30 + opcode), dataReply(pattern(512, opcode)));
    machine.cacheOn();
    std::atomic<unsigned> wrong(0);
    std::atomic<bool> stop(false);
    std::vector<std::thread> threads;
    for (unsigned reader = 0; reader < readers; ++reader) {
        threads.emplace_back([&, reader] {
            for (int round = 0; round < 100; ++round) {
                Bytes data(512, 0);
                BMICRequest request = {};
                request.opcode = static_cast<std::uint8_t>(0x30 + reader);
                request.data = data.data();
                request.dataLength = 512;
                if (!send(reader, request) || data != pattern(512, reader))
                    ++wrong;
            }
        });
    }
    threads.emplace_back([&] {
        while (!stop) {
            CommandCache::invalidateDevice(controllerRecord());
            CommandCache::setDeviceEnabledIfChanged(controllerRecord(), false);
            CommandCache::setDeviceEnabledIfChanged(controllerRecord(), true);
            std::this_thread::yield();
        }
    });
    for (unsigned reader = 0; reader < readers; ++reader)
        threads[reader].join();
    stop = true;
    threads.back().join();
    return wrong.load();
}

// Every read gets the controller's reply, whether it came from the store or the controller.
TEST(CacheThreadTest, ReadsAndSettingsFromSeveralThreads)
{
    CommandMachine machine;
    EXPECT_EQ(0u, wrongReadsWhileSwitching(machine, [](unsigned, BMICRequest& request) {
                  return CommandCache::sendBMIC(ParsedDeviceAddress(controllerRecord()), request, false, false);
              }));
}

// The same through the installed route, each reader in a cache mode of its own and all with the
// one parsed record that a controller's clones share.
TEST(CacheThreadTest, RouteSendsInEveryCacheModeFromSeveralThreads)
{
    CommandMachine machine;
    const CacheMode modes[] = {CacheMode::USE, CacheMode::LOOK_UP_ONLY, CacheMode::BYPASS};
    const ParsedDeviceAddress address(controllerRecord());
    TransportRoute* route = TransportRoute::current();
    ASSERT_NE(nullptr, route);
    EXPECT_EQ(0u, wrongReadsWhileSwitching(machine, [&](unsigned reader, BMICRequest& request) {
                  return route->sendBMIC(address, request, modes[reader]).deliveredCleanly();
              }));
}

} // namespace
