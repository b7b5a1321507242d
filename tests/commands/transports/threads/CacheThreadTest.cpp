/*
 * Runs three reader threads against the reply cache while a fourth thread keeps invalidating the
 * controller's entry and switching its cache off and on. It counts any read that failed or
 * returned other bytes. Each reader sends its own BMIC opcode, 0x30 plus its index, scripted with
 * a distinct pattern. A reply that crosses between opcodes therefore shows up as wrong data.
 */
#include <gtest/gtest.h>

#include "commands/transports/CommandCache.h"
#include "tests/commands/transports/CommandMachine.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace TransportTest;

// Reads from several threads while another switches the cache and empties the entry: every
// read gets the controller's reply, whether it came from the store or the controller.
TEST(CacheThreadTest, ReadsAndSettingsFromSeveralThreads)
{
    CommandMachine machine;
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
                Interface::SysMod::Command::BMICRequest request = {};
                request.opcode = static_cast<std::uint8_t>(0x30 + reader);
                request.data = data.data();
                request.dataLength = 512;
                // The read goes straight through CommandCache::sendBMIC with the parsed controller
                // address. A failed send counts as wrong, just like mismatched data.
                if (!CommandCache::sendBMIC(ParsedDeviceAddress(controllerRecord()), request, false, false) || data != pattern(512, reader))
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
    // Readers are joined before stop is set, so the toggling thread runs through all 300 reads. It
    // was added last, so it is threads.back().
    for (unsigned reader = 0; reader < readers; ++reader)
        threads[reader].join();
    stop = true;
    threads.back().join();
    EXPECT_EQ(0u, wrong.load());
}
