/*
 * Starts four threads that each flash the same all-zero image of 40 chunks to a recording device
 * of its own, and checks that no two segment sends overlap anywhere in the process. Each device's
 * send hook raises one shared in-flight counter, records the highest value seen, yields for a
 * while and then lowers the counter. A peak of one means every transfer ran alone, while each
 * flash still succeeded and delivered all its chunks.
 */
#include "RecordingDevices.h"

#include "commands/WriteBuffer.h"
#include "common/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Enclosures flashed from several threads at once: their segment transfers must never overlap.
TEST(FlashMutexThreadTest, SegmentTransfersOfTheProcessGoOneAtATime)
{
    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    std::atomic<int> inFlight(0);
    std::atomic<int> mostInFlight(0);
    const unsigned threads = 4;
    const std::uint32_t chunk = 512;
    const std::uint32_t length = 40 * chunk;
    std::vector<std::uint8_t> image(length, 0);
    std::vector<TestSupport::RecordingScsiDevice> devices(threads);
    for (TestSupport::RecordingScsiDevice& device : devices) {
        // Every device's hook captures the same two counters, so the peak covers all threads
        // together rather than one device.
        device.onSend = [&]() {
            int now = ++inFlight;
            int most = mostInFlight.load();
            // On failure compare_exchange_weak reloads most, so the loop retries until the stored
            // peak is at least now; with a peak of 1 and now at 2, it stores 2.
            while (now > most && !mostInFlight.compare_exchange_weak(most, now)) {
            }
            // Yielding while counted as in flight widens the window in which an unserialised send
            // from another thread would push the peak above one.
            for (int i = 0; i < 200; ++i)
                std::this_thread::yield();
            --inFlight;
        };
    }
    std::vector<std::thread> workers;
    std::atomic<unsigned> succeeded(0);
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t]() {
            FlashSESFirmware flash(7, image.data(), length, chunk, 0);
            if (flash.execute(devices[t]))
                ++succeeded;
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(threads, succeeded.load());
    EXPECT_EQ(1, mostInFlight.load());
    // The 20480-byte image is 40 chunks of 512 bytes, so each device must record exactly 40 sends.
    for (const TestSupport::RecordingScsiDevice& device : devices)
        EXPECT_EQ(40u, device.sent.size());
}
