/*
 * Tests five publishers that each read reply structures built from zeros plus patches: power,
 * which also sends two commands through a scripted transport, subsystem information,
 * disabled-configuration status, surface analysis and MNP delay. Each patch writes a little-endian
 * value of a given byte width at an offset; {36, 0xEFCDAB8967452301, 8} puts the bytes 01 23 … EF
 * at 36, which is why the port name reads "0123456789ABCDEF". Many cases first set an attribute to
 * "old", to show whether a publisher overwrites, keeps or removes an earlier value.
 */
#include "ControllerInfoSupport.h"

#include "operations/info/ControllerBuilders.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "structures/payloads/DriveOperationPayloads.h"

// Power, subsystem information, configuration status, surface analysis and MNP status, from
// hand-written replies.

using namespace ControllerInfoTest;

namespace {

// Drives publishPowerInfo against a scripted transport: command 0xED answers with boardPower
// unless boardAnswers is false, command 0xEE answers with the power-mode patches, and sent records
// which commands went out.
struct PowerRun {
    std::uint8_t modes;
    std::uint32_t boardPower = 1000;
    std::vector<Patch> powerMode;
    bool boardAnswers = true;
    Texts texts;
    std::vector<std::string> sent;

    // modes is the byte written at identify offset 128, which decides whether any power mode is
    // supported.
    PowerRun(std::uint8_t modes, std::vector<Patch> powerMode = {}) : modes(modes), powerMode(std::move(powerMode)) {}

    PowerRun& run()
    {
        ScopedScript script;
        if (boardAnswers)
            script->answer(0xED, 0, zeros<_TOTAL_BOARD_POWER>({{0, boardPower, 4}}));
        script->answer(0xEE, 1, zeros<_GET_POWER_MODE>(powerMode));
        TestController controller;
        // Both start as "old" so that a test can see them removed when power modes are
        // unsupported.
        controller.set("ATTR_NAME_POWER_CONSUMPTION", "old");
        controller.set("ATTR_NAME_POWER_MODE_WARNING_REBOOT", "old");
        Operations::publishPowerInfo(*controller, zeros<_IDENTIFY_CONTROLLER>({{128, modes, 1}}));
        texts = textsOf(*controller);
        sent = script->sent();
        return *this;
    }
    // A missing name reads as ABSENT through valueOf.
    std::string operator[](const std::string& name) const { return valueOf(texts, name); }
};

} // namespace

