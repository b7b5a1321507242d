#include "ModelledMachine.h"
#include "SysmodSend.h"
#include "TestMachines.h"

#include "emulator/machine/Derivation.h"
#include "sysmod/PhysicalDeviceDiscovery.h"
#include "sysmod/StorageAdapterIterator.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <thread>

namespace {

using SysmodSend::Outcome;

const uint32_t NOTIFY_TARGET = 0x00018001;

uint32_t le(const std::vector<uint8_t>& b, size_t at, size_t width)
{
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
    return v;
}

uint64_t be(const std::vector<uint8_t>& b, size_t at, size_t width)
{
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v = v << 8 | b.at(at + i);
    return v;
}

std::string controllerRecord()
{
    Common::list<std::string> controllers, csmi, nvme, other;
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    Interface::SysMod::Discovery::DiscoverStorageAdapters(controllers, csmi, nvme, other, predicate);
    return controllers.empty() ? std::string() : *controllers.begin();
}

// One notify-on-event reply read at the offsets the console monitor reads: class at 4, subclass
// at 6, detail at 8, the text from 74 up to its NUL.
struct Event {
    uint16_t eventClass, subclass, detail;
    std::string text;
};

Event event(const Outcome& out)
{
    Event e{static_cast<uint16_t>(le(out.data, 4, 2)), static_cast<uint16_t>(le(out.data, 6, 2)),
            static_cast<uint16_t>(le(out.data, 8, 2)), ""};
    for (size_t i = 74; i < 154 && out.data[i] != 0; ++i)
        e.text += static_cast<char>(out.data[i]);
    return e;
}

Event notify(const std::string& controller)
{
    return event(SysmodSend::bmicRead(controller, 0xD0, NOTIFY_TARGET, 0, 512));
}

std::vector<std::string> drain(const std::string& controller)
{
    std::vector<std::string> texts;
    for (Event e = notify(controller); e.eventClass == 11 && texts.size() < 100; e = notify(controller))
        texts.push_back(e.text);
    return texts;
}

// A console write as the console monitor sends it: text, CR, LF, NUL in 512 bytes, and the
// length + 3 least significant byte first in CDB bytes 7-8.
Outcome consoleCommand(const std::string& controller, const std::string& text)
{
    std::vector<uint8_t> data(512, 0);
    const std::string line = text + "\r\n";
    std::copy(line.begin(), line.end(), data.begin());
    const uint16_t length = static_cast<uint16_t>(text.size() + 3);
    return SysmodSend::bmicWrite(controller, 0x6A, data, static_cast<uint16_t>(length >> 8 | length << 8));
}

void awaitWaitingNotify(Emu::ControllerConsole& console)
{
    while (console.waiting() == 0)
        std::this_thread::yield();
}

TEST(ControllerConsole, QueuedOutputComesOutInOrderAndAnEmptyQueueSaysNoEvents)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = controllerRecord();
    EXPECT_TRUE(consoleCommand(controller, "show version").sent);
    EXPECT_TRUE(consoleCommand(controller, "no such thing").sent);
    const std::vector<std::string> expected = {"Controller ready\n", "Firmware 1.50\n", "Build 0001\n",
                                               "Invalid command: no such thing\n"};
    EXPECT_EQ(expected, drain(controller));
    const Event idle = notify(controller);
    EXPECT_EQ(0, idle.eventClass + idle.subclass + idle.detail);
    const std::vector<std::string> commands = {"show version", "no such thing"};
    EXPECT_EQ(commands, m.models().controller("c0")->console().commands());
    EXPECT_EQ("", m.strictProblems());
}

TEST(ControllerConsole, AWaitingNotifyIsReleasedFromAnotherThread)
{
    const struct {
        const char* name;
        bool byCancel;
        uint16_t eventClass;
        const char* text;
    } cases[] = {{"a cancel ends the wait with no event", true, 0, ""},
                 {"console output ends the wait with its first line", false, 11, "Firmware 1.50\n"}};
    for (const auto& c : cases) {
        ModelledMachine m(TestMachines::oneController());
        ASSERT_TRUE(m.ok()) << m.error();
        const std::string controller = controllerRecord();
        drain(controller);
        Emu::ControllerConsole& console = m.models().controller("c0")->console();
        console.waitForEvents(true);
        Event released{};
        std::thread monitor([&] { released = notify(controller); });
        awaitWaitingNotify(console);
        if (c.byCancel)
            EXPECT_TRUE(SysmodSend::bmicNoData(controller, 0xD1).sent) << c.name;
        else
            EXPECT_TRUE(consoleCommand(controller, "show version").sent) << c.name;
        monitor.join();
        EXPECT_EQ(c.eventClass, released.eventClass) << c.name;
        EXPECT_EQ(c.text, released.text) << c.name;
        EXPECT_EQ("", m.strictProblems()) << c.name;
    }
}

