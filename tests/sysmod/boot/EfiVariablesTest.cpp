/*
 * Exercises EFI detection, EFI variable file naming, and reading, writing and deleting variables
 * as files under /sys/firmware/efi/efivars. Each variable file holds a 4-byte attribute word and
 * then the data. It also covers ReadBootRecord and WriteBootRecord, which serve only the exact
 * name "TVHRRAC", from the RaidConfig variable, and only on an EFI system. Each test works in its
 * own RootedMachine file tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/RootedMachine.h"
#include "sysmod/boot/BootRecordStore.h"
#include "sysmod/boot/EfiVariables.h"

namespace {

// The file name is the variable name, a dash and its GUID in lower case.
const char* const RAID_CONFIG = "/sys/firmware/efi/efivars/RaidConfig-e85b6529-7f4b-4691-985b-980e87cd48d8";

std::string AttributeWord(std::uint32_t attributes)
{
    // Host byte order, four bytes, as the attribute word that leads each variable file.
    return std::string(reinterpret_cast<const char*>(&attributes), sizeof attributes);
}

// Repeats 26 letters from first, so a copied range can be checked byte for byte.
std::string Pattern(std::size_t length, char first = 'a')
{
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<char>(first + i % 26));
    return bytes;
}

EfiVariable RaidConfig(std::uint8_t* data, std::int32_t length)
{
    // These GUID fields spell the GUID in RAID_CONFIG's file name.
    return EfiVariable{"RaidConfig", 0xE85B6529, 0x7F4B, 0x4691, {0x98, 0x5B, 0x98, 0x0E, 0x87, 0xCD, 0x48, 0xD8},
                       length, data, 0};
}

class EfiTest : public ::testing::Test {
protected:
    TempDirectory& tree() { return m_machine.tree(); }
    // A system table file is enough to make the machine count as EFI.
    void MakeEfi() { tree().file("/sys/firmware/efi/systab", "ACPI20=0x1\n"); }

    RootedMachine m_machine;
};

TEST_F(EfiTest, EfiIsKnownByEitherSystemTable)
{
    const struct {
        const char* table;
        bool efi;
    } cases[] = {{nullptr, false}, {"/sys/firmware/efi/systab", true}, {"/proc/efi/systab", true}};
    for (const auto& c : cases) {
        RootedMachine machine;
        if (c.table != nullptr)
            machine.tree().file(c.table, "");
        EXPECT_EQ(c.efi, Core::SysMod::IsEfiSystem()) << (c.table ? c.table : "none");
    }
}

TEST(EfiVariableName, NameAndGuidInLowerCase)
{
    EfiVariable variable = RaidConfig(nullptr, 0);
    std::string name;
    // 47 is 10 for "RaidConfig", 1 for the dash and 36 for the GUID.
    EXPECT_EQ(47, EfiVariableFileName(variable, name));
    EXPECT_EQ("RaidConfig-e85b6529-7f4b-4691-985b-980e87cd48d8", name);
    variable.name = nullptr;
    name = "kept";
    // A null name fails with -1 and leaves the output string untouched.
    EXPECT_EQ(-1, EfiVariableFileName(variable, name));
    EXPECT_EQ("kept", name);
    EXPECT_EQ(EFI_STATUS_INVALID_PARAMETER, ReadEfiVariable(&variable));
    EXPECT_EQ(EFI_STATUS_INVALID_PARAMETER, ReadEfiVariable(nullptr));
}

TEST_F(EfiTest, RaidConfigIsTheOnlyRecordAndNeedsEfi)
{
    tree().file(RAID_CONFIG, AttributeWord(7) + Pattern(40));
    unsigned char buffer[40];
    std::memset(buffer, 0x5A, sizeof buffer);
    std::int32_t length = 40;
    // Without EFI the read fails before touching the buffer.
    EXPECT_FALSE(Core::SysMod::ReadBootRecord("TVHRRAC", buffer, &length)); // no EFI yet
    EXPECT_EQ(0x5A, buffer[0]);
    MakeEfi();
    // The name match is exact and case-sensitive, and the refused writes leave the file unchanged.
    for (const char* other : {"TVHORD", "TVHIPL", "tvhrrac", "TVHRRAC2"}) {
        EXPECT_FALSE(Core::SysMod::ReadBootRecord(other, buffer, &length)) << other;
        EXPECT_FALSE(Core::SysMod::WriteBootRecord(other, buffer, &length)) << other;
    }
    EXPECT_EQ(0x5A, buffer[0]);
    EXPECT_EQ(AttributeWord(7) + Pattern(40), tree().contents(RAID_CONFIG));
}

TEST_F(EfiTest, ReadCopiesTheCallersLengthWithinTheRecord)
{
    MakeEfi();
    const struct {
        const char* name;
        std::size_t fileData;
        std::int32_t length;
        // The record is 40 bytes: longer requests copy 40, short variables are zero-padded to 40,
        // and a negative length copies nothing.
        std::size_t copied;
    } cases[] = {
        {"part", 40, 16, 16},
        {"whole", 40, 40, 40},
        {"longer variable", 96, 40, 40},
        {"longer request", 40, 60, 40},
        {"short variable", 8, 40, 40}, // the rest of the record reads as zeros
        {"negative", 40, -3, 0},
    };
    for (const auto& c : cases) {
        tree().file(RAID_CONFIG, AttributeWord(7) + Pattern(c.fileData));
        unsigned char buffer[64];
        std::memset(buffer, 0x5A, sizeof buffer);
        std::int32_t length = c.length;
        ASSERT_TRUE(Core::SysMod::ReadBootRecord("TVHRRAC", buffer, &length)) << c.name;
        // The caller's length is left as given, not replaced by the count copied.
        EXPECT_EQ(c.length, length) << c.name;
        std::string expected = Pattern(std::min<std::size_t>(c.fileData, c.copied));
        expected.resize(c.copied, '\0');
        // Bytes past the copied count keep the 0x5A fill.
        expected.append(sizeof buffer - c.copied, '\x5A');
        EXPECT_EQ(expected, std::string(reinterpret_cast<char*>(buffer), sizeof buffer)) << c.name;
    }
}

TEST_F(EfiTest, FilesShorterThanTheAttributeWordAreRefused)
{
    MakeEfi();
    // Files of 0, 2 and 3 bytes cannot hold the 4-byte attribute word.
    for (std::size_t size : {0, 2, 3}) {
        tree().file(RAID_CONFIG, std::string(size, '\x07'));
        unsigned char buffer[40] = {};
        std::int32_t length = 40;
        EXPECT_FALSE(Core::SysMod::ReadBootRecord("TVHRRAC", buffer, &length)) << size;
    }
    tree().remove(RAID_CONFIG);
    std::uint8_t data[40];
    EfiVariable variable = RaidConfig(data, 40);
    // A missing file reports NOT_FOUND.
    EXPECT_EQ(EFI_STATUS_NOT_FOUND, ReadEfiVariable(&variable));
}

TEST_F(EfiTest, ReadReportsTheAttributesAndTheBytesHeld)
{
    tree().file(RAID_CONFIG, AttributeWord(0x27) + Pattern(12));
    std::uint8_t data[40] = {};
    EfiVariable variable = RaidConfig(data, 40);
    ASSERT_EQ(EFI_STATUS_SUCCESS, ReadEfiVariable(&variable));
    // After a read, attributes hold the file's word and dataLength the 12 bytes held.
    EXPECT_EQ(0x27u, variable.attributes);
    EXPECT_EQ(12, variable.dataLength);
    variable.dataLength = 5; // room for five bytes only
    std::memset(data, 0, sizeof data);
    ASSERT_EQ(EFI_STATUS_SUCCESS, ReadEfiVariable(&variable));
    // With room for five, only five bytes are copied and data[5] keeps its zero.
    EXPECT_EQ(5, variable.dataLength);
    EXPECT_EQ(0, data[5]);
}

TEST_F(EfiTest, WriteReplacesAnExistingVariableOnly)
{
    MakeEfi();
    const std::string caller = Pattern(50, 'A');
    std::int32_t length = 8;
    // The write fails without the file and does not create it.
    EXPECT_FALSE(Core::SysMod::WriteBootRecord("TVHRRAC", caller.data(), &length));
    EXPECT_FALSE(tree().exists(RAID_CONFIG));

    const struct {
        std::int32_t length;
        std::size_t taken;
    } cases[] = {{8, 8}, {40, 40}, {50, 40}, {-1, 0}};
    for (const auto& c : cases) {
        tree().file(RAID_CONFIG, AttributeWord(7) + "old");
        length = c.length;
        ASSERT_TRUE(Core::SysMod::WriteBootRecord("TVHRRAC", caller.data(), &length)) << c.length;
        EXPECT_EQ(c.length, length);
        std::string expected = AttributeWord(7) + caller.substr(0, c.taken);
        expected.resize(44, '\0');
        EXPECT_EQ(expected, tree().contents(RAID_CONFIG)) << c.length;
    }
}

TEST_F(EfiTest, DeleteRemovesTheFile)
{
    tree().file(RAID_CONFIG, AttributeWord(7));
    EfiVariable variable = RaidConfig(nullptr, 0);
    EXPECT_EQ(EFI_STATUS_SUCCESS, DeleteEfiVariable(&variable));
    EXPECT_FALSE(tree().exists(RAID_CONFIG));
    // Deleting the now missing file gives ACCESS_DENIED, not NOT_FOUND.
    EXPECT_EQ(EFI_STATUS_ACCESS_DENIED, DeleteEfiVariable(&variable));
}

} // namespace
