/*
 * Exercises BootOrder, which finds the "$IPL" marker in a 64 KiB BIOS image read through the
 * machine's /dev/mem at 0xF0000, builds its IPL table from the 16-byte entries after it, and keeps
 * 16 position bytes that name entries in boot order. BiosImage writes such images, Memory maps one
 * into the rooted machine, and Entries flattens SystemIplTable for comparison. BootOrder is called
 * only through static functions, so its state outlives a test; the fixture resets it before and
 * after each one, and the loop test resets it per case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/RootedMachine.h"
#include "sysmod/boot/BootOrder.h"

namespace {

using Core::SysMod::BootOrder;

// Physical address the BIOS image is mapped at.
const std::uint64_t BIOS = 0xF0000;

// A 64 KiB BIOS image with the IPL table at the given offset.
class BiosImage {
public:
    // Entries are written from four bytes past the marker, where the table begins.
    explicit BiosImage(std::size_t tableAt) : m_bytes(0x10000, 0), m_next(tableAt)
    {
        std::memcpy(&m_bytes[tableAt], "$IPL", 4);
        m_next += 4;
    }

    // One 16-byte entry whose description sits at textAt.
    BiosImage& entry(std::uint16_t type, std::uint8_t location10, std::uint8_t location11, std::uint16_t textAt,
                     const std::string& text)
    {
        // Entry layout: little-endian type in bytes 0-1, little-endian description offset in bytes
        // 8-9, and the two location bytes in 10 and 11; the rest keep the zero fill.
        std::uint8_t* raw = &m_bytes[m_next];
        raw[0] = static_cast<std::uint8_t>(type);
        raw[1] = static_cast<std::uint8_t>(type >> 8);
        raw[8] = static_cast<std::uint8_t>(textAt);
        raw[9] = static_cast<std::uint8_t>(textAt >> 8);
        raw[10] = location10;
        raw[11] = location11;
        // No terminator is written; the text ends where the image's zero fill starts, or at the
        // image end.
        std::memcpy(&m_bytes[textAt], text.data(), text.size());
        // No bounds check: callers keep the entries and texts inside the 64 KiB image.
        m_next += 16;
        return *this;
    }

    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_next;
};

struct Entry {
    std::uint16_t type;
    std::uint8_t location, bits, low;
    std::string typeText, description;
};

std::vector<Entry> Entries()
{
    std::vector<Entry> entries;
    // The table is keyed, and entries come out in key order.
    for (const auto& item : BootOrder::SystemIplTable()) {
        const auto& e = item.second;
        entries.push_back({e.deviceType, e.locationByte, e.locationBits, e.lowLocationBits, e.typeText, e.description});
    }
    return entries;
}

bool operator==(const Entry& a, const Entry& b)
{
    return a.type == b.type && a.location == b.location && a.bits == b.bits && a.low == b.low &&
           a.typeText == b.typeText && a.description == b.description;
}

class BootOrderTest : public ::testing::Test {
protected:
    // Reset before and after so state loaded by one test never reaches another.
    void SetUp() override { BootOrder::Reset(); }
    void TearDown() override { BootOrder::Reset(); }

    void Memory(const std::vector<std::uint8_t>& image) { m_machine.node("/dev/mem", Emu::NodeKind::Memory)->memoryAt(BIOS, image); }

    std::vector<std::string> Order()
    {
        // Copied into a std::vector so gtest can compare and print the order.
        Common::list<std::string> order;
        BootOrder::GetBootDeviceOrder(order);
        return std::vector<std::string>(order.begin(), order.end());
    }

    RootedMachine m_machine;
};

TEST_F(BootOrderTest, EntriesComeFromTheTableAfterTheMarker)
{
    BiosImage image(0x1234);
    image.entry(2, 0xAB, 0x11, 0x2000, "Hard drive C:")
        .entry(0x80, 0x07, 0x22, 0x2010, "Network")
        .entry(0x0110, 0x00, 0x33, 0x2020, "Array controller")
        .entry(0x07, 0x00, 0x44, 0x2040, "Odd");
    Memory(image.bytes());
    BootOrder::LoadBootDevices();
    // The location is expected from byte 11 of each entry, not byte 10; an unknown type such as
    // 0x07 keeps its description but gets empty type text.
    const std::vector<Entry> expected = {
        {2, 0x11, 0x15, 0x3, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD", "Hard drive C:"},
        {0x80, 0x22, 0x00, 0x3, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE", "Network"},
        {0x0110, 0x33, 0x00, 0x0, "ATTR_VALUE_BOOT_DEVICE_ORDER_TVXCONTROLLER", "Array controller"},
        {0x07, 0x44, 0x00, 0x0, "", "Odd"},
    };
    EXPECT_EQ(expected, Entries());
    // The initial positions FF 00 ... 00 name entry 0 fifteen times.
    EXPECT_EQ(std::vector<std::string>(15, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"), Order());
}

TEST_F(BootOrderTest, AZeroTypeWordEndsTheTable)
{
    BiosImage image(0x100);
    // The zero type of the second entry ends the table, so "Floppy" behind it is never read.
    image.entry(3, 0, 0, 0x300, "CD").entry(0, 0, 0, 0x310, "none").entry(1, 0, 0, 0x320, "Floppy");
    Memory(image.bytes());
    BootOrder::LoadSystemIplTable();
    ASSERT_EQ(1u, Entries().size());
    EXPECT_EQ("ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM", Entries()[0].typeText);
}

TEST_F(BootOrderTest, ImagesWithoutAWholeTableGiveNoEntries)
{
    const struct {
        const char* name;
        std::size_t markerAt; // 0: no marker
        bool memory;
    } cases[] = {
        {"no memory", 0x100, false},
        {"no marker", 0, true},
        {"fewer than 16 bytes after the marker", 0x10000 - 4 - 15, true},
        {"marker cut by the image end", 0x10000 - 3, true},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        BootOrder::Reset();
        // Filled with 0x01 so no type word is zero; an empty result can only come from the memory,
        // marker or length checks.
        std::vector<std::uint8_t> image(0x10000, 0x01); // every word non-zero
        if (c.markerAt != 0)
            std::memcpy(&image[c.markerAt], "$IPL", std::min<std::size_t>(4, 0x10000 - c.markerAt));
        if (c.memory)
            machine.node("/dev/mem", Emu::NodeKind::Memory)->memoryAt(BIOS, image);
        BootOrder::LoadSystemIplTable();
        EXPECT_TRUE(Entries().empty()) << c.name;
    }
}

TEST_F(BootOrderTest, DescriptionsStopAtTheImageEnd)
{
    BiosImage image(0x10);
    // The description starts four bytes before the image end with no terminator after it, and must
    // still read as "ABCD".
    image.entry(2, 0, 0, 0xFFFC, "ABCD");
    Memory(image.bytes());
    BootOrder::LoadSystemIplTable();
    ASSERT_EQ(1u, Entries().size());
    EXPECT_EQ("ABCD", Entries()[0].description);
}

TEST_F(BootOrderTest, MovesKeepPositionsWithinTheTable)
{
    BiosImage image(0x10);
    image.entry(2, 0, 0, 0x300, "a").entry(3, 0, 0, 0x310, "b").entry(6, 0, 0, 0x320, "c");
    Memory(image.bytes());
    BootOrder::LoadBootDevices();
    // Positions has 16 slots, so index 16 is already out of range.
    BootOrder::MoveIplEntryToFront(16); // out of range: nothing moves
    BootOrder::MoveIplEntryToFront(200);
    EXPECT_EQ(0xFF, BootOrder::Positions()[0]);
    // Moving position 3 to the front shifts positions 0 to 2 back one: FF 00 00 00 becomes 00 FF
    // 00 00.
    BootOrder::MoveIplEntryToFront(3);
    const std::uint8_t expected[16] = {0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, BootOrder::Positions(), 16));
}

TEST_F(BootOrderTest, TheFirstBootDeviceCannotBeSavedWithoutTheRecord)
{
    BiosImage image(0x10);
    image.entry(2, 0, 0, 0x300, "a");
    Memory(image.bytes());
    // Both fail: no boot record can be read or saved here, even for the HD type that is in the IPL
    // table.
    EXPECT_FALSE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_HD"));
    EXPECT_FALSE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_USB"));
}

TEST_F(BootOrderTest, AnEmptyTableAnswersWithAnEmptyEntry)
{
    // Looking up an entry on an empty table leaves one entry in it, keyed 0xFFFFFFFF, with empty
    // type text.
    EXPECT_EQ("", std::string(BootOrder::GetIplEntry(3).typeText));
    EXPECT_EQ(1u, BootOrder::SystemIplTable().size());
    EXPECT_EQ(0xFFFFFFFFu, BootOrder::SystemIplTable().begin()->first);
}

} // namespace