TEST(ControllerPowerTest, SupportedModesAndTheTwoCommands)
{
    // Neither 0x00 nor 0xF8 counts as supporting a mode: no command is sent, and both "old" values
    // are removed.
    for (std::uint8_t modes : {0x00, 0xF8}) {
        PowerRun none(modes);
        none.run();
        EXPECT_EQ("ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE", none["ATTR_NAME_POWER_MODE_SUPPORTED"]);
        EXPECT_EQ(ABSENT, none["ATTR_NAME_POWER_CONSUMPTION"]);
        EXPECT_EQ(ABSENT, none["ATTR_NAME_POWER_MODE_WARNING_REBOOT"]);
        EXPECT_TRUE(none.sent.empty());
    }
    // The mode byte 0x02 offers low power but not performant, and words 0, 4 and 8 of the
    // power-mode reply are patched. A board power of 0xFFFFFFFF is published as "0", while
    // 0xFFFFFFFE below keeps its full value 4294967294.
    PowerRun low(0x02, {{0, 4, 4}, {4, 3, 4}, {8, 0x0E, 4}});
    low.boardPower = 0xFFFFFFFF;
    low.run();
    // Both commands go out once each, in this order.
    EXPECT_EQ((std::vector<std::string>{"ED/0", "EE/1"}), low.sent);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_FALSE", low["ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE", low["ATTR_NAME_POWER_MODE_LOW_SUPPORTED"]);
    EXPECT_EQ("0", low["ATTR_NAME_POWER_CONSUMPTION"]);
    EXPECT_EQ(ABSENT, low["ATTR_NAME_POWER_MODE_CONFIGURED"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_PERFORMANT", low["ATTR_NAME_POWER_MODE_OPERATIONAL"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE", low["ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE", low["ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED", low["ATTR_NAME_POWER_MODE_WARNING_REBOOT"]);

    // Mode 0x01 with a zeroed power-mode reply reads the configured mode as invalid.
    PowerRun almost(0x01);
    almost.boardPower = 0xFFFFFFFE;
    almost.run();
    EXPECT_EQ("4294967294", almost["ATTR_NAME_POWER_CONSUMPTION"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_INVALID", almost["ATTR_NAME_POWER_MODE_CONFIGURED"]);

    PowerRun noBoard(0x04);
    // With no answer to 0xED, consumption stays absent and the operational mode reads as invalid.
    noBoard.boardAnswers = false;
    noBoard.run();
    EXPECT_EQ(ABSENT, noBoard["ATTR_NAME_POWER_CONSUMPTION"]);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_INVALID", noBoard["ATTR_NAME_POWER_MODE_OPERATIONAL"]);
}

TEST(ControllerPowerTest, RebootWarnings)
{
    // Word 8 of the power-mode reply: in this table each value with bit 0 set needs a reboot and
    // its upper bits pick the reason, while 0x30, with bit 0 clear, needs none.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x31, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS"},
        {0x21, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE"},
        {0x01, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON"},
        {0x30, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"},
    };
    for (const auto& c : cases) {
        PowerRun run(0x01, {{8, c.first, 4}});
        run.run();
        EXPECT_EQ(c.second, run["ATTR_NAME_POWER_MODE_WARNING_REBOOT"]) << c.first;
    }
}

TEST(ControllerSubsystemTest, SerialsPortsAndTemperatures)
{
    const struct {
        const char* what;
        std::string family;
        bool extended;
        // {4, 0x434241, 3} writes "ABC" at 4, and the 32-byte chassis serial keeps its 29 trailing
        // NULs; 31 blanks followed by 'A' in the last byte publish no serial at all.
        std::vector<Patch> subsystem;
        // Port counts: 0x64C8 at 492 gives internal 200 and external 100, and their total of 300
        // wraps in a byte to 44. Temperatures: 0x1E2832 at 1220 gives 50, 40 and 30, which of them
        // appear depends on the family, and 0 publishes nothing.
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"port name", "", true, {{36, 0xEFCDAB8967452301ull, 8}}, {{"ATTR_NAME_WWN_PORT", "0123456789ABCDEF"}}},
        {"port name of zeros", "", true, {}, {{"ATTR_NAME_WWN_PORT", ABSENT}, {"ATTR_NAME_PORTS", "0"}}},
        {"port name without extended information", "", false, {{36, 1, 8}},
         {{"ATTR_NAME_WWN_PORT", ABSENT}, {"ATTR_NAME_PORTS", ABSENT}}},
        {"chassis ABC", "", false, {{4, 0x434241, 3}},
         {{"ATTR_NAME_HOST_SERIAL_NUMBER", std::string("ABC") + std::string(29, '\0')}}},
        {"chassis of blanks then a letter last", "", false, {{4, 0x2020202020202020ull, 8}, {12, 0x2020202020202020ull, 8},
                                                              {20, 0x2020202020202020ull, 8}, {28, 0x4120202020202020ull, 8}},
         {{"ATTR_NAME_HOST_SERIAL_NUMBER", ABSENT}}},
        {"controller serial of 32 letters", "", false, {{44, 0x4141414141414141ull, 8}, {52, 0x4141414141414141ull, 8},
                                                        {60, 0x4141414141414141ull, 8}, {68, 0x4141414141414141ull, 8},
                                                        {76, 0x42, 1}},
         {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", std::string(32, 'A')}, {"ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER", "B"}}},
        {"PRASK revisions of NULs", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK", false, {},
         {{"ATTR_NAME_PRASK_HBA_FIRMWARE_REV", ""}, {"ATTR_NAME_PRASK_HBA_MODE_OPTION_ROM_REV", ""}}},
        {"port counts wrap", "", true, {{492, 0x64C8, 2}},
         {{"ATTR_NAME_PORTS_INTERNAL", "200"}, {"ATTR_NAME_PORTS_EXTERNAL", "100"}, {"ATTR_NAME_PORTS", "44"}}},
        {"TURNEL temperatures", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL", true, {{1220, 0x1E2832, 3}},
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "50"}, {"ATTR_NAME_CACHE_MODULE_TEMPERATURE", "40"},
          {"ATTR_NAME_SUPERCAP_TEMPERATURE", ABSENT}}},
        {"GOVEN temperatures", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN", true, {{1220, 0x1E2832, 3}},
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "50"}, {"ATTR_NAME_CACHE_MODULE_TEMPERATURE", ABSENT}}},
        {"ASTRIV temperatures, one of them 0", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV", true, {{1220, 0x1E0032, 3}},
         {{"ATTR_NAME_CACHE_MODULE_TEMPERATURE", ABSENT}, {"ATTR_NAME_SUPERCAP_TEMPERATURE", "30"}}},
        {"no temperatures of another family", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS", true, {{1220, 0x1E2832, 3}},
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", ABSENT}}},
    };
    for (const auto& c : cases) {
        TestController controller("ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2", c.family);
        // Extended information means identify byte 145 is set to 0x20 before publishing; the
        // port-name and port-count rows depend on it.
        if (c.extended)
            controller->UpdateIdentifyFlags(zeros<_IDENTIFY_CONTROLLER>({{145, 0x20, 1}}).get());
        Operations::publishSubsystemInfo(*controller, zeros<_SUBSYSTEM_PARAMETERS>(c.subsystem));
        const Texts texts = textsOf(*controller);
        for (const auto& row : c.expected)
            EXPECT_EQ(row.second, valueOf(texts, row.first)) << c.what << ": " << row.first;
    }
}

TEST(ControllerConfigStatusTest, RanksOfTheDisabledConfigurationStatus)
{
    // The three fields are patched at identify offsets 30, 114 and 234. With several bits set the
    // rows show which status wins: 0xFF in both bytes plus 0x0050 gives BAD_VOLUME_POS_ON_ZMR, and
    // some values such as 0x0B still give OK. Only 0x0600 in the 16-bit field reports unsupported
    // SAS drives and adds the R5-without-cache attribute.
    const struct {
        std::uint8_t swapped;
        std::uint8_t moreSwapped;
        std::uint16_t yetMoreSwapped;
        const char* status;
        const char* sas;
        const char* raid5;
    } cases[] = {
        {0, 0, 0, "OK", "FALSE", nullptr},
        {0x24, 0, 0, "MAX_VOLUMES_REACHED", "FALSE", nullptr},
        {0x60, 0, 0, "MAX_VOLUMES_REACHED", "FALSE", nullptr},
        {0x44, 0, 0, "MAX_PDRIVES_REACHED", "FALSE", nullptr},
        {0x0B, 0, 0, "OK", "FALSE", nullptr},
        {0x04, 0, 0, "HAS_UNSUPPORTED_CONFIG", "FALSE", nullptr},
        {0x80, 0x08, 0, "HAS_UNSUPPORTED_PARITY_RAID", "FALSE", nullptr},
        {0, 0x58, 0, "REDUNDANT_PATHS_NOT_SUPPORTED", "FALSE", nullptr},
        {0xFF, 0xFF, 0x0050, "BAD_VOLUME_POS_ON_ZMR", "FALSE", nullptr},
        {0, 0, 0x0600, "OK", "TRUE", "TRUE"},
        {0, 0, 0xF983, "OK", "FALSE", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh controller per case, so the presence of the R5 attribute comes from this case
        // alone.
        TestController controller;
        Operations::publishConfigurationStatus(*controller, zeros<_IDENTIFY_CONTROLLER>({{30, c.swapped, 1}, {114, c.moreSwapped, 1},
                                                                                        {234, c.yetMoreSwapped, 2}}));
        EXPECT_EQ(std::string("ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_") + c.status,
                  controller.text("ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS"));
        EXPECT_EQ(std::string("ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_") + c.sas,
                  controller.text("ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES"));
        // Only the presence of the R5 attribute is compared, not its text.
        EXPECT_EQ(c.raid5 != nullptr, controller.has("ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE"));
    }
}

TEST(ControllerSurfaceTest, DelayModeAndParallelScans)
{
    // The delay is patched at 100 (2 bytes), a length at 1430 (4 bytes) and a maximum at 1446,
    // with byte 1447 fixed at 3. In this table the delay in tenths uses integer division (15 gives
    // 1, 65535 gives 6553), only a delay of 1 reads as aggressive, and parallel scan appears only
    // when the length reaches 1448 and the maximum exceeds 1; the count is then that maximum,
    // otherwise the "old" count is removed.
    const struct {
        std::uint16_t delay;
        std::uint32_t fixedLength;
        std::uint8_t maximum;
        std::string extended, tenths, aggressive, parallel, count;
    } cases[] = {
        {0, 0, 0, "0", "0", "FALSE", "FALSE", ABSENT},
        {1, 0, 0, "1", "0", "TRUE", "FALSE", ABSENT},
        {15, 0, 0, "15", "1", "FALSE", "FALSE", ABSENT},
        {65535, 0, 0, "65535", "6553", "FALSE", "FALSE", ABSENT},
        {3, 1447, 4, "3", "0", "FALSE", "FALSE", ABSENT},
        {3, 1448, 4, "3", "0", "FALSE", "TRUE", "4"},
        {3, 1448, 1, "3", "0", "FALSE", "FALSE", ABSENT},
        {3, 1448, 2, "3", "0", "FALSE", "TRUE", "2"},
    };
    for (const auto& c : cases) {
        TestController controller;
        // Starts as "old" so that cases without parallel scan show the count removed.
        controller.set("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "old");
        Operations::publishSurfaceStatus(*controller, zeros<_IDENTIFY_CONTROLLER>(),
                                         zeros<_SURFACE_STATUS>({{100, c.delay, 2}, {1430, c.fixedLength, 4},
                                                                 {1446, c.maximum, 1}, {1447, 3, 1}}));
        const Texts texts = textsOf(*controller);
        EXPECT_EQ(c.extended, valueOf(texts, "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED")) << c.delay;
        EXPECT_EQ(c.tenths, valueOf(texts, "ATTR_NAME_SURFACE_ANALYSIS_DELAY")) << c.delay;
        EXPECT_EQ("ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_" + c.aggressive,
                  valueOf(texts, "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE"));
        EXPECT_EQ("ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_" + c.parallel,
                  valueOf(texts, "ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED"));
        EXPECT_EQ(c.count, valueOf(texts, "ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT")) << c.fixedLength;
    }
    TestController none;
    none.set("ATTR_NAME_SURFACE_ANALYSIS_DELAY", "old");
    none.set("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "old");
    // With 0x800 in the identify word at 184, the delay is removed while the aggressive mode keeps
    // its "old" value.
    Operations::publishSurfaceStatus(*none, zeros<_IDENTIFY_CONTROLLER>({{184, 0x800, 4}}),
                                     zeros<_SURFACE_STATUS>({{100, 7, 2}}));
    EXPECT_FALSE(none.has("ATTR_NAME_SURFACE_ANALYSIS_DELAY"));
    EXPECT_EQ("old", none.text("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE"));
}

TEST(ControllerMnpTest, DelayOrTheDefault)
{
    // A VOD-supported controller gets a delay, and without VOD the "old" delay is removed. No
    // identify patch gives MNP_DEFAULT. 0xFF at byte 0 with a count of 0 at 154 gives "60", while
    // a count of 2 takes the MNP reply's delay of 17. One logical drive with a delay of 0 gives
    // "0".
    const struct {
        bool vod;
        std::vector<Patch> identify;
        std::uint16_t delay;
        std::string expected;
    } cases[] = {
        {true, {}, 17, std::to_string(Operations::ReadArrayControllerInfo::MNP_DEFAULT)},
        {true, {{0, 0xFF, 1}, {154, 0, 2}}, 17, "60"},
        {true, {{0, 1, 1}}, 0, "0"},
        {true, {{0, 0xFF, 1}, {154, 2, 2}}, 17, "17"},
        {false, {{0, 1, 1}}, 17, ABSENT},
    };
    for (const auto& c : cases) {
        TestController controller;
        controller.set("ATTR_NAME_MNP_DELAY", "old");
        if (c.vod)
            controller.set("ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE");
        Operations::publishMnpStatus(*controller, zeros<_IDENTIFY_CONTROLLER>(c.identify), zeros<_MNP_STATUS>({{4, c.delay, 2}}));
        EXPECT_EQ(c.expected, valueOf(textsOf(*controller), "ATTR_NAME_MNP_DELAY"));
    }
}
