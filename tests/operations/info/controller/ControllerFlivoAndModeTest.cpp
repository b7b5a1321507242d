/*
 * Drives the SSD caching section of publishControllerFeatures and all of publishControllerMode
 * through a ScopedScript transport that answers chosen opcodes and records each command sent.
 * FlivoRun patches the caching flags and version into the identify reply and scripts the 0xC1
 * cache RAM reply. ModeRun picks an identify fixture, patches it, and either scripts the 0x64
 * parameters reply with one NVRAM byte or leaves it unanswered. Each run builds a fresh controller
 * and copies out its attributes and sent list.
 */
#include "ControllerInfoSupport.h"

#include "identity/CapabilityMask.h"
#include "operations/info/ControllerBuilders.h"
#include "structures/payloads/LogicalUnitCachePayloads.h"

// The SSD caching section of the feature builder and the controller-mode builder, with their
// commands answered by a scripted transport.

using namespace ControllerInfoTest;

namespace {

// The fields are set before run(), which fills texts and sent; validLength defaults to 39, which
// is 11 + 4 * 7, the end of the fourth algorithm entry.
struct FlivoRun {
    FlivoRun(std::uint8_t flags, std::uint8_t version, std::uint16_t validLength = 39)
        : flags(flags), version(version), validLength(validLength)
    {
    }

    std::uint8_t flags;
    std::uint8_t version;
    std::uint16_t validLength;
    Texts texts;
    std::vector<std::string> sent;

    FlivoRun& run()
    {
        ScopedScript script;
        // Cache RAM reply: the valid length in bytes 0-1, 4096 (memory used) at 3 and 65536
        // (memory available) at 7, then 7-byte algorithm entries from offset 11.
        std::vector<Patch> ram = {{0, validLength, 2}, {3, 4096, 4}, {7, 65536, 4}};
        for (unsigned k = 0; k < 4; ++k)
            ram.push_back({11 + 7 * k, 0x0605040302010000ull + (k + 1) * 0x0101, 7});
        // Only opcode 0xC1 to target 3 << 16 with index low byte 1 is answered; the route records
        // it as C1/30000.
        script->answer(0xC1, 3u << 16, zeros<_LU_CACHE_RAM_INFO>(ram), 1);
        TestController controller;
        Operations::publishControllerFeatures(
            *controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", "newer-firmware",
                                                     {{118 + 6, flags, 1}, {118 + 7, version, 1}}));
        texts = textsOf(*controller);
        sent = script->sent();
        return *this;
    }
};

} // namespace