TEST(ControllerLogs, ALogReadsAsItsSizeThenInChunksOfAtMost16KiB)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = controllerRecord();
    const struct {
        uint8_t selector;
        const char* content;
    } logs[] = {{0, ""}, {1, "gen:40000"}, {2, "gen:100"}};
    for (const auto& log : logs) {
        const Outcome size = SysmodSend::bmicRead(controller, 0x77, 0, log.selector, 4);
        ASSERT_TRUE(size.sent);
        const uint32_t total = le(size.data, 0, 4);
        std::vector<uint8_t> read;
        for (uint32_t offset = 0; offset < total;) {
            const uint32_t chunk = total - offset < 16384 ? total - offset : 16384;
            const Outcome part = SysmodSend::bmicRead(controller, 0x77, offset, static_cast<uint16_t>(log.selector | 0x100), chunk);
            ASSERT_TRUE(part.sent);
            ASSERT_EQ(0, part.scsiStatus);
            read.insert(read.end(), part.data.begin(), part.data.end());
            offset += chunk;
        }
        EXPECT_EQ(Emu::Derive::contentBytes(log.content), read) << int(log.selector);
    }
    EXPECT_EQ("", m.strictProblems());
}

TEST(ReservedInformation, TheAreaReadsBackThroughTheDriveWithItsHeaderSerialAndEvents)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const std::string controller = controllerRecord();
    PhysicalDeviceMap devices;
    DiscoverUnmaskedPhysicalDevices(controller, devices);
    const std::string drive = *devices[0].begin();
    const unsigned number = static_cast<unsigned>(std::stoul(SysmodSend::fields(drive)[19]));
    const Outcome identify = SysmodSend::bmicRead(controller, 0x15, number << 24, 0, 2560);
    const uint64_t start = le(identify.data, 130, 4) | static_cast<uint64_t>(le(identify.data, 134, 4)) << 32;
    const uint32_t blocks = le(identify.data, 138, 4);
    ASSERT_EQ(0u, blocks % 8);
    std::vector<uint8_t> area;
    for (uint32_t done = 0; done < blocks; done += 8) {
        const uint64_t lba = start + done;
        const Outcome part = SysmodSend::scsiRead(drive, {0x28, 0, uint8_t(lba >> 24), uint8_t(lba >> 16), uint8_t(lba >> 8),
                                                          uint8_t(lba), 0, 0, 8, 0}, 4096);
        ASSERT_EQ(0, part.scsiStatus);
        area.insert(area.end(), part.data.begin(), part.data.end());
    }
    ASSERT_EQ(blocks * 512u, area.size());
    EXPECT_EQ("QVRA_RIS", std::string(area.begin() + 8, area.begin() + 16));
    const uint32_t length = static_cast<uint32_t>(be(area, 24, 4));
    ASSERT_LE(length, area.size());
    EXPECT_EQ(be(area, 4, 4), crc32(0L, area.data() + 8, length - 8));
    EXPECT_EQ("QVC0001", std::string(reinterpret_cast<const char*>(&area[4192])));
    EXPECT_EQ(2u, be(area, 8224, 2));
    EXPECT_EQ(0u, be(area, 8226, 2));
    EXPECT_EQ(5u, be(area, 8228, 2));                 // the first event's class
    EXPECT_EQ(0x07E8041Eu, be(area, 8228 + 28, 4));  // 2024-04-30
    EXPECT_EQ(8u * 3600 + 5, be(area, 8228 + 32, 4));
    EXPECT_EQ(1u, be(area, 8228 + 44, 2));            // the second event's class
    EXPECT_EQ("", m.strictProblems());
}

} // namespace
