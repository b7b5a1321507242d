/*
 * Exercises SystemRomInterface and BootUtils against a fake agent library that is copied into an
 * emulated root and reached through a fixed link. The fixture installs the library, opens its own
 * handle through the same link and resolves the fake's control entries. Those entries let each
 * case preset records, force reported lengths or failing opens, and read back what was written or
 * which request form was used. SetUp and TearDown unload the singleton, so no case inherits a
 * loaded library. The cases cover the version-dependent request form, libraries that must be
 * refused, the EFI exclusion, length handling on reads and the text-to-bytes rules of writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/RootedMachine.h"
#include "sysmod/boot/BootUtils.h"
#include "sysmod/boot/SystemRomInterface.h"

namespace {

const char* const LINK = "/usr/lib/libqvkrmintrfc.so";

// The fake library's control entries, reached through the same loaded copy the program uses.
struct AgentControl {
    void (*reset)();
    void (*setRecord)(const char*, const unsigned char*, int, int);
    void (*forceReportedLength)(int, int);
    int (*writtenRecord)(const char*, unsigned char*);
    void (*failOpen)(int);
    int (*openHandles)();
    int (*requestCount)();
    int (*lastBlockSize)();
};

// Looks the symbol up in the opened library and casts it to the entry's pointer type; a missing
// symbol fails with its name in the message.
template <typename F>
void Resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(Platform::current().libs.symbol(library, name));
    ASSERT_NE(nullptr, reinterpret_cast<void*>(function)) << name;
}

class RomInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { SystemRomInterface::instance().Unload(); }

    // Cases also call this by hand between rows; clearing m_library makes a second call skip the
    // close.
    void TearDown() override
    {
        if (m_library != nullptr)
            Platform::current().libs.close(m_library);
        m_library = nullptr;
        SystemRomInterface::instance().Unload();
    }

    // The built library under a versioned name, and the link the program loads.
    void Install(const char* built, const std::string& versionedName)
    {
        // The library lives under a versioned file name, and LINK points at it by relative name,
        // so the version is visible only through the link's target.
        m_machine.tree().copy(built, "/usr/lib/" + versionedName).link(LINK, versionedName);
        m_library = Platform::current().libs.open(LINK);
        ASSERT_NE(nullptr, m_library);
        Resolve(m_library, "qvFakeAgentReset", agent.reset);
        Resolve(m_library, "qvFakeAgentSetRecord", agent.setRecord);
        Resolve(m_library, "qvFakeAgentForceReportedLength", agent.forceReportedLength);
        Resolve(m_library, "qvFakeAgentWrittenRecord", agent.writtenRecord);
        Resolve(m_library, "qvFakeAgentFailOpen", agent.failOpen);
        Resolve(m_library, "qvFakeAgentOpenHandles", agent.openHandles);
        Resolve(m_library, "qvFakeAgentRequestCount", agent.requestCount);
        Resolve(m_library, "qvFakeAgentLastBlockSize", agent.lastBlockSize);
        // Clears whatever the fake kept from an earlier case.
        agent.reset();
    }

    void SetRecord(const char* name, const std::string& data, bool reportLength)
    {
        agent.setRecord(name, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
                        reportLength);
    }

    SystemRomInterface& rom() { return SystemRomInterface::instance(); }

    RootedMachine m_machine;
    void* m_library = nullptr;
    AgentControl agent = {};
};

// A 4.0 library is asked with a block size of 520, while a 2.9 library built for three arguments
// is asked in the form without one, which lastBlockSize reports as -1.
TEST_F(RomInterfaceTest, VersionFromTheLinkChoosesTheRequestForm)
{
    const struct {
        const char* built;
        const char* versioned;
        int major, minor;
        int blockSize; // -1: the form without it
    } cases[] = {
        {QV_AGENT_LIBRARY, "libqvkrmintrfc.so.4.0", 4, 0, 520},
        {QV_AGENT_LIBRARY_THREE_ARGUMENTS, "libqvkrmintrfc.so.2.9", 2, 9, -1},
    };
    for (const auto& c : cases) {
        // Closing the handle and removing /usr/lib drops the previous case's versioned file, so
        // only the new link and file remain.
        TearDown();
        m_machine.tree().remove("/usr/lib");
        Install(c.built, c.versioned);
        // No explicit load comes before the version queries: the availability check leaves the
        // library loaded.
        ASSERT_TRUE(Core::SysMod::BootUtils::IsRomInterfaceAvailable()) << c.versioned;
        EXPECT_EQ(c.major, rom().MajorVersion());
        EXPECT_EQ(c.minor, rom().MinorVersion());
        SetRecord("TVHORD", "abc", true);
        unsigned char buffer[256] = {};
        std::int32_t length = 0;
        ASSERT_TRUE(rom().ReadRecord("TVHORD", buffer, &length)) << c.versioned;
        EXPECT_EQ(c.blockSize, agent.lastBlockSize()) << c.versioned;
        EXPECT_EQ(3, length);
        EXPECT_EQ(0, std::memcmp(buffer, "abc", 3));
        EXPECT_EQ(0, agent.openHandles());
    }
}

// Each layout must be refused on two calls in a row and must leave nothing loaded: a regular file
// at the link path, a link whose target name does not fit the pattern, and a library without the
// close entry.
TEST_F(RomInterfaceTest, UnusableLibrariesAreNotAvailable)
{
    const struct {
        const char* name;
        const char* built;
        const char* versioned; // null: a regular file where the link should be
    } cases[] = {
        {"plain file", QV_AGENT_LIBRARY, nullptr},
        {"name off the pattern", QV_AGENT_LIBRARY, "libother.so.4.0"},
        {"missing close entry", QV_AGENT_LIBRARY_WITHOUT_CLOSE, "libqvkrmintrfc.so.4.0"},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        if (c.versioned == nullptr)
            machine.tree().copy(c.built, LINK);
        else
            machine.tree().copy(c.built, std::string("/usr/lib/") + c.versioned).link(LINK, c.versioned);
        EXPECT_FALSE(Core::SysMod::BootUtils::IsRomInterfaceAvailable()) << c.name;
        EXPECT_FALSE(Core::SysMod::BootUtils::IsRomInterfaceAvailable()) << c.name;
        EXPECT_FALSE(rom().IsLoaded()) << c.name;
    }
    RootedMachine empty;
    EXPECT_FALSE(LoadRomInterfaceLibrary());
}

// A present /sys/firmware/efi/systab vetoes loading even with a usable library installed.
TEST_F(RomInterfaceTest, NeverLoadedOnAnEfiSystem)
{
    Install(QV_AGENT_LIBRARY, "libqvkrmintrfc.so.4.0");
    m_machine.tree().file("/sys/firmware/efi/systab", "");
    EXPECT_FALSE(Core::SysMod::BootUtils::IsRomInterfaceAvailable());
    EXPECT_FALSE(rom().IsLoaded());
}

TEST_F(RomInterfaceTest, ReadLengthComesFromTheLibraryOrFromTwoReads)
{
    Install(QV_AGENT_LIBRARY, "libqvkrmintrfc.so.4.0");
    ASSERT_TRUE(LoadRomInterfaceLibrary());
    const std::string forty(40, 'r');
    // When the library reports no length, the length comes from two reads. Worked: asked 16
    // returns 16; asked 300 is cut to 256, and the 40-byte record then gives 40; a forced 1000 is
    // cut to 256; a forced -6 gives 0.
    const struct {
        const char* name;
        std::string data;
        bool reportLength;
        bool forced;
        int forcedLength;
        std::int32_t asked;
        std::int32_t expected;
    } cases[] = {
        {"reported", std::string(12, 'q'), true, false, 0, 0, 12},
        {"compared", forty, false, false, 0, 0, 40},  // both reads cover 40 bytes only
        {"asked", forty, false, false, 0, 16, 16},    // the record is cut at the length asked
        {"too long", forty, false, false, 0, 300, 40}, // 300 asks for 256
        {"hostile", forty, false, true, 1000, 0, 256}, // a reported length past the record area
        {"negative", forty, false, true, -6, 0, 0},
    };
    for (const auto& c : cases) {
        SetRecord(c.name, c.data, c.reportLength);
        agent.forceReportedLength(c.forced, c.forcedLength);
        unsigned char buffer[256];
        std::memset(buffer, 0xEE, sizeof buffer);
        std::int32_t length = c.asked;
        ASSERT_TRUE(rom().ReadRecord(c.name, buffer, &length)) << c.name;
        EXPECT_EQ(c.expected, length) << c.name;
        // Only the bytes that both the record and the returned length cover are compared: 16 for
        // asked, 40 for hostile, none for negative.
        const std::size_t held = std::min<std::size_t>(c.data.size(), static_cast<std::size_t>(length));
        EXPECT_EQ(0, std::memcmp(buffer, c.data.data(), held)) << c.name;
    }
    // Forcing is switched off so the fake's state does not carry over.
    agent.forceReportedLength(false, 0);
    EXPECT_EQ(0, agent.openHandles());
}

// An unknown record fails and still closes its handle; with opens forced to fail, both a read and
// a write of an existing record fail.
TEST_F(RomInterfaceTest, FailedRequestsReadNothing)
{
    Install(QV_AGENT_LIBRARY, "libqvkrmintrfc.so.4.0");
    ASSERT_TRUE(LoadRomInterfaceLibrary());
    unsigned char buffer[256] = {};
    std::int32_t length = 0;
    EXPECT_FALSE(rom().ReadRecord("NOSUCH", buffer, &length));
    EXPECT_EQ(0, agent.openHandles());
    agent.failOpen(1);
    SetRecord("TVHORD", "abc", true);
    EXPECT_FALSE(rom().ReadRecord("TVHORD", buffer, &length));
    EXPECT_FALSE(rom().WriteRecord("TVHORD", buffer, &length));
}

// With a 0x prefix the text is taken as pairs of hexadecimal digits; otherwise its characters are
// copied. The count written is the length asked, up to 256, with zeros past the text: "long" with
// 400 writes four letters and then 252 zeros.
TEST_F(RomInterfaceTest, WritesStayWithinTheRecordArea)
{
    Install(QV_AGENT_LIBRARY, "libqvkrmintrfc.so.4.0");
    ASSERT_TRUE(LoadRomInterfaceLibrary());
    // The record has to exist, because a write first reads it, as the NOSUCH case confirms.
    SetRecord("TVHORD", "x", true);
    const struct {
        std::string text;
        std::int32_t length;
        std::string written;
    } cases[] = {
        {"0x414243", 3, "ABC"},
        {"0x41004243", 3, "ABC"},           // a pair of value 0 is dropped
        {"0x414", 2, "A\x04"},              // a last single digit stands alone
        {"plain", 5, "plain"},
        {"ab", 8, std::string("ab\0\0\0\0\0\0", 8)}, // never read past the text
        {"long", 400, std::string("long") + std::string(252, '\0')},
    };
    for (const auto& c : cases) {
        std::int32_t length = c.length;
        ASSERT_TRUE(rom().WriteRecordText("TVHORD", c.text, &length)) << c.text;
        unsigned char written[256];
        const int count = agent.writtenRecord("TVHORD", written);
        EXPECT_EQ(c.written, std::string(reinterpret_cast<char*>(written), static_cast<std::size_t>(count))) << c.text;
    }
    std::int32_t length = 3;
    EXPECT_FALSE(rom().WriteRecordText("NOSUCH", "abc", &length)); // the record must be readable
}

} // namespace