TEST(ControllerFlivoTest, SupportVersionAndRaidLevels)
{
    // 0x9F and 0x1F differ only in bit 7, which these runs show as ENABLED TRUE and then FALSE;
    // the versions also differ, 1 then 2.
    FlivoRun first(0x9F, 1);
    first.run();
    EXPECT_EQ("ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE", valueOf(first.texts, "ATTR_NAME_SSD_CACHING_SUPPORTED"));
    EXPECT_EQ("ATTR_VALUE_SSD_CACHING_ENABLED_TRUE", valueOf(first.texts, "ATTR_NAME_SSD_CACHING_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE", valueOf(first.texts, "ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED"));
    EXPECT_EQ("1", valueOf(first.texts, "ATTR_NAME_SSD_CACHING_VERSION"));
    EXPECT_EQ((std::vector<std::string>{"C1/30000"}), first.sent);

    FlivoRun second(0x1F, 2);
    second.run();
    EXPECT_EQ("ATTR_VALUE_SSD_CACHING_ENABLED_FALSE", valueOf(second.texts, "ATTR_NAME_SSD_CACHING_ENABLED"));
    for (const char* name : {"ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED", "ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED",
                             "ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED", "ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED"})
        EXPECT_EQ("ATTR_VALUE_" + std::string(name).substr(10) + "_TRUE", valueOf(second.texts, name));

    // The cleared switch holds for the rest of this test. C1 is never sent, SUPPORTED is FALSE and
    // no version is published, yet ENABLED still follows bit 7 of 0x81.
    Interface::StorageMod::ScopedCapabilitySwitch off(Interface::StorageMod::GlobalCapabilityMaskClass::m_FlivoSupport, false);
    FlivoRun vetoed(0x81, 2);
    vetoed.run();
    EXPECT_EQ("ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE", valueOf(vetoed.texts, "ATTR_NAME_SSD_CACHING_SUPPORTED"));
    EXPECT_EQ("ATTR_VALUE_SSD_CACHING_ENABLED_TRUE", valueOf(vetoed.texts, "ATTR_NAME_SSD_CACHING_ENABLED"));
    EXPECT_EQ(ABSENT, valueOf(vetoed.texts, "ATTR_NAME_SSD_CACHING_VERSION"));
    EXPECT_TRUE(vetoed.sent.empty());
}

// Algorithm entries count by the valid length; no more than four are ever read.
TEST(ControllerFlivoTest, AlgorithmEntriesFollowTheValidLength)
{
    // In these cases, 15 bytes or fewer give no entry, 16 give one, 23 give two, 30 and 36 give
    // three and 39 gives four; even 0xFFFF stops at four.
    const struct {
        std::uint16_t length;
        unsigned entries;
    } cases[] = {{39, 4}, {36, 3}, {30, 3}, {23, 2}, {16, 1}, {15, 0}, {9, 0}, {0, 0}, {0xFFFF, 4}};
    const char* const types[] = {"ATTR_NAME_SSD_CACHING_ALGO0_TYPE", "ATTR_NAME_SSD_CACHING_ALGO1_TYPE",
                                 "ATTR_NAME_SSD_CACHING_ALGO2_TYPE", "ATTR_NAME_SSD_CACHING_ALGO3_TYPE"};
    for (const auto& c : cases) {
        FlivoRun run(0x01, 2, c.length);
        run.run();
        // The memory rows do not depend on the valid length; they are published even when it is 0.
        EXPECT_EQ("65536", valueOf(run.texts, "ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE")) << c.length;
        EXPECT_EQ("4096", valueOf(run.texts, "ATTR_NAME_SSD_CACHING_MEMORY_USED")) << c.length;
        for (unsigned k = 0; k < 4; ++k)
            EXPECT_EQ(k < c.entries ? std::to_string(k + 1) : ABSENT, valueOf(run.texts, types[k])) << c.length << " " << k;
    }
    FlivoRun full(0x01, 2, 39);
    full.run();
    EXPECT_EQ("2", valueOf(full.texts, "ATTR_NAME_SSD_CACHING_ALGO1_BYTES_PER_CACHE_LINE"));
    EXPECT_EQ("513", valueOf(full.texts, "ATTR_NAME_SSD_CACHING_ALGO1_FIXED_HEADER_SIZE"));
    EXPECT_EQ("5", valueOf(full.texts, "ATTR_NAME_SSD_CACHING_ALGO3_MAXDATAVOL_BITS"));
}

namespace {

// The identify patches go over the chosen fixture, and nvram is byte 123 of the 0x64 parameters
// reply. With answers false, 0x64 stays unscripted and fails with command status 4.
struct ModeRun {
    explicit ModeRun(const std::string& fixture, std::vector<Patch> identify = {}, std::uint8_t nvram = 0,
                     bool answers = true)
        : fixture(fixture), identify(std::move(identify)), nvram(nvram), answers(answers)
    {
    }

    std::string fixture;
    std::vector<Patch> identify;
    std::uint8_t nvram;
    bool answers;
    Texts texts;
    std::vector<std::string> sent;

    ModeRun& run()
    {
        ScopedScript script;
        if (answers)
            script->answer(0x64, 0, zeros<_CONTROLLER_PARAMETERS>({{123, nvram, 1}}));
        TestController controller;
        Operations::publishControllerMode(*controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", fixture, identify));
        texts = textsOf(*controller);
        sent = script->sent();
        return *this;
    }
    std::string operator[](const std::string& name) const { return valueOf(texts, name); }
};

const char* const MODE = "ATTR_NAME_CONTROLLER_MODE";

} // namespace

TEST(ControllerModeTest, CapabilitiesCurrentAndPendingModes)
{
    // Unpatched newer-firmware gives no HBA support and mode VELTRA, and the parameters command is
    // not sent at all.
    ModeRun none("newer-firmware");
    none.run();
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_SUPPORTED_FALSE", none["ATTR_NAME_HBA_MODE_SUPPORTED"]);
    EXPECT_EQ("ATTR_VALUE_TULVO_HBA_MODE_SUPPORTED_FALSE", none["ATTR_NAME_TULVO_HBA_MODE_SUPPORTED"]);
    EXPECT_EQ("ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE", none["ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"]);
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_VELTRA", none[MODE]);
    EXPECT_TRUE(none.sent.empty());

    // Bit 12 of the word at 286 with byte 292 = 1 gives MIXED and makes the read send 64/0; NVRAM
    // 0x0C then yields no changed row and no pending mode.
    ModeRun mixed("newer-firmware", {{286, 1u << 12, 4}, {292, 1, 1}}, 0x0C);
    mixed.run();
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_MIXED", mixed[MODE]);
    EXPECT_EQ((std::vector<std::string>{"64/0"}), mixed.sent);
    EXPECT_EQ(ABSENT, mixed["ATTR_NAME_HBA_MODE_CHANGED"]);
    EXPECT_EQ(ABSENT, mixed["ATTR_NAME_PENDING_CONTROLLER_MODE"]);

    // The hba-mode fixture with NVRAM 0 gives current mode HBA, the changed row TRUE and pending
    // VELTRA. NVRAM 0x0C in the next run makes pending UNKNOWN with both enabled rows TRUE.
    ModeRun tulvo("hba-mode", {}, 0x00);
    tulvo.run();
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_HBA", tulvo[MODE]);
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_CHANGED_TRUE", tulvo["ATTR_NAME_HBA_MODE_CHANGED"]);
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_ENABLED_FALSE", tulvo["ATTR_NAME_HBA_MODE_ENABLED"]);
    EXPECT_EQ("ATTR_VALUE_PENDING_CONTROLLER_MODE_VELTRA", tulvo["ATTR_NAME_PENDING_CONTROLLER_MODE"]);

    ModeRun both("hba-mode", {}, 0x0C);
    both.run();
    EXPECT_EQ("ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN", both["ATTR_NAME_PENDING_CONTROLLER_MODE"]);
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_ENABLED_TRUE", both["ATTR_NAME_HBA_MODE_ENABLED"]);
    EXPECT_EQ("ATTR_VALUE_HBA_MIXED_MODE_ENABLED_TRUE", both["ATTR_NAME_HBA_MIXED_MODE_ENABLED"]);

    // Bits 20 and 25 of the word at 184, with NVRAM 0x04, enable HBA without publishing a pending
    // mode.
    ModeRun hbaOnly("newer-firmware", {{184, (1u << 20) | (1u << 25), 4}}, 0x04);
    hbaOnly.run();
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_ENABLED_TRUE", hbaOnly["ATTR_NAME_HBA_MODE_ENABLED"]);
    EXPECT_EQ(ABSENT, hbaOnly["ATTR_NAME_PENDING_CONTROLLER_MODE"]);
}

TEST(ControllerModeTest, ShortRepliesUnknownModesAndFailures)
{
    // Byte 292 = 2 gives mode UNKNOWN, and the parameters command is skipped.
    ModeRun unknown("hba-mode", {{292, 2, 1}});
    unknown.run();
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", unknown[MODE]);
    EXPECT_TRUE(unknown.sent.empty());

    // A length of 290 at offset 240 keeps bit 5 of the word at 286 readable, so TULVO is TRUE. It
    // also puts byte 292 outside the reply, so no mode is published.
    ModeRun short290("newer-firmware", {{240, 290, 4}, {286, 1u << 5, 4}, {292, 1, 1}});
    short290.run();
    EXPECT_EQ(ABSENT, short290[MODE]);
    EXPECT_EQ("ATTR_VALUE_TULVO_HBA_MODE_SUPPORTED_TRUE", short290["ATTR_NAME_TULVO_HBA_MODE_SUPPORTED"]);

    // Built over zeros, this case publishes no mode row and reads TULVO as FALSE despite bit 5 in
    // 0x1020, yet it still sends 64/0.
    ModeRun old("", {{184, 1u << 25, 4}, {286, 0x1020, 4}});
    old.run();
    EXPECT_EQ(ABSENT, old[MODE]);
    EXPECT_EQ("ATTR_VALUE_TULVO_HBA_MODE_SUPPORTED_FALSE", old["ATTR_NAME_TULVO_HBA_MODE_SUPPORTED"]);
    EXPECT_EQ((std::vector<std::string>{"64/0"}), old.sent);

    // With 0x64 unanswered, the mode still comes from the identify reply, but the changed row is
    // not published.
    ModeRun failed("hba-mode", {}, 0x08, false);
    failed.run();
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_HBA", failed[MODE]);
    EXPECT_EQ(ABSENT, failed["ATTR_NAME_HBA_MODE_CHANGED"]);
}
